// The second prison: its pad in the first prison once that is complete, the
// move there and back, each prison's own record in the store (restarts,
// damage to one record, a record from before there was a second prison).
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "data/player_data.h"
#include "data/save_codec.h"
#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/services/file_preferences.h"
#include "events/signals.h"
#include "framework/bootstrap.h"
#include "game_fixture.h"
#include "host/game_host.h"
#include "logistics/signals.h"
#include "progression/transfer_system.h"
#include "sim/script.h"
#include "sim/state_json.h"
#include "world/away_window.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr double kNow = 1800000000.0;

class SecondPrisonTest : public ::testing::Test {
protected:
    sim_test::TestDataDir testDir;
    const fs::path dir = testDir.path();

    static json Fixture(const std::string& name) {
        json j = json::parse(std::ifstream(std::string(CELLBLOCK_TEST_DIR) + "/fixtures/" + name));
        j.erase("comment");
        return j;
    }

    // The first prison with everything bought, saved a moment before kNow.
    static json CompleteFirstPrison() {
        json r = Fixture("complete_first_prison.json");
        r["lastSaveTime"] = kNow - 10;
        return r;
    }

    void Store(const std::string& key, const std::string& text) {
        engine::FilePreferences prefs(dir.string());
        prefs.SetString(key, text);
        prefs.Flush();
    }
    void StoreRecord(int prison, const json& record) {
        sim_test::StoreRecord(dir, record, SaveCodec::SaveKeyOf(prison));
    }
    void StorePrison(int prison) {
        engine::FilePreferences prefs(dir.string());
        prefs.SetInt(SaveCodec::kPrisonKey, prison);
        prefs.Flush();
    }

    // What the running game's store holds (a second store on the data
    // directory while the game runs would step on its writes).
    static std::optional<PlayerData> Stored(GameHost& host, int prison) {
        engine::Preferences& prefs = host.world().prefs();
        if (!prefs.HasKey(SaveCodec::SaveKeyOf(prison))) return std::nullopt;
        return SaveCodec::Deserialize(prefs.GetString(SaveCodec::SaveKeyOf(prison)));
    }
    // What the store holds once the game is closed (read as the next start would).
    std::optional<PlayerData> Stored(int prison) const {
        engine::FilePreferences prefs(dir.string());
        if (!prefs.HasKey(SaveCodec::SaveKeyOf(prison))) return std::nullopt;
        return SaveCodec::Deserialize(prefs.GetString(SaveCodec::SaveKeyOf(prison)));
    }
    std::string StoredText(const std::string& key) const {
        engine::FilePreferences prefs(dir.string());
        return prefs.HasKey(key) ? prefs.GetString(key) : std::string();
    }
    int StoredPrison() const {
        engine::FilePreferences prefs(dir.string());
        return prefs.GetInt(SaveCodec::kPrisonKey, -1);
    }

    std::unique_ptr<GameHost> Start() {
        HostOptions o;
        o.dataDir = dir.string();
        o.wallClockStart = kNow;
        auto host = std::make_unique<GameHost>(o);
        EXPECT_TRUE(sim_test::Started(*host));
        return host;
    }

    // Runs simulator commands; returns what they wrote to the error stream.
    static std::string Play(GameHost& host, const std::string& script) {
        std::vector<ScriptCommand> commands;
        std::string error;
        EXPECT_TRUE(ParseScript(script, commands, error)) << error;
        std::ostringstream out, err;
        ScriptRunner runner(host, out, err, 30);
        runner.Run(commands);
        return err.str();
    }

    static const PlayerData& Record() { return *Velden::Bootstrap::Instance()->GetPlayerData(); }
    static bool PadShown(GameHost& host) {
        engine::GameObject* pad = host.world().Find("TransferPad");
        return pad && pad->activeInHierarchy();
    }
};

constexpr const char* kTakePad = "goto TransferPad\nwait 2\nclick TransferWindow/Buy\nwait 1\n";

TEST_F(SecondPrisonTest, ThePadShowsOnceEverythingIsBoughtAndMovesThePlayerOnAndBack) {
    StoreRecord(0, CompleteFirstPrison());
    auto host = Start();
    ASSERT_EQ(host->prison(), 0);
    ASSERT_TRUE(PadShown(*host));
    const float before = Record().money;

    EXPECT_EQ(Play(*host, kTakePad), "");
    ASSERT_EQ(host->prison(), 1);
    EXPECT_EQ(StateJson(*host)["world"]["prison"], 1);
    EXPECT_EQ(host->world().prefs().GetInt(SaveCodec::kPrisonKey, -1), 1);
    // The first prison paid once and was saved on the way out.
    auto first = Stored(*host, 0);
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(first->transferBought);
    EXPECT_FLOAT_EQ(first->money, before - 25000.0f);
    // The second starts past the tutorial, with its own money and one cell.
    EXPECT_EQ(Record().tutorState, ETutorState::tutorialEnd);
    EXPECT_FALSE(Record().transferBought);
    ASSERT_TRUE(Record().unlockedPrisonSaves.has_value());
    EXPECT_EQ(Record().unlockedPrisonSaves->size(), 12u);
    EXPECT_TRUE(Record().unlockedPrisonSaves->at(0).prisonUnlocked);
    EXPECT_FALSE(Record().unlockedPrisonSaves->at(1).prisonUnlocked);
    // Its kitchen stands open from the start: no tutorial is there to open it.
    ASSERT_TRUE(Record().unlockedZones.has_value());
    EXPECT_EQ(*Record().unlockedZones, std::vector<int>{2});
    const engine::GameObject* kitchen = host->world().Find("KitchenZone/Room");
    ASSERT_NE(kitchen, nullptr);
    EXPECT_TRUE(kitchen->activeInHierarchy());
    EXPECT_TRUE(PadShown(*host)) << "the way back is always open";
    host->Frame(0.1f);
    host->Flush();
    ASSERT_TRUE(Stored(*host, 1).has_value());
    const float secondMoney = Stored(*host, 1)->money;

    // Back, free, and on again, free: the money of each stays its own.
    EXPECT_EQ(Play(*host, kTakePad), "");
    ASSERT_EQ(host->prison(), 0);
    EXPECT_FLOAT_EQ(Record().money, before - 25000.0f);
    EXPECT_EQ(Play(*host, kTakePad), "");
    ASSERT_EQ(host->prison(), 1);
    EXPECT_FLOAT_EQ(Record().money, secondMoney);
    host.reset();
    EXPECT_FLOAT_EQ(Stored(0)->money, before - 25000.0f);
    EXPECT_EQ(StoredPrison(), 1);
}

TEST_F(SecondPrisonTest, ThePadWaitsForTheLastPurchaseAndItsPrice) {
    json short1 = CompleteFirstPrison();
    short1["securityLevel"] = 4;
    StoreRecord(0, short1);
    auto host = Start();
    EXPECT_FALSE(PadShown(*host));
    // The last level bought: the purchase's payment makes the pad look again.
    Velden::Bootstrap::Instance()->GetPlayerData()->securityLevel = 5;
    engine::Signals::Get<UpdateMoneySignal>().Dispatch(-1.0f, glm::vec3(0.0f), false);
    host->Frame(0.1f);
    ASSERT_TRUE(PadShown(*host));

    // Without the price in hand the window offers nothing and nobody moves.
    Velden::Bootstrap::Instance()->GetPlayerData()->money = 100.0f;
    Play(*host, kTakePad);
    EXPECT_EQ(host->prison(), 0);
    EXPECT_FALSE(Record().transferBought);
    EXPECT_FLOAT_EQ(Record().money, 100.0f);
}

TEST_F(SecondPrisonTest, EachPrisonRestartsWithItsOwnRecord) {
    StoreRecord(0, CompleteFirstPrison());
    {
        auto host = Start();
        EXPECT_EQ(Play(*host, kTakePad + std::string("wait 30\n")), "");
        ASSERT_EQ(host->prison(), 1);
    }
    const auto second = Stored(1);
    ASSERT_TRUE(second.has_value());
    {
        auto host = Start();
        EXPECT_EQ(host->prison(), 1);
        EXPECT_EQ(Record().prisonerCount, second->prisonerCount);
        EXPECT_EQ(Record().unlockedPrisonSaves->size(), 12u);
        EXPECT_EQ(Play(*host, kTakePad), "");
        ASSERT_EQ(host->prison(), 0);
    }
    auto host = Start();
    EXPECT_EQ(host->prison(), 0);
    EXPECT_TRUE(Record().transferBought);
    EXPECT_EQ(Record().unlockedPrisonSaves->size(), 8u);
}

// Records saved by builds before the second prison (4,000 s of autoplay
// each, in the store's file as they left it): they are the first prison's,
// with all their progress.
TEST_F(SecondPrisonTest, ASaveFromBeforeTheSecondPrisonLoadsAsTheFirst) {
    for (const char* fixture :
         {"prefs_before_second_prison.json", "prefs_format4_before_second_prison.json"}) {
        SCOPED_TRACE(fixture);
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy_file(fs::path(CELLBLOCK_TEST_DIR) / "fixtures" / fixture, dir / "prefs.json");
        const auto old = Stored(0);
        ASSERT_TRUE(old.has_value()) << "this build reads the old record";
        auto host = Start();
        EXPECT_EQ(host->prison(), 0);
        EXPECT_EQ(StateJson(*host)["world"]["prison"], 0);
        EXPECT_EQ(Record().prisonerCount, old->prisonerCount);
        EXPECT_EQ(Record().securityLevel, old->securityLevel);
        EXPECT_EQ(Record().unlockedZones, old->unlockedZones);
        EXPECT_FALSE(Record().transferBought);
        EXPECT_EQ(Record().unlockedPrisonSaves->size(), 8u);
        for (const auto& [id, cell] : *old->unlockedPrisonSaves) {
            EXPECT_EQ(Record().unlockedPrisonSaves->at(id).prisonUnlocked, cell.prisonUnlocked) << id;
            EXPECT_EQ(Record().unlockedPrisonSaves->at(id).prisonUpgrades, cell.prisonUpgrades) << id;
        }
        EXPECT_FALSE(PadShown(*host)) << "that prison is not complete yet";
    }
}

TEST_F(SecondPrisonTest, ADamagedRecordOfOnePrisonLeavesTheOtherAlone) {
    struct Case {
        const char* name;
        int damaged;  // whose record is damaged
        int played;   // the prison played at the start
    };
    const Case cases[] = {
        {"the second's, played", 1, 1},
        {"the first's, played", 0, 0},
        {"the first's while the second is played", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        json first = CompleteFirstPrison();
        first["transferBought"] = true;
        StoreRecord(0, first);
        json second = CompleteFirstPrison();  // any good record will do
        second["money"] = 777.0;
        second["unlockedPrisonSaves"] = json::object();
        StoreRecord(1, second);
        const std::string good = StoredText(SaveCodec::SaveKeyOf(1 - c.damaged));
        std::string bad = StoredText(SaveCodec::SaveKeyOf(c.damaged));
        bad[bad.size() / 2] = bad[bad.size() / 2] == 'A' ? 'B' : 'A';
        Store(SaveCodec::SaveKeyOf(c.damaged), bad);
        StorePrison(c.played);
        {
            auto host = Start();
            EXPECT_EQ(host->prison(), c.played);
            if (c.damaged == c.played) {
                EXPECT_TRUE(Record().unlockedPrisonSaves.has_value()) << "started anew";
                EXPECT_EQ(Record().prisonerCount, 0);
            }
            host->Frame(0.1f);
        }
        if (c.damaged == c.played) {
            EXPECT_EQ(StoredText(SaveCodec::CorruptKeyOf(SaveCodec::SaveKeyOf(c.damaged))), bad)
                << "kept aside";
            EXPECT_EQ(StoredText(SaveCodec::SaveKeyOf(1 - c.damaged)), good)
                << "the other record is untouched";
        } else {
            EXPECT_EQ(StoredText(SaveCodec::SaveKeyOf(c.damaged)), bad) << "a record not played is not read";
        }
    }
}

// A record out of range is repaired against its own prison's tables: the
// second prison's twelve cells, not the first's eight.
TEST_F(SecondPrisonTest, ARecordOutOfRangeIsRepairedForItsOwnPrison) {
    json first = CompleteFirstPrison();
    first["transferBought"] = true;
    StoreRecord(0, first);
    json second = CompleteFirstPrison();
    second["securityLevel"] = 99;
    json cells = json::object();
    for (int i = 0; i < 12; ++i)
        cells[std::to_string(i)] = {{"prisonUnlocked", i < 10}, {"unlockedBedCount", 1}, {"freeBedCount", 1}};
    cells["11"]["unlockedBedCount"] = 40;  // more beds than the cell has
    second["unlockedPrisonSaves"] = cells;
    StoreRecord(1, second);
    StorePrison(1);
    const std::string firstText = StoredText(SaveCodec::SaveKeyOf(0));
    {
        auto host = Start();
        ASSERT_EQ(host->prison(), 1);
        EXPECT_EQ(Record().securityLevel, 5);
        EXPECT_EQ(Record().unlockedPrisonSaves->size(), 12u);
        EXPECT_EQ(Record().unlockedPrisonSaves->at(11).unlockedBedCount, 3);
        EXPECT_TRUE(Record().unlockedPrisonSaves->at(9).prisonUnlocked);
    }
    EXPECT_EQ(Stored(1)->securityLevel, 5) << "the repaired record is saved";
    EXPECT_EQ(StoredText(SaveCodec::SaveKeyOf(0)), firstText);
}

// A closed game catches up on the prison the player was in, in the same
// window; the other waits as it was left.
TEST_F(SecondPrisonTest, TheTimeAwayIsThePrisonThePlayerWasIn) {
    struct Case {
        const char* name;
        int played;
        double expected;
    };
    const Case cases[] = {
        {"in the second prison, closed an hour ago", 1, 3600.0},
        {"in the first, the second left an hour ago", 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json first = CompleteFirstPrison();
        first["transferBought"] = true;
        first["lastSaveTime"] = kNow - (c.played == 0 ? 10 : 7200);
        StoreRecord(0, first);
        json second = Fixture("away_helpers.json");
        second["lastSaveTime"] = kNow - 3600;
        StoreRecord(1, second);
        StorePrison(c.played);
        const std::string other = StoredText(SaveCodec::SaveKeyOf(1 - c.played));
        auto host = Start();
        EXPECT_DOUBLE_EQ(host->AwaySeconds(), c.expected);
        host->CatchUp();
        auto* window = host->world().FindObjectOfType<AwayWindowComponent>();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->show, c.expected > 0);
        if (c.expected > 0) {
            EXPECT_GT(Record().prisonerCount, second["prisonerCount"].get<int>()) << "the prison went on";
        }
        host.reset();
        EXPECT_EQ(StoredText(SaveCodec::SaveKeyOf(1 - c.played)), other) << "the prison not played waits";
    }
}

TEST_F(SecondPrisonTest, ACurrentPrisonOutOfRangePlaysTheFirst) {
    StoreRecord(0, CompleteFirstPrison());
    for (int stored : {-1, 2, 99}) {
        StorePrison(stored);
        auto host = Start();
        EXPECT_EQ(host->prison(), 0) << stored;
        EXPECT_TRUE(Record().unlockedPrisonSaves.has_value());
        EXPECT_EQ(Record().unlockedPrisonSaves->size(), 8u) << stored;
    }
    Store(SaveCodec::kPrisonKey, "one");
    auto host = Start();
    EXPECT_EQ(host->prison(), 0);
}

}  // namespace

// The block is half as wide again as the first prison's: wherever the avatar
// stands at its far ends, the camera follows far enough that what is on offer
// there is on the screen.
TEST_F(SecondPrisonTest, TheCameraFollowsTheAvatarToTheFarEndsOfTheBlock) {
    StorePrison(1);
    auto host = Start();
    ASSERT_EQ(host->prison(), 1);
    const struct {
        const char* object;
        float x, z;  // where the avatar stands
    } cases[] = {{"Cell0Sale", -27.5f, 12.0f}, {"Cells/Cell0/Cell0Upgrade", -27.5f, 10.0f},
                 {"Cell11Sale", 27.5f, 12.0f}, {"KitchenZone", -24.0f, -4.0f},
                 {"AdminRoom", 25.0f, 0.0f},   {"SecurityUpgrades", 18.0f, -20.0f}};
    const glm::vec2 size = host->options().screenSize;
    for (const auto& c : cases) {
        std::ostringstream walk;
        walk << "walk " << c.x << " " << c.z << "\nwait 1\n";
        EXPECT_EQ(Play(*host, walk.str()), "") << c.object;
        const engine::GameObject* o = host->world().Find(c.object);
        const auto* camera = host->world().FindObjectOfType<engine::Camera>();
        ASSERT_NE(o, nullptr) << c.object;
        ASSERT_NE(camera, nullptr);
        const glm::vec3 s = camera->WorldToScreen(o->transform.position(), size.x, size.y);
        EXPECT_TRUE(s.z > 0.0f && s.x >= 0.0f && s.x <= size.x && s.y >= 0.0f && s.y <= size.y)
            << c.object << " at " << s.x << ", " << s.y;
    }
}
