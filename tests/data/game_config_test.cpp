/*
 * Checks how a JSON game config becomes a GameConfig: which values arrive, which fields keep their
 * defaults, and which mistakes are refused with what error. Two of the tests start from one small
 * valid document in memory, write it to a temporary file and hand the path to LoadGameConfig,
 * which returns false on failure and reports through two lists, errors and unresolved template
 * references. The fixture owns both lists, so a test that loads several times clears the errors
 * between loads. The last test loads the shipped config and checks its prices against its upgrade
 * chains.
 */
#include "data/game_config.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>

namespace {

// The smallest config the game can run on.
nlohmann::json SmallConfig() {
    // Parsed anew on each call, so a test may edit the result freely without changing what the
    // next caller gets.
    return nlohmann::json::parse(R"({
        "prisonUpgradeChains": ["bed_2", "tv"],
        "prisoners": ["template:Prisoner"],
        "stackUpgrades": [{"value": 5, "cost": 0}, {"value": 8, "cost": 200}],
        "speedUpgrades": [{"value": 4, "cost": 0}],
        "securityUpgrades": [{"value": 100, "cost": 0}, {"value": 150, "cost": 500}],
        "prisonUpgrades": [
            {"unlockCost": 0, "prisonUpgrades": [{"upgradeType": "tv_2", "cost": 120, "addMoneyModificator": 7.5}]},
            {"unlockCost": 250}
        ],
        "items": ["template:Clothes", "template:Money", "template:Food"],
        "freeEmotions": ["template:EmotionHappy"],
        "upgradeSprites": [{"type": "tv_2", "image": "upgrade/tv_2"}],
        "freeText": ["Bye!"],
        "prisonBreakText": ["Run!"],
        "timeToSendItem": 0.25,
        "prisonerCountToUnlockAdminZone": 12,
        "adminPrices": [500], "cleanerPrices": [400, 800], "foodWorkerPrices": [600], "pantryWorkerPrices": [600]
    })");
}

// GoogleTest builds a new fixture object for each test, so the members start out empty or at their
// defaults there, but they persist across several loads inside one test.
class GameConfigLoad : public ::testing::Test {
protected:
    std::string Write(const std::string& text) {
        // ctest runs tests as parallel processes: one file per test and process.
        std::string path = ::testing::TempDir() + "game_config_" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                           std::to_string(::getpid()) + ".json";
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // text is on disk before the path is returned. Opening it also truncates, so a second call
        // in the same test replaces the earlier text.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::vector<engine::LoadError> errors;
    // Template references the load leaves open, each with the field it came from and its text,
    // such as items[1] and template:Money.
    std::vector<engine::PendingRef> pending;
    GameConfig config;
};

}  // namespace

TEST_F(GameConfigLoad, SmallConfigLoads) {
    const std::string path = Write(SmallConfig().dump());
    ASSERT_TRUE(LoadGameConfig(path, config, errors, pending)) << errors[0].ToString();
    EXPECT_TRUE(errors.empty());
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(config.prisonUpgradeChains, (std::vector{EPrisonInventory::bed_2, EPrisonInventory::tv}));
    ASSERT_EQ(config.stackUpgrades.size(), 2u);
    EXPECT_EQ(config.stackUpgrades[1].value, 8.0f);
    EXPECT_EQ(config.stackUpgrades[1].cost, 200.0f);
    ASSERT_EQ(config.prisonUpgrades.size(), 2u);
    EXPECT_EQ(config.prisonUpgrades[1].unlockCost, 250.0f);
    // The second entry of the document has only an unlockCost; the left-out list must load as
    // empty and not as an error.
    EXPECT_TRUE(config.prisonUpgrades[1].prisonUpgrades.empty());
    EXPECT_EQ(config.prisonUpgrades[0].prisonUpgrades[0].upgradeType, EPrisonUpgradeType::tv_2);
    EXPECT_EQ(config.prisonUpgrades[0].prisonUpgrades[0].addMoneyModificator, 7.5f);
    EXPECT_EQ(config.upgradeSprites[0].image, "upgrade/tv_2");
    EXPECT_EQ(config.timeToSendItem, 0.25f);
    EXPECT_EQ(config.prisonerCountToUnlockAdminZone, 12);
    // Fields the file leaves out keep the asset's defaults.
    EXPECT_EQ(config.timeToOpenWindow, 1.0f);
    EXPECT_EQ(config.stopRaidCost, 100.0f);
    EXPECT_EQ(config.escapeCheckTime, 60.0f);
    EXPECT_EQ(config.normalSpeed, 3.5f);
    EXPECT_EQ(config.prisonerCountToUnlockCleanerRoom, 5);
    // Templates are left for the loader to resolve.
    std::map<std::string, std::string> refs;
    // Keyed by field, so the comparison below does not depend on the order in which the references
    // were reported.
    for (const auto& p : pending) refs[p.field] = p.path;
    EXPECT_EQ(refs, (std::map<std::string, std::string>{{"prisoners[0]", "template:Prisoner"},
                                                        {"items[0]", "template:Clothes"},
                                                        {"items[1]", "template:Money"},
                                                        {"items[2]", "template:Food"},
                                                        {"freeEmotions[0]", "template:EmotionHappy"}}));
}

// Each case spoils a sound document in one place, so exactly one error is due and its field must
// be the full path to that place, indexes included.
TEST_F(GameConfigLoad, ErrorsNameTheFileAndTheField) {
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> edit;
        const char* field;
    };
    // 3e38 and 1e30 both still fit in a float, whose largest value is about 3.4e38, so those two
    // cases need an upper limit and not just a conversion check.
    const Case cases[] = {
        {"unknown field", [](auto& j) { j["timeToOpenWindw"] = 1; }, "timeToOpenWindw"},
        {"string for a number", [](auto& j) { j["timeToSendItem"] = "fast"; }, "timeToSendItem"},
        {"fraction for a count", [](auto& j) { j["prisonerCountToUnlockCleanerRoom"] = 2.5; },
         "prisonerCountToUnlockCleanerRoom"},
        {"unknown model",
         [](auto& j) { j["prisonUpgrades"][0]["prisonUpgrades"][0]["upgradeType"] = "bed_9"; },
         "prisonUpgrades[0].prisonUpgrades[0].upgradeType"},
        {"unknown nested field", [](auto& j) { j["stackUpgrades"][0]["price"] = 3; },
         "stackUpgrades[0].price"},
        {"number for a template", [](auto& j) { j["prisoners"][0] = 3; }, "prisoners[0]"},
        {"empty table", [](auto& j) { j["speedUpgrades"] = nlohmann::json::array(); }, "speedUpgrades"},
        {"missing table", [](auto& j) { j.erase("securityUpgrades"); }, "securityUpgrades"},
        {"no texts", [](auto& j) { j["freeText"] = nlohmann::json::array(); }, "freeText"},
        {"too few item kinds", [](auto& j) { j["items"].erase(2); }, "items"},
        {"negative price", [](auto& j) { j["speedUpgrades"][0]["cost"] = -5; }, "speedUpgrades[0].cost"},
        {"negative cell price", [](auto& j) { j["prisonUpgrades"][1]["unlockCost"] = -1; },
         "prisonUpgrades[1].unlockCost"},
        {"no time between raid rolls", [](auto& j) { j["escapeCheckTime"] = 0; }, "escapeCheckTime"},
        {"no price for a helper", [](auto& j) { j["adminPrices"] = nlohmann::json::array(); }, "adminPrices"},
        {"a price of 3e38", [](auto& j) { j["cleanerPrices"][1] = 3e38; }, "cleanerPrices[1]"},
        {"prisoners that never walk", [](auto& j) { j["normalSpeed"] = 0; }, "normalSpeed"},
        {"a term of 1e30 seconds", [](auto& j) { j["timeOfImprisonment"] = 1e30; }, "timeOfImprisonment"},
        {"model priced twice",
         [](auto& j) {
             // The copy of entry 0 lands at index 1, and it is this second entry, not the first,
             // that the error must name.
             j["prisonUpgrades"][0]["prisonUpgrades"].push_back(j["prisonUpgrades"][0]["prisonUpgrades"][0]);
         },
         "prisonUpgrades[0].prisonUpgrades[1].upgradeType"},
    };
    for (const auto& c : cases) {
        nlohmann::json j = SmallConfig();
        c.edit(j);
        const std::string path = Write(j.dump());
        // Both lists belong to the fixture; an error left from the previous case would spoil the
        // count of one below.
        errors.clear();
        pending.clear();
        GameConfig out;
        EXPECT_FALSE(LoadGameConfig(path, out, errors, pending)) << c.name;
        // ASSERT and not EXPECT, because the lines below index errors[0].
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_EQ(errors[0].file, path) << c.name;
        EXPECT_EQ(errors[0].field, c.field) << c.name;
        EXPECT_NE(errors[0].ToString().find(c.field), std::string::npos) << c.name;
    }
}

TEST_F(GameConfigLoad, UnreadableFileIsOneClearError) {
    // The first text breaks off inside an array and cannot be parsed; the second is valid JSON,
    // but its top level is an array and not an object with fields.
    const std::string cases[] = {"{ \"prisoners\": [", "[1, 2, 3]", ""};
    for (const auto& text : cases) {
        errors.clear();
        EXPECT_FALSE(LoadGameConfig(Write(text), config, errors, pending)) << text;
        ASSERT_EQ(errors.size(), 1u) << text;
    }
    errors.clear();
    EXPECT_FALSE(LoadGameConfig(::testing::TempDir() + "no/such/config.json", config, errors, pending));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].ToString().find("no/such/config.json"), std::string::npos);
}

TEST_F(GameConfigLoad, ShippedConfigLoads) {
    const std::string path = std::string(CELLBLOCK_CONTENT_DIR) + "/config/game_config.json";
    // The directory is a macro that the build has to define.
    ASSERT_TRUE(LoadGameConfig(path, config, errors, pending)) << errors[0].ToString();
    // With a start position of 0, rfind can match only at the very beginning, so this is a test
    // for the prefix.
    for (const auto& p : pending) EXPECT_EQ(p.path.rfind("template:", 0), 0u) << p.field;
    EXPECT_GE(config.prisonUpgrades.size(), 2u);
    EXPECT_FALSE(config.prisonUpgradeChains.empty());
    // Every model the chain can offer (three variants per piece) is priced in
    // every cell, so no upgrade is accidentally free.
    for (size_t cell = 0; cell < config.prisonUpgrades.size(); ++cell) {
        for (auto piece : config.prisonUpgradeChains) {
            // Relies on the three variants of a piece having consecutive enum values: a first
            // value of 12 checks 12, 13 and 14.
            const int first = int(FirstVariant(piece));
            for (int v = first; v < first + 3; ++v) {
                bool priced = false;
                for (auto& offer : config.prisonUpgrades[cell].prisonUpgrades)
                    priced |= int(offer.upgradeType) == v;
                EXPECT_TRUE(priced) << "cell " << cell << " model "
                                    << engine::EnumToString(static_cast<EPrisonUpgradeType>(v));
            }
        }
    }
}
