/*
 * Pins down the player record: its starting values, the numbers behind its enumeration names, and
 * its JSON form in both directions. Writing shows each field by name, with an absent collection as
 * null; reading accepts a partial document and fills the rest from the defaults. A failed read
 * returns no record and names the offending field in an error list the caller may pass in. The
 * enum tables matter to the JSON tests because enum fields are written and read by name.
 */
#include "data/player_data.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

TEST(PlayerData, FreshRecordHasTheStartingValues) {
    const PlayerData d;
    EXPECT_EQ(d.tutorState, ETutorState::moveToSelectPrisoner);
    EXPECT_TRUE(d.haptic);
    EXPECT_TRUE(d.firstStart);
    EXPECT_EQ(d.money, 300.0f);
    EXPECT_TRUE(d.firstStopRaid);
    EXPECT_TRUE(d.firstCreateMoney);
    EXPECT_EQ(d.prisonerCount, 0);
    EXPECT_EQ(d.stopRaidCount, 0);
    EXPECT_EQ(d.moneyInStack, 0.0f);
    EXPECT_EQ(d.securityLevel + d.speedLevel + d.stackLevel, 0);
    // These are optionals, so each operand asks whether the collection is present. An empty but
    // present list would fail here.
    EXPECT_FALSE(d.unlockedZones || d.unlockedCleaners || d.unlockedAdmins || d.unlockedPantryWorkers ||
                 d.unlockedFoodWorkers || d.unlockedPrisonSaves);

    const PrisonData cell;
    EXPECT_FALSE(cell.maximumUpgrades || cell.prisonUnlocked);
    EXPECT_EQ(cell.unlockedBedCount, 1);
    EXPECT_EQ(cell.freeBedCount, 1);
    EXPECT_EQ(cell.prisonerCount, 0);
    EXPECT_EQ(cell.currentUpgrade, 0);
    EXPECT_TRUE(cell.brokenItems.empty() && cell.prisonUpgrades.empty());
}

TEST(PlayerData, EnumerationNamesMatchTheirValues) {
    EXPECT_EQ(engine::EnumToString(ETutorState::lookHungryPrisonerAndUnlockDinningRoom),
              "lookHungryPrisonerAndUnlockDinningRoom");
    EXPECT_EQ(static_cast<int>(ETutorState::tutorialEnd), 18);
    EXPECT_EQ(engine::EnumFromString<ETutorState>("waitingPrisonerN_35"), ETutorState::waitingPrisonerN_35);
    // Looking up a name gives an optional, so the name must be known before it is dereferenced;
    // the number is pinned as well as the name.
    EXPECT_EQ(static_cast<int>(*engine::EnumFromString<ETutorState>("waitingPrisonerN_35")), 9);
    EXPECT_EQ(static_cast<int>(*engine::EnumFromString<EPrisonInventory>("single")), 7);
    EXPECT_EQ(static_cast<int>(*engine::EnumFromString<EPrisonUpgradeType>("shelf_3")), 14);
    EXPECT_EQ(static_cast<int>(*engine::EnumFromString<EPrisonUpgradeType>("single")), 15);
    // Every table entry is distinct and in value order, so names and values
    // can never drift apart.
    auto inOrder = [](const auto& values) {
        // Entry i must hold the value i, so a gap, a repeat or a swapped pair fails: tutorialEnd,
        // for one, has to sit at index 18.
        for (size_t i = 0; i < values.size(); ++i)
            if (static_cast<size_t>(values[i].first) != i) return false;
        return true;
    };
    EXPECT_TRUE(inOrder(engine::EnumNames<ETutorState>::values));
    EXPECT_TRUE(inOrder(engine::EnumNames<EPrisonInventory>::values));
    EXPECT_TRUE(inOrder(engine::EnumNames<EPrisonUpgradeType>::values));
}

TEST(PlayerData, JsonShowsAbsentCollectionsAsNull) {
    PlayerData d;
    // Present but empty, to be told apart from the collections left absent: this one must come out
    // as [] and the others as null.
    d.unlockedZones = std::vector<int>{};
    const auto j = PlayerDataToJson(d);
    EXPECT_EQ(j.at("tutorState"), "moveToSelectPrisoner");
    EXPECT_EQ(j.at("money"), 300.0);
    EXPECT_TRUE(j.at("unlockedPrisonSaves").is_null());
    EXPECT_TRUE(j.at("unlockedCleaners").is_null());
    EXPECT_TRUE(j.at("unlockedZones").is_array());
    EXPECT_TRUE(j.at("unlockedZones").empty());
    // Absent collections count too, since they are written as null. A field added to the JSON has
    // to raise this number.
    EXPECT_EQ(j.size(), 21u);  // every field of the record, by name
}

TEST(PlayerData, JsonRoundTripKeyedByCellId) {
    PlayerData d;
    d.tutorState = ETutorState::tutorialEnd;
    d.firstStart = false;
    d.money = 999.5f;
    d.unlockedAdmins = std::vector<int>{2, 0};
    PrisonData cell;
    cell.prisonUnlocked = true;
    cell.prisonUpgrades = {{EPrisonInventory::single, EPrisonUpgradeType::single}};
    cell.brokenItems = {{EPrisonInventory::single, EPrisonUpgradeType::single}};
    // JSON object keys are strings, so the ids 0 and 12 are written as "0" and "12" and must turn
    // back into integers when read.
    d.unlockedPrisonSaves = std::map<int, PrisonData>{{0, PrisonData{}}, {12, cell}};

    const auto j = PlayerDataToJson(d);
    ASSERT_TRUE(j.at("unlockedPrisonSaves").is_object());
    const auto& saved = j.at("unlockedPrisonSaves").at("12");
    EXPECT_EQ(saved.at("prisonUpgrades")[0].at("itemType"), "single");
    // The models attached to a piece stay out of the JSON; only its types are written.
    EXPECT_FALSE(saved.at("prisonUpgrades")[0].contains("upgradeModels"));

    std::vector<engine::LoadError> errors;
    auto back = PlayerDataFromJson(j, &errors);
    ASSERT_TRUE(back.has_value()) << (errors.empty() ? "" : errors[0].ToString());
    EXPECT_EQ(*back, d);
}

TEST(PlayerData, JsonFixtureNeedsOnlyWhatDiffers) {
    auto d =
        PlayerDataFromJson(nlohmann::json::parse(R"({"tutorState": "tutorialEnd", "firstStart": false})"));
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->tutorState, ETutorState::tutorialEnd);
    EXPECT_FALSE(d->firstStart);
    EXPECT_EQ(d->money, 300.0f);
    EXPECT_FALSE(d->unlockedPrisonSaves.has_value());
}

TEST(PlayerData, JsonErrorsNameTheField) {
    struct Case {
        const char* json;
        const char* field;
    };
    // The expected paths show the notation: a list index goes in brackets, as in unlockedZones[1],
    // while a cell id follows a dot, as in unlockedPrisonSaves.0.freeBedCount.
    const Case cases[] = {
        {R"({"monney": 5})", "monney"},
        {R"({"money": "lots"})", "money"},
        {R"({"tutorState": "finished"})", "tutorState"},
        {R"({"unlockedZones": [1, "two"]})", "unlockedZones[1]"},
        {R"({"unlockedPrisonSaves": {"zero": {}}})", "unlockedPrisonSaves.zero"},
        {R"({"unlockedPrisonSaves": {"0": {"freeBedCount": 1.5}}})", "unlockedPrisonSaves.0.freeBedCount"},
    };
    for (const auto& c : cases) {
        std::vector<engine::LoadError> errors;
        // The last argument is only a label for the error's file entry; the JSON comes from the
        // string in the case.
        EXPECT_FALSE(PlayerDataFromJson(nlohmann::json::parse(c.json), &errors, "fixture.json")) << c.json;
        ASSERT_EQ(errors.size(), 1u) << c.json;
        EXPECT_EQ(errors[0].file, "fixture.json");
        EXPECT_EQ(errors[0].field, c.field) << c.json;
    }
}
