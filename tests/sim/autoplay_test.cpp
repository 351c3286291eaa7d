// The autoplay player on the default prison: from a fresh start it plays the
// tutorial to its end and buys everything there is; and it reads prices the
// way the labels write them.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "data/player_data.h"
#include "data/save_codec.h"
#include "engine/core/enum_names.h"
#include "engine/core/game_object.h"
#include "engine/services/file_preferences.h"
#include "game_fixture.h"
#include "host/game_host.h"
#include "sim/autoplay_offers.h"
#include "support/command.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

TEST(AutoplayPrices, ReadAsTheLabelsWriteThem) {
    const std::pair<const char*, float> cases[] = {
        {"300", 300.0f}, {"1,250", 1250.0f}, {"12.5K", 12500.0f}, {"1.2M", 1200000.0f},
        {"$ 80", 80.0f}, {"MAX", -1.0f},     {"", -1.0f},         {"BUY 40", 40.0f},
    };
    for (auto [text, price] : cases) EXPECT_FLOAT_EQ(PriceInText(text), price) << text;
}

// A sale marker carries the cell's name ("CELL 2") beside its price; the
// player reads the price.
TEST(AutoplayPrices, ASaleMarkerIsReadByItsPriceNotItsCaption) {
    const sim_test::TestDataDir dir;
    GameHost host(sim_test::InMemory(dir));
    ASSERT_TRUE(sim_test::Started(host));
    std::ifstream configIn(GameHost::ContentDir() + "/config/game_config.json");
    const json config = json::parse(configIn);
    bool seen = false;
    for (const Offer& offer : OffersOnScene(host, DefaultOfferKinds())) {
        if (offer.zone->name != "Cell1Sale") continue;
        seen = true;
        EXPECT_FLOAT_EQ(offer.price, config.at("prisonUpgrades").at(1).at("unlockCost").get<float>());
    }
    EXPECT_TRUE(seen) << "the second cell is for sale from the start";
}

// Two and a half simulated hours of the player program on the default
// prison: the end state, not the times (those are the balance report's).
TEST(AutoplayRun, FromAFreshStartBothPlayersFinishTheTutorialAndBuyEverything) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP()
        << "two and a half simulated hours; under the sanitizers the soak plays the autoplay instead";
#endif
    for (const std::string who : {"expert", "casual"}) {
        SCOPED_TRACE(who);
        const std::string flags = who == "casual" ? " --casual" : "";
        const sim_test::TestDataDir testDir(who);
        const fs::path& dir = testDir.path();
        const fs::path report = dir / "report.json";
        const std::string cmd = std::string(CELLBLOCK_SIM_BIN) + " --data-dir " + (dir / "data").string() +
                                " --autoplay" + flags + " --seconds 9000 --fps 30 --report " +
                                report.string() + " 2>" + (dir / "stderr.txt").string();
        const test_support::CommandRun run = test_support::RunCommand(cmd);
        const std::string& out = run.out;
        std::ifstream errIn(dir / "stderr.txt");
        std::stringstream err;
        err << errIn.rdbuf();
        ASSERT_EQ(run.status, 0) << err.str();
        EXPECT_EQ(err.str(), "");
        // The run ends with one state line. Once everything of the first
        // prison is bought the player pays at its pad and moves on; the first
        // prison's record is then the store's.
        const json state = json::parse(out);
        json player = state.at("player");
        const bool moved = state.at("world").at("prison") == 1;
        if (moved) {
            const engine::FilePreferences prefs((dir / "data").string());
            const std::optional<PlayerData> first =
                SaveCodec::Deserialize(prefs.GetString(SaveCodec::SaveKeyOf(0)));
            ASSERT_TRUE(first.has_value());
            player = PlayerDataToJson(*first);
            EXPECT_TRUE(player.at("transferBought").get<bool>());
        }

        std::ifstream configIn(GameHost::ContentDir() + "/config/game_config.json");
        const json config = json::parse(configIn);
        EXPECT_EQ(player.at("tutorState"), "tutorialEnd");
        const json& cells = player.at("unlockedPrisonSaves");
        ASSERT_EQ(cells.size(), config.at("prisonUpgrades").size());
        for (const auto& [id, cell] : cells.items()) {
            EXPECT_TRUE(cell.at("prisonUnlocked").get<bool>()) << "cell " << id;
            EXPECT_TRUE(cell.at("maximumUpgrades").get<bool>()) << "cell " << id;
        }
        EXPECT_EQ(player.at("securityLevel"), config.at("securityUpgrades").size() - 1);
        EXPECT_EQ(player.at("speedLevel"), config.at("speedUpgrades").size() - 1);
        EXPECT_EQ(player.at("stackLevel"), config.at("stackUpgrades").size() - 1);
        // The default prison's hiring zones: two cleaners, one admin, two of each deliverer.
        EXPECT_EQ(player.at("unlockedZones").size(), 7u);
        EXPECT_EQ(player.at("unlockedCleaners").size(), 2u);
        EXPECT_EQ(player.at("unlockedAdmins").size(), 1u);
        EXPECT_EQ(player.at("unlockedPantryWorkers").size(), 2u);
        EXPECT_EQ(player.at("unlockedFoodWorkers").size(), 2u);

        std::ifstream reportIn(report);
        const json r = json::parse(reportIn);
        EXPECT_FALSE(r.at("tutorialEnd").is_null());
        // Every state of the tutorial, in order, also those that begin and end
        // within one frame.
        const json& steps = r.at("tutorial");
        ASSERT_EQ(steps.size(), 19u) << steps.dump();
        for (size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].at("state"), engine::EnumToString(static_cast<ETutorState>(i))) << i;
            if (i > 0) {
                EXPECT_GE(steps[i].at("time").get<double>(), steps[i - 1].at("time").get<double>());
            }
        }
        EXPECT_FALSE(r.at("purchases").empty());
        // A price is counted in the minute it is paid, whatever the stock
        // brings in the same frame: no minute earns less than nothing.
        for (const json& m : r.at("minutes"))
            EXPECT_GE(m.at("incomePerMinute").get<double>(), 0.0) << m.dump();
        // The expert is in the second prison well before the end; the move
        // comes after the first prison's last purchase, and play goes on.
        if (who == "expert") {
            EXPECT_TRUE(moved);
        }
        ASSERT_EQ(r.at("moves").size(), moved ? 1u : 0u);
        if (moved) {
            EXPECT_EQ(r.at("moves")[0].at("from"), 0);
            EXPECT_EQ(r.at("moves")[0].at("to"), 1);
            EXPECT_GT(r.at("moves")[0].at("time").get<double>(),
                      r.at("prisons")[0].at("lastPurchase").get<double>());
            // Play goes on there: a player who arrived with a few minutes
            // left has bought something (one arriving at the very end may not have).
            if (9000.0 - r.at("moves")[0].at("time").get<double>() > 300.0) {
                EXPECT_GT(r.at("prisons")[1].at("purchases").get<int>(), 0);
            }
        }
        EXPECT_EQ(r.at("player"), who);
    }
}

}  // namespace
