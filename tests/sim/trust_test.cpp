// Raids, repairs and restarts as a player meets them, end to end in the
// simulator: a window left open when the next raid comes, zones stood in
// through a raid, broken pieces reached without walking into them, a restart
// in the raid lesson.
#include "sim_fixture.h"

namespace {

// A cell of the default prison with its beds installed.
json CellWithBeds(int beds, json broken = json::array()) {
    json cell = {{"prisonUnlocked", true},
                 {"unlockedBedCount", beds},
                 {"freeBedCount", beds - static_cast<int>(broken.size())},
                 {"prisonUpgrades", json::array()},
                 {"brokenItems", broken}};
    const char* kinds[] = {"bed_1", "bed_2", "bed_3"};
    for (int i = 0; i < beds; ++i)
        cell["prisonUpgrades"].push_back(json{{"itemType", kinds[i]}, {"modelType", kinds[i]}});
    return cell;
}

class TrustTest : public SimTest {
protected:
    // After the tutorial, with two cells of three beds: a security level of
    // 40, so the guards give up and the police can be called.
    void SeedWeakPrison(double money, json cell0 = CellWithBeds(3)) {
        SeedRecord({{"tutorState", "tutorialEnd"},
                    {"firstStart", false},
                    {"firstCreateMoney", false},
                    {"firstStopRaid", false},
                    {"prisonerCount", 60},
                    {"money", money},
                    {"unlockedZones", json::array({0, 1, 2})},
                    {"unlockedPrisonSaves", {{"0", cell0}, {"1", CellWithBeds(3)}}}});
    }
};

// The police window left open until the next raid: that raid takes the
// window away, and with it the freeze it put on the avatar and the bandits.
TEST_F(TrustTest, ANewRaidClosingThePoliceWindowGivesTheAvatarBack) {
    SeedWeakPrison(0.0);
    // The first raid rolls at 90 s; the police button shows but the fee is
    // out of reach. The next roll comes 90 s later.
    const SimRun r =
        Sim("--script " + WriteScript("wait 91\nclick PoliceButton\nwait 1\nstate\nwait 95\nstate\n"
                                      "walk 0 0\nwait 300\nstate\n"));
    // The walk would have given up (an error, status 1) on a frozen stick.
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.states.size(), 3u);
    EXPECT_TRUE(WindowShown(r.states[0], "StopRaidWindow"));
    EXPECT_FALSE(WindowShown(r.states[1], "StopRaidWindow"));
    // The raids ran their course instead of piling bandits up.
    EXPECT_LE(r.states[2]["world"]["bandits"].size(), 3u);
}

// Standing in a dwell zone through a raid: the window stays away and nothing
// can be bought until the raid is over; then the window comes back.
TEST_F(TrustTest, NoWindowOpensAndNothingIsBoughtDuringARaid) {
    SeedWeakPrison(5000.0);
    const SimRun r = Sim("--script " + WriteScript("goto Cell0Upgrade\nwait 3\nstate\nwait 97\nstate\n"
                                                   "click UpgradePrisonWindow/Buy1\nwait 1\nstate\n"
                                                   "until money>=0 1\nwait 240\nstate\n"));
    ASSERT_EQ(r.states.size(), 4u) << r.err;
    EXPECT_TRUE(WindowShown(r.states[0], "UpgradePrisonWindow"));
    const json& raid = r.states[1];
    ASSERT_TRUE(raid["world"]["raid"].get<bool>()) << "the roll at 90 s hits a level of 40 with this seed";
    for (const json& w : raid["world"]["windows"]) EXPECT_FALSE(w["show"].get<bool>()) << w.dump();
    // The window is away, so its button cannot be tapped, and nothing was paid.
    EXPECT_NE(r.err.find("is not shown"), std::string::npos) << r.err;
    EXPECT_EQ(r.states[2]["player"]["money"], r.states[0]["player"]["money"]);
    // The raid over, the avatar still stands there: the window is back.
    const json& after = r.states[3];
    if (!after["world"]["raid"].get<bool>()) {
        EXPECT_TRUE(WindowShown(after, "UpgradePrisonWindow"));
    }
}

// Two broken beds side by side: standing at each one repairs it, however
// the avatar came there.
TEST_F(TrustTest, EveryBrokenPieceStoodAtIsRepaired) {
    const json broken = json::array({json{{"itemType", "bed_1"}, {"modelType", "bed_1"}},
                                     json{{"itemType", "bed_2"}, {"modelType", "bed_2"}}});
    SeedWeakPrison(0.0, CellWithBeds(3, broken));
    const SimRun r = Sim("--script " + WriteScript("repair\nstate\n"));
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.states.size(), 1u);
    const json& cell = r.states[0]["player"]["unlockedPrisonSaves"]["0"];
    EXPECT_TRUE(cell["brokenItems"].empty()) << cell.dump();
    EXPECT_EQ(cell["freeBedCount"], 3);
}

// A restart in the raid lesson starts the lesson's raid again; the states
// that cannot be resumed mid-way still fall back.
TEST_F(TrustTest, ARestartResumesTheRaidLesson) {
    const struct {
        const char* saved;
        const char* resumed;
    } cases[] = {
        {"waitingRaid", "waitingRaid"},
        {"takeClothes", "moveToSelectPrisoner"},
        {"feedPrisoner", "waitingPrisonerHungry"},
    };
    for (const auto& c : cases) {
        fs::remove_all(dir / "data");
        SeedRecord({{"tutorState", c.saved},
                    {"firstStart", false},
                    {"firstCreateMoney", false},
                    {"prisonerCount", 36},
                    {"unlockedPrisonSaves", {{"0", CellWithBeds(3)}, {"1", CellWithBeds(3)}}}});
        const SimRun r = Sim("--script " + WriteScript("state\nwait 3\nstate\n"));
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.states.size(), 2u);
        EXPECT_EQ(r.states[0]["player"]["tutorState"], c.resumed) << c.saved;
        if (std::string(c.resumed) == "waitingRaid") {
            EXPECT_TRUE(r.states[1]["world"]["raid"].get<bool>()) << "the lesson's raid comes 2 s in";
        }
    }
}

}  // namespace
