// cellblock-sim end to end: scripted walking, the state line, saving across
// runs, and the exit statuses for bad input.
#include "sim_fixture.h"

namespace {

TEST_F(SimTest, WalkGoesAroundTheWallToTheTarget) {
    const SimRun r =
        Sim("--scene " + Fixture("walk.json") + " --script " + WriteScript("state\nwalk 0 5\nstate\n"));
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.states.size(), 2u);
    const json& before = r.states[0]["world"]["avatar"];
    const json& after = r.states[1]["world"]["avatar"];
    EXPECT_NEAR(before["z"].get<double>(), -5.0, 1e-3);
    EXPECT_NEAR(after["x"].get<double>(), 0.0, 0.3);
    EXPECT_NEAR(after["z"].get<double>(), 5.0, 0.3);
    // Straight through would take 2.5 s at the first speed level; the way round is longer.
    EXPECT_GT(r.states[1]["time"].get<double>() - r.states[0]["time"].get<double>(), 2.6);
    // The state line carries every field of the record and the world lists.
    for (const char* field : {"tutorState", "money", "firstStart", "unlockedPrisonSaves", "unlockedZones"})
        EXPECT_TRUE(r.states[1]["player"].contains(field)) << field;
    for (const char* field : {"raid", "securityLevel", "playerStack", "prisoners", "stocks", "windows"})
        EXPECT_TRUE(r.states[1]["world"].contains(field)) << field;
}

TEST_F(SimTest, YawConvergesTowardTheStickDirection) {
    // Heading east, then west, from a standstill facing south: the yaw
    // settles on each leg's direction.
    const SimRun r = Sim("--scene " + Fixture("walk.json") + " --script " +
                         WriteScript("walk 8 -5\nstate\nwalk -8 -5\nstate\n"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NEAR(r.states[0]["world"]["avatar"]["yaw"].get<double>(), 90.0, 5.0);
    EXPECT_NEAR(r.states[1]["world"]["avatar"]["yaw"].get<double>(), 270.0, 5.0);
}

TEST_F(SimTest, GotoEndsInsideTheTargetsTriggerVolume) {
    const SimRun r =
        Sim("--scene " + Fixture("walk.json") + " --script " + WriteScript("goto Target\nstate\n"));
    ASSERT_EQ(r.status, 0) << r.err;
    const json& a = r.states[0]["world"]["avatar"];
    // Touching the 2 x 2 pad: its half size plus the avatar's radius.
    EXPECT_LE(std::abs(a["z"].get<double>() - 5.0), 1.0 + 0.35 + 0.05);
}

TEST_F(SimTest, ASecondRunContinuesTheSavedGame) {
    const std::string script = WriteScript("wait 1\nstate\n");
    const SimRun first = Sim("--scene " + Fixture("walk.json") + " --script " + script);
    ASSERT_EQ(first.status, 0) << first.err;
    const SimRun second = Sim("--scene " + Fixture("walk.json") + " --script " + script);
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_FALSE(first.states[0]["player"]["firstStart"].get<bool>());
    EXPECT_EQ(first.states[0]["player"], second.states[0]["player"]);
}

TEST_F(SimTest, WalkingIntoTheClothesStockFillsThePile) {
    SeedRecord({{"tutorState", "tutorialEnd"}, {"firstStart", false}});
    const SimRun r = Sim("--script " + WriteScript("goto ClothesStock\nwait 3\nstate\n"));
    ASSERT_EQ(r.status, 0) << r.err;
    const json& stack = r.states[0]["world"]["playerStack"];
    ASSERT_EQ(stack.size(), 5u);  // the first capacity level
    for (const auto& item : stack) EXPECT_EQ(item, "prisonCloth");
}

TEST_F(SimTest, ThePrisonerLoopPaysIntoTheBalance) {
    // Call a prisoner, dress him from the pile, and collect what he paid.
    SeedRecord({{"tutorState", "tutorialEnd"}});
    const SimRun r = Sim("--script " + WriteScript(R"(goto SelectZone
wait 3
goto ClothesStock
wait 6
goto @queue-head
wait 3
state
goto MoneyStock
wait 4
state
)"));
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.states.size(), 2u);
    const json& paid = r.states[0];
    const json& collected = r.states[1];
    EXPECT_EQ(paid["player"]["prisonerCount"], 1);
    ASSERT_EQ(paid["world"]["prisoners"].size(), 1u);
    EXPECT_EQ(paid["world"]["prisoners"][0]["cell"], 0);
    EXPECT_EQ(paid["world"]["playerStack"].size(), 4u);  // one set of clothes handed over
    const double payment = paid["player"]["moneyInStack"].get<double>();
    EXPECT_GT(payment, 150.0);  // the first payment carries its bonus
    EXPECT_FALSE(paid["player"]["firstCreateMoney"].get<bool>());
    EXPECT_DOUBLE_EQ(collected["player"]["money"].get<double>(), 300.0 + payment);
    EXPECT_EQ(collected["player"]["moneyInStack"], 0.0);
}

TEST_F(SimTest, ANewPlayerFollowsTheTutorialToTheSecondCell) {
    // A fresh data directory: the tutorial starts at its first step.
    const SimRun r = Sim("--script " + WriteScript(ReadScript("tutorial_to_second_cell.txt")));
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.states.size(), 2u);
    const json& before = r.states[0]["player"];
    const json& after = r.states[1]["player"];
    EXPECT_EQ(before["tutorState"], "unlockSecondPrisonCell");
    EXPECT_FALSE(before["unlockedPrisonSaves"]["1"]["prisonUnlocked"].get<bool>());
    // Buying the cell completes the step.
    EXPECT_EQ(after["tutorState"], "waitingPrisonerN_15");
    EXPECT_TRUE(after["unlockedPrisonSaves"]["1"]["prisonUnlocked"].get<bool>());
    EXPECT_LT(after["money"].get<double>(), before["money"].get<double>());
    EXPECT_GE(after["prisonerCount"].get<int>(), 8);
    // A first session that feels good: the second cell within about 5 to 8 minutes.
    const double minutes = r.states[1]["time"].get<double>() / 60.0;
    EXPECT_GT(minutes, 4.0);
    EXPECT_LT(minutes, 9.0);
}

TEST_F(SimTest, AfterTheSecondCellTheLaundryIsBought) {
    // The laundry costs more than the next cells, so a new player saves up
    // for it after the second cell.
    const json cell = {{"prisonUnlocked", true}, {"unlockedBedCount", 1}, {"freeBedCount", 1}};
    SeedRecord({{"tutorState", "waitingPrisonerN_15"},
                {"firstStart", false},
                {"firstCreateMoney", false},
                {"prisonerCount", 9},
                {"money", 5000.0},
                {"unlockedPrisonSaves", {{"0", cell}, {"1", cell}}}});
    const SimRun r =
        Sim("--script " + WriteScript("goto LaundryZone\nwait 2\nclick ZoneWindow/Buy\nwait 3\nstate\n"));
    ASSERT_EQ(r.status, 0) << r.err;
    const json& last = r.states.back()["player"];
    EXPECT_LT(last["money"].get<double>(), 5000.0);
    EXPECT_EQ(last["unlockedZones"], json::array({0}));  // the laundry's save id
    // And the record is what a restart finds.
    const SimRun again = Sim("--script " + WriteScript("state\n"));
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.states[0]["player"]["unlockedZones"], json::array({0}));
    EXPECT_EQ(again.states[0]["player"]["money"], last["money"]);
}

TEST_F(SimTest, TheTutorialTeachesCellUpgradesAndTheFurnitureStaysAfterARestart) {
    const SimRun r = Sim("--script " + WriteScript(ReadScript("tutorial_to_second_cell.txt") +
                                                   ReadScript("first_cell_upgrade.txt")));
    ASSERT_EQ(r.status, 0) << r.err;
    const json& open = r.states[r.states.size() - 2];
    const json& bought = r.states.back()["player"];
    EXPECT_EQ(open["player"]["tutorState"], "prisonUpgrade");
    EXPECT_TRUE(WindowShown(open, "UpgradePrisonWindow"));
    // Buy0 of the chain's first piece (the second bed) is its first model.
    const json cell0 = bought["unlockedPrisonSaves"]["0"];
    EXPECT_EQ(cell0["prisonUpgrades"].back(), (json{{"itemType", "bed_2"}, {"modelType", "bed_1"}}));
    EXPECT_EQ(cell0["unlockedBedCount"], 2);
    EXPECT_EQ(cell0["currentUpgrade"], 1);
    EXPECT_LT(bought["money"].get<double>(), open["player"]["money"].get<double>());
    // One more bed to guard: the prison's security falls.
    EXPECT_LT(r.states.back()["world"]["securityLevel"].get<double>(),
              open["world"]["securityLevel"].get<double>());
    // The camera came back and the tutorial moved on; the window closed.
    EXPECT_EQ(bought["tutorState"], "waitingPrisonerN_35");
    EXPECT_FALSE(WindowShown(r.states.back(), "UpgradePrisonWindow"));

    // After a restart the cell keeps its furniture and its upgrade zone, and
    // from now on the window comes back after each purchase.
    const SimRun again = Sim("--script " + WriteScript("state\ngoto Cell0Upgrade\nwait 2\nstate\n"
                                                       "click UpgradePrisonWindow/Buy1\nwait 3\nstate\n"));
    ASSERT_EQ(again.status, 0) << again.err;
    ASSERT_EQ(again.states.size(), 3u);
    EXPECT_EQ(again.states[0]["player"]["unlockedPrisonSaves"]["0"], cell0);
    EXPECT_EQ(again.states[0]["player"]["tutorState"], "waitingPrisonerN_35");
    EXPECT_TRUE(WindowShown(again.states[1], "UpgradePrisonWindow"));
    const json& next = again.states[2]["player"]["unlockedPrisonSaves"]["0"];
    EXPECT_EQ(next["prisonUpgrades"].back(), (json{{"itemType", "toilet"}, {"modelType", "wc_2"}}));
    EXPECT_EQ(next["unlockedBedCount"], 2);
    EXPECT_TRUE(WindowShown(again.states[2], "UpgradePrisonWindow"));
}

TEST_F(SimTest, TheFirstRaidIsStoppedByThePoliceAndSecurityIsBought) {
    // Two cells of three beds: a level of 40, so the guards give up.
    const json cell = {{"prisonUnlocked", true},
                       {"unlockedBedCount", 3},
                       {"freeBedCount", 3},
                       {"prisonUpgrades", json::array()}};
    json beds = cell;
    for (const char* bed : {"bed_1", "bed_2", "bed_3"})
        beds["prisonUpgrades"].push_back(json{{"itemType", bed}, {"modelType", bed}});
    SeedRecord({{"tutorState", "waitingPrisonerN_35"},
                {"firstStart", false},
                {"firstCreateMoney", false},
                {"prisonerCount", 35},
                {"money", Cost(DefaultConfig().at("securityUpgrades"), 1) + 100.0},
                {"unlockedPrisonSaves", {{"0", beds}, {"1", beds}}}});
    const SimRun r = Sim("--script " + WriteScript(ReadScript("first_raid.txt")));
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.states.size(), 3u);
    const json& raid = r.states[0]["world"];
    EXPECT_TRUE(raid["raid"].get<bool>());
    EXPECT_FLOAT_EQ(raid["securityLevel"].get<float>(), 40.0f);
    ASSERT_FALSE(raid["bandits"].empty());
    EXPECT_EQ(raid["bandits"][0]["state"], "moveToSecurityCheck");
    const json& called = r.states[1];
    EXPECT_FALSE(called["world"]["raid"].get<bool>());
    for (const auto& b : called["world"]["bandits"]) EXPECT_EQ(b["state"], "moveToBehindScene");
    const json& last = r.states[2];
    EXPECT_EQ(last["player"]["stopRaidCount"], 1);
    EXPECT_FALSE(last["player"]["firstStopRaid"].get<bool>());
    EXPECT_EQ(last["player"]["securityLevel"], 1);
    EXPECT_EQ(last["player"]["tutorState"], "playerUpgrade");
    EXPECT_FLOAT_EQ(last["world"]["securityLevel"].get<float>(), 80.0f);
    EXPECT_TRUE(last["world"]["bandits"].empty());
    // The lesson granted the fee that the call then took.
    EXPECT_EQ(called["player"]["money"], r.states[0]["player"]["money"]);
}

TEST_F(SimTest, TheAvatarNeverLeavesThePrison) {
    // Heading for points beyond each outer wall and out through the gate to
    // the street: each walk gives up, and the avatar is still inside.
    struct Case {
        const char* where;
        const char* walk;
    } cases[] = {{"out of the gate", "walk -5 -40"},      {"the street's west end", "walk -12 -42"},
                 {"the street's east end", "walk 8 -42"}, {"past the west wall", "walk -30 0"},
                 {"past the east wall", "walk 30 -10"},   {"past the north wall", "walk 0 45"}};
    for (const Case& c : cases) {
        fs::remove_all(dir / "data");
        const SimRun r = Sim("--script " + WriteScript(std::string(c.walk) + "\nstate\n"));
        ASSERT_EQ(r.states.size(), 1u) << c.where << ": " << r.err;
        EXPECT_NE(r.err.find("gave up"), std::string::npos) << c.where;
        const json& a = r.states[0]["world"]["avatar"];
        const double x = a["x"].get<double>(), z = a["z"].get<double>();
        EXPECT_GT(x, -20.0) << c.where;
        EXPECT_LT(x, 20.0) << c.where;
        EXPECT_GT(z, -30.0) << c.where;
        EXPECT_LT(z, 30.0) << c.where;
    }
}

TEST_F(SimTest, TheAvatarUpgradeWindowBuysSpeedAndCapacity) {
    const json config = DefaultConfig();
    const double speed = Cost(config.at("speedUpgrades"), 1) + Cost(config.at("speedUpgrades"), 2);
    const double stack = Cost(config.at("stackUpgrades"), 1);
    const double money = speed + stack + 500.0;
    SeedRecord({{"tutorState", "playerUpgrade"}, {"money", money}});
    const SimRun r =
        Sim("--script " + WriteScript("goto PlayerUpgradeZone\nwait 1\nstate\n"
                                      "click PlayerUpgradeWindow/Speed\nclick PlayerUpgradeWindow/Speed\n"
                                      "click PlayerUpgradeWindow/Stack\nstate\n"
                                      "goto ClothesStock\nwait 3\nstate\n"));
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.states.size(), 3u);
    EXPECT_TRUE(WindowShown(r.states[0], "PlayerUpgradeWindow"));
    const json& bought = r.states[1]["player"];
    EXPECT_EQ(bought["speedLevel"], 2);
    EXPECT_EQ(bought["stackLevel"], 1);
    EXPECT_DOUBLE_EQ(bought["money"].get<double>(), money - speed - stack);
    // The first press completed the tutorial's step; the window stays open.
    EXPECT_EQ(bought["tutorState"], "waitingPrisonerN_50");
    EXPECT_TRUE(WindowShown(r.states[1], "PlayerUpgradeWindow"));
    // Walking away closes it, and the pile now holds the second level's seven items.
    EXPECT_FALSE(WindowShown(r.states[2], "PlayerUpgradeWindow"));
    EXPECT_EQ(r.states[2]["world"]["playerStack"].size(), 7u);
}

TEST_F(SimTest, BadInputGivesAClearStatus) {
    struct Case {
        const char* what;
        std::string args;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"unknown command", "--script " + WriteScript("wait 1\njump\n"), 2,
         "line 2: unknown command \"jump\""},
        {"bad argument", "--script " + WriteScript("walk 1\n"), 2, "line 1: walk takes X Z"},
        {"unknown option", "--speed 3", 2, ""},
        {"missing scene", "--scene " + (dir / "none.json").string(), 2, "cannot open the file"},
        {"walk timeout (the target is inside the wall)",
         "--scene " + Fixture("walk.json") + " --script " + WriteScript("walk 0 0\nstate\n"), 1,
         "line 1: walk 0 0: gave up after 60"},
        {"until timeout",
         "--scene " + Fixture("walk.json") + " --script " + WriteScript("until money>=1000 2\n"), 1,
         "line 1: until money>=1000: not reached"},
        // Checked when the script is read: nothing runs.
        {"until unknown field", "--script " + WriteScript("state\nuntil cash=1 1\n"), 2,
         "line 2: until: no field cash"},
        {"until unknown field of a cell",
         "--script " + WriteScript("until unlockedPrisonSaves.3.beds>=1 1\n"), 2,
         "no field unlockedPrisonSaves.3.beds"},
        {"until number against a word", "--script " + WriteScript("until money>=lots 1\n"), 2,
         "money is a number"},
        {"until ordering an enumeration", "--script " + WriteScript("until tutorState>=tutorialEnd 1\n"), 2,
         "an enumeration field takes ="},
        {"until unknown tutorial state", "--script " + WriteScript("until tutorState=done 1\n"), 2,
         "no tutorial state done"},
        {"until true/false ordered", "--script " + WriteScript("until haptic>=true 1\n"), 2,
         "a true/false field takes ="},
        {"wait NaN", "--script " + WriteScript("wait nan\n"), 2, "line 1: wait takes one number"},
        {"wait infinite", "--script " + WriteScript("wait inf\n"), 2, "line 1: wait takes one number"},
        {"wait too long", "--script " + WriteScript("wait 1e300\n"), 2,
         "more seconds than a script may simulate"},
        {"until too long", "--script " + WriteScript("until money>=1 1e12\n"), 2,
         "more seconds than a script may simulate"},
        {"seconds NaN", "--seconds nan", 2, "seconds are a number"},
        {"seconds infinite", "--seconds inf", 2, "seconds are a number"},
        {"seconds too many", "--seconds 1e300", 2, "seconds are a number"},
        {"fps NaN", "--fps nan", 2, ""},
        {"fps infinite", "--fps inf", 2, ""},
        {"negative seed", "--seed -1", 2, "the seed is a whole number"},
        {"seed beyond 64 bits", "--seed 18446744073709551616", 2, "the seed is a whole number"},
        {"seed in exponent form", "--seed 1e3", 2, "the seed is a whole number"},
        // Content that would crash the game or run one where nothing happens.
        {"scene without configuration", "--scene " + EditedScene([](json& s, json&) { s.erase("config"); }),
         2, "the main scene names no configuration asset"},
        {"scene without the bootstrap",
         "--scene " + EditedScene([](json& s, json&) { s["objects"][0]["components"].erase(0); }), 2,
         "the scene has no Bootstrap component"},
        {"duplicate root names",
         "--scene " + EditedScene([](json& s, json&) { s["objects"].push_back(s["objects"][0]); }), 2,
         "a root object named \"Game\" already exists"},
        {"null among the prisoner templates",
         "--scene " + EditedScene([](json&, json& c) { c["prisoners"][0] = nullptr; }), 2,
         "prisoners[0]: names no template"},
        {"an item where a prisoner is expected",
         "--scene " + EditedScene([](json&, json& c) { c["prisoners"][0] = c["items"][0]; }), 2,
         "has no PrisonerComponent component"},
        {"a prisoner where an item is expected",
         "--scene " + EditedScene([](json&, json& c) { c["items"][1] = c["prisoners"][0]; }), 2,
         "items[1]: \"Prisoner\" has no ItemComponent component"},
        {"item templates out of their order",
         "--scene " + EditedScene([](json&, json& c) { std::swap(c["items"][0], c["items"][2]); }), 2,
         "not the item kind of this position"},
        {"number beyond a double in the configuration",
         "--scene " + EditedScene([](json&, json& c) { c["stopRaidCost"] = "@HUGE@"; }), 2, "not valid JSON"},
        {"position that overflows a float", "--scene " + EditedScene([](json& s, json&) {
                                                s["objects"][0]["position"] = {0.0, 1e39, 0.0};
                                            }),
         2, "position: number out of range"},
        // A scene the framework refuses starts nothing.
        {"two systems of one class", "--scene " + EditedScene([](json& s, json&) {
                                         json& systems = s["objects"][0]["children"][1]["children"];
                                         json twin = systems[0];
                                         twin["name"] = "PlayerMoveSystem2";
                                         systems.push_back(twin);
                                     }),
         2, "the game cannot start: two active game systems of class PlayerMoveSystem"},
        // A player cannot tap a window that has not opened yet.
        {"click on a window not shown",
         "--script " + WriteScript("goto Cell1Sale\nclick CellWindow/Buy\nstate\n"), 1,
         "click CellWindow/Buy: its window CellWindow is not shown"},
        {"empty selector", "--scene " + Fixture("walk.json") + " --script " + WriteScript("goto @broken\n"),
         1, "goto @broken"},
        {"repair with an argument", "--script " + WriteScript("repair 3\n"), 2,
         "line 1: repair takes no argument"},
        // Nothing broken is no work, not an error.
        {"repair with nothing broken",
         "--scene " + Fixture("walk.json") + " --script " + WriteScript("repair\n"), 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SimRun r = Sim(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

// A file that is not a regular file (a pipe would hang the start, a device
// fill memory), a scene nested without end or a calendar time that is not
// one: refused with status 2, naming what is wrong, before anything runs.
TEST_F(SimTest, SpecialFilesAndImpossibleTimesAreRefused) {
    const fs::path pipe = dir / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    const fs::path deepScene = dir / "deep.json";
    std::ofstream(deepScene) << "{\"objects\": " << std::string(300000, '[') << std::string(300000, ']')
                             << "}";
    const fs::path zeroStore = dir / "zero-store";
    fs::create_directories(zeroStore);
    fs::create_symlink("/dev/zero", zeroStore / "prefs.json");
    const auto withConfig = [this](const std::string& path) {
        return "--scene " + EditedScene([path](json& s, json&) { s["config"] = path; });
    };
    struct Case {
        const char* what;
        std::string args;
        std::string message;
    };
    const Case cases[] = {
        {"script from /dev/zero", "--script /dev/zero",
         "/dev/zero: the script is refused: not a regular file"},
        {"script from /dev/urandom", "--script /dev/urandom", "not a regular file"},
        {"script from a pipe", "--script " + pipe.string(), "not a regular file"},
        {"configuration from a pipe", withConfig(pipe.string()), pipe.string() + ": not a regular file"},
        {"configuration from /dev/urandom", withConfig("/dev/urandom"), "/dev/urandom: not a regular file"},
        {"scene nested 300,000 deep", "--scene " + deepScene.string(), "nested deeper than"},
        {"preferences from /dev/zero", "--data-dir " + zeroStore.string(), "prefs.json is refused"},
        {"time NaN", "--now nan", "the time is a number of Unix seconds"},
        {"time infinite", "--now inf", "the time is a number of Unix seconds"},
        {"time past the year 3000", "--now 1e300", "the time is a number of Unix seconds"},
        {"time before 1970", "--now -1", "the time is a number of Unix seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool ownDir = c.args.find("--data-dir") != std::string::npos;
        const SimRun r = ownDir ? Capture(std::string(CELLBLOCK_SIM_BIN) + " --seconds 1 " + c.args)
                                : Sim("--seconds 1 " + c.args);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

// A number the game cannot live with (a walker wider than the corridors, a
// term of 1e30 s, an object scaled to nothing) is refused at load with the
// field that holds it, instead of a crowd that spins for ever or a prison
// where nothing can walk.
TEST_F(SimTest, ContentNumbersOutsideTheirRangeAreRefusedByField) {
    // The first component of `type` in the scene's root objects and their children.
    const auto component = [](json& scene, const std::string& type) -> json& {
        for (json& o : scene["objects"]) {
            for (json& c : o["components"])
                if (c["type"] == type) return c;
            for (json& child : o["children"])
                for (json& c : child["components"])
                    if (c["type"] == type) return c;
        }
        throw std::runtime_error("no " + type);
    };
    struct Case {
        const char* what;
        std::function<void(json& scene, json& config)> edit;
        const char* message;
    };
    const Case cases[] = {
        {"a walker radius of 1e9",
         [&](json& s, json&) { component(s, "NavMeshSurface")["agentRadius"] = 1e9; },
         "agentRadius: number out of range"},
        {"a walker radius of 100",
         [&](json& s, json&) { component(s, "NavMeshSurface")["agentRadius"] = 100; },
         "agentRadius: 100 is outside the range 0.05 to 2"},
        {"a negative collider radius",
         [&](json& s, json&) { component(s, "CapsuleCollider")["radius"] = -1; },
         "radius: -1 is outside the range"},
        {"a position of 1e30",
         [](json& s, json&) {
             s["objects"][1]["position"] = {0, 1e30, 0};
         },
         "position: number out of range"},
        {"an object scaled to nothing",
         [](json& s, json&) {
             s["objects"][1]["scale"] = {0, 1, 1};
         },
         "scale: 0 is outside the range"},
        {"a term of 1e30 seconds", [](json&, json& c) { c["timeOfImprisonment"] = 1e30; },
         "timeOfImprisonment: number out of range"},
        {"no time at all between two items", [](json&, json& c) { c["timeToSendItem"] = 0; },
         "timeToSendItem: 0 is outside the range"},
        {"an empty price list", [](json&, json& c) { c["adminPrices"] = json::array(); },
         "adminPrices: must not be empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SimRun r = Sim("--seconds 1 --scene " + EditedScene(c.edit));
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // The default prison, whose cells each need their entry of the table.
    const SimRun shortTable =
        Sim("--seconds 1 --scene " +
            EditedScene([](json&, json& c) { c["prisonUpgrades"] = {c["prisonUpgrades"][0]}; },
                        GameHost::DefaultScenePath()));
    EXPECT_EQ(shortTable.status, 2) << shortTable.err;
    EXPECT_NE(shortTable.err.find("prisonUpgrades: has 1 entries for the scene's 8 cells"), std::string::npos)
        << shortTable.err;
}

// A save that cannot be written is never a quiet success: the run says why
// and ends with status 1; once the way is clear again the game saves.
TEST_F(SimTest, ASaveThatCannotBeWrittenIsNoQuietSuccess) {
    const fs::path data = dir / "blocked";
    fs::create_directories(data / "prefs.json.tmp" / "in-the-way");  // blocks every write, even root's
    const SimRun blocked =
        Capture(std::string(CELLBLOCK_SIM_BIN) + " --data-dir " + data.string() + " --seconds 5");
    EXPECT_EQ(blocked.status, 1) << blocked.err;
    EXPECT_NE(blocked.err.find("the game could not be saved in " + data.string()), std::string::npos)
        << blocked.err;
    fs::remove_all(data / "prefs.json.tmp");
    const SimRun clear =
        Capture(std::string(CELLBLOCK_SIM_BIN) + " --data-dir " + data.string() + " --seconds 5");
    EXPECT_EQ(clear.status, 0) << clear.err;
    EXPECT_TRUE(fs::exists(data / "prefs.json"));
}

// Where the variables that place the data directory are unusable, the log
// says once where the game saves, and it saves there.
TEST_F(SimTest, AnUnusableDataHomeIsNamedOnce) {
    const std::string sim = std::string(CELLBLOCK_SIM_BIN) + " --seconds 1";
    const fs::path home = dir / "home";
    struct Case {
        const char* what;
        std::string env;
        std::string message;
        fs::path saved;
    };
    const Case cases[] = {
        {"a relative XDG_DATA_HOME", "XDG_DATA_HOME=relative/data HOME=" + home.string(),
         "XDG_DATA_HOME (relative/data) is not an absolute path and is ignored; the game saves in " +
             (home / ".local/share/cellblock").string(),
         home / ".local/share/cellblock"},
        {"no HOME", "env -u HOME -u XDG_DATA_HOME",
         "HOME is not set; the game saves in " + (dir / "cellblock-data").string(), dir / "cellblock-data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SimRun r = Capture("cd " + dir.string() + " && " + c.env + " " + sim);
        EXPECT_EQ(r.status, 0) << r.err;
        const size_t at = r.err.find(c.message);
        EXPECT_NE(at, std::string::npos) << r.err;
        EXPECT_EQ(r.err.find(c.message, at + 1), std::string::npos) << "said once";
        EXPECT_TRUE(fs::exists(c.saved / "prefs.json"));
    }
}

TEST_F(SimTest, AScriptRunsAlikeInTheSimulatorAndTheLiveWindow) {
    // Two walks with the selection zone's camera showcase between them: the
    // showcase waits real milliseconds, which a script in the live window
    // must see pass as the simulator does.
    const std::string script = WriteScript("walk 3 -16\ngoto SelectZone\nwait 3\nwalk 3 -16\nstate\n");
    const SimRun sim = Sim("--script " + script);
    ASSERT_EQ(sim.status, 0) << sim.err;
    ASSERT_EQ(sim.states.size(), 1u);
    std::string why;
    const SimRun window = Window((dir / "window").string(), "--script " + script + " --frames 2", why);
    if (!why.empty()) GTEST_SKIP() << why;
    ASSERT_EQ(window.status, 0) << window.err;
    ASSERT_EQ(window.states.size(), 1u) << window.out;
    const json& avatar = sim.states[0]["world"]["avatar"];
    EXPECT_NEAR(avatar["x"].get<double>(), 3.0, 0.3);
    EXPECT_NEAR(avatar["z"].get<double>(), -16.0, 0.3);
    // Alike but for the calendar time each run's saves carry.
    json windowState = window.states[0], simState = sim.states[0];
    for (const char* stamp : {"lastSaveTime", "latestSaveTime"}) {
        windowState["player"].erase(stamp);
        simState["player"].erase(stamp);
    }
    EXPECT_EQ(windowState, simState);
}

TEST_F(SimTest, ASavedLevelOutsideItsTableReadsAsTheNearestOne) {
    // A damaged record: a pile level far past the table and a negative speed level.
    SeedRecord(
        {{"tutorState", "tutorialEnd"}, {"firstStart", false}, {"stackLevel", 1000000}, {"speedLevel", -1}});
    const SimRun r = Sim("--script " + WriteScript("goto ClothesStock\nwait 3\nstate\n"));
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.states.size(), 1u);
    const json& player = r.states[0]["player"];
    EXPECT_GE(player["stackLevel"].get<int>(), 0);
    EXPECT_LT(player["stackLevel"].get<int>(), 1000000);
    EXPECT_EQ(player["speedLevel"], 0);
    // The pile carries as much as the last capacity level allows.
    EXPECT_GT(r.states[0]["world"]["playerStack"].size(), 5u);
}

TEST_F(SimTest, WhateverStandsAtTheAnalyticsPathNoProgressIsLost) {
    // The analytics sink appends to DATA/analytics.jsonl. Whether a file is
    // already there or a directory blocks it, the first launch finishes and a
    // restart keeps the record; a sink that cannot write says so once.
    struct Case {
        const char* what;
        bool directoryInTheWay;
    };
    for (const Case c : {Case{"an existing file", false}, Case{"a directory in the way", true}}) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        const fs::path sink = dir / "data" / "analytics.jsonl";
        if (c.directoryInTheWay) {
            fs::create_directories(sink / "blocked");
        } else {
            std::ofstream(sink).flush();
        }
        const SimRun first = Sim("--script " + WriteScript("wait 1\nstate\n"));
        ASSERT_EQ(first.status, 0) << first.err;
        ASSERT_EQ(first.states.size(), 1u);
        EXPECT_FALSE(first.states[0]["player"]["firstStart"].get<bool>());
        const SimRun second = Sim("--script " + WriteScript("state\n"));
        ASSERT_EQ(second.status, 0) << second.err;
        ASSERT_EQ(second.states.size(), 1u);
        json before = first.states[0]["player"], after = second.states[0]["player"];
        for (const char* stamp : {"lastSaveTime", "latestSaveTime"}) {  // each run saves with its own time
            before.erase(stamp);
            after.erase(stamp);
        }
        EXPECT_EQ(before, after);
        if (c.directoryInTheWay) {
            EXPECT_NE(first.err.find("analytics"), std::string::npos) << "a warning says why";
        } else {
            EXPECT_GT(fs::file_size(sink), 0u) << "the first launch's events are appended";
        }
    }
}

// A grown prison: every cell bought, the kitchen and the helper rooms open,
// the tutorial over, money enough to hire one helper of each kind.
json GrownPrisonRecord() {
    json cells = json::object();
    for (int i = 0; i < 8; ++i) {
        const bool single = i == 3 || i == 6;
        json pieces = json::array();
        if (single) {
            pieces.push_back({{"itemType", "single"}, {"modelType", "single"}});
        } else {
            for (const char* bed : {"bed_1", "bed_2", "bed_3"})
                pieces.push_back({{"itemType", bed}, {"modelType", bed}});
        }
        const int beds = single ? 1 : 3;
        cells[std::to_string(i)] = {{"prisonUnlocked", true},
                                    {"prisonUpgrades", pieces},
                                    {"unlockedBedCount", beds},
                                    {"freeBedCount", beds}};
    }
    return {{"tutorState", "tutorialEnd"},
            {"firstStart", false},
            {"money", 6000.0},
            {"prisonerCount", 100},
            {"securityLevel", 5},  // guards strong enough that no raid breaks out
            {"unlockedZones", json::array({0, 1, 2, 3, 4, 5, 6})},
            {"unlockedPrisonSaves", cells}};
}

TEST_F(SimTest, HiredHelpersRunThePrisonWhileTheAvatarStandsStill) {
    const json config = DefaultConfig();
    const double prices = config.at("adminPrices").at(0).get<double>() +
                          config.at("cleanerPrices").at(0).get<double>() +
                          config.at("pantryWorkerPrices").at(0).get<double>() +
                          config.at("foodWorkerPrices").at(0).get<double>();
    json record = GrownPrisonRecord();
    record["money"] = prices + 1000.0;
    SeedRecord(record);
    const SimRun r = Sim("--script " + WriteScript(R"(goto AdminHire0
wait 2
click AdminWindow/Buy
goto CleanerHire0
wait 2
click CleanerWindow/Buy
goto PantryHire0
wait 2
click PantryWorkerWindow/Buy
goto FoodHire0
wait 2
click FoodWorkerWindow/Buy
walk -1 -20
state
wait 600
state
goto MoneyStock
until moneyInStack<=0 30
state
)"));
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.states.size(), 3u);
    const json& hired = r.states[0];
    const json& later = r.states[1];
    const json& collected = r.states[2];
    EXPECT_EQ(hired["player"]["unlockedAdmins"], json::array({0}));
    EXPECT_EQ(hired["player"]["unlockedCleaners"], json::array({0}));
    EXPECT_EQ(hired["player"]["unlockedPantryWorkers"], json::array({0}));
    EXPECT_EQ(hired["player"]["unlockedFoodWorkers"], json::array({0}));
    ASSERT_EQ(hired["world"]["helpers"].size(), 4u);
    std::vector<std::string> kinds;
    for (const json& h : hired["world"]["helpers"]) kinds.push_back(h["kind"]);
    EXPECT_EQ(kinds, (std::vector<std::string>{"cleaner", "foodWorker", "pantryWorker", "admin"}));
    const double paid = prices + 1000.0 - hired["player"]["money"].get<double>();
    EXPECT_DOUBLE_EQ(paid, prices);

    // The avatar stood still: the admin called, the deliverer dressed, the
    // prisoners paid into the money stock.
    const json& avatarBefore = hired["world"]["avatar"];
    const json& avatarAfter = later["world"]["avatar"];
    EXPECT_NEAR(avatarAfter["x"].get<double>(), avatarBefore["x"].get<double>(), 0.5);
    EXPECT_NEAR(avatarAfter["z"].get<double>(), avatarBefore["z"].get<double>(), 0.5);
    EXPECT_GT(later["player"]["prisonerCount"].get<int>(), hired["player"]["prisonerCount"].get<int>() + 60);
    const double intake = later["player"]["moneyInStack"].get<double>();
    EXPECT_GT(intake, 2000.0);
    EXPECT_DOUBLE_EQ(later["player"]["money"].get<double>(), hired["player"]["money"].get<double>());
    int inPrison = 0, hungry = 0;
    for (const json& p : later["world"]["prisoners"]) {
        inPrison += p["state"] == "inPrison";
        hungry += p["foodNeeded"].get<bool>();
    }
    EXPECT_GT(inPrison, 10);
    // A hungry prisoner's term stands still until he is fed, so the stream
    // of releases (and new calls) shows the deliverer feeding them; one
    // deliverer with three meals cannot feed twenty at once.
    EXPECT_LT(hungry, inPrison);
    // Releases broke furniture; the cleaner keeps up with it.
    int broken = 0;
    for (auto& [id, cell] : later["player"]["unlockedPrisonSaves"].items())
        broken += cell["brokenItems"].size();
    EXPECT_LE(broken, 4);
    // The avatar collects the stock once at the end: the balance rises by
    // the stock's intake (and what was paid while it stood there).
    const double gained = collected["player"]["money"].get<double>() - later["player"]["money"].get<double>();
    EXPECT_GE(gained, intake);
    EXPECT_LT(gained, intake + 1500.0);
    EXPECT_EQ(collected["player"]["moneyInStack"].get<double>(), 0.0);
    // The hires were saved: the next start brings the helpers back.
    const SimRun again = Sim("--script " + WriteScript("state\n"));
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.states[0]["world"]["helpers"].size(), 4u);
}

}  // namespace
