// When the first prison counts as complete, so that its transfer pad shows:
// every cell with its last furniture, every zone, helper and level.
#include <gtest/gtest.h>

#include <functional>

#include "data/game_config.h"
#include "data/player_data.h"
#include "progression/transfer_system.h"

namespace {

// The configuration built below holds nothing about zones, so their number is passed to
// PrisonComplete separately.
constexpr std::size_t kZones = 3;

// The lengths carry the meaning here: a price list has one entry per helper, and an upgrade table
// of 4 entries has 3 as its last level. The upgrade entries themselves keep their default values.
GameConfig Config() {
    GameConfig c;
    c.adminPrices = {100};
    c.cleanerPrices = {100, 200};
    c.pantryWorkerPrices = {100};
    c.foodWorkerPrices = {100, 200};
    c.securityUpgrades.resize(4);
    c.speedUpgrades.resize(3);
    c.stackUpgrades.resize(3);
    return c;
}

// A record that only just meets every condition. Two lists are out of order on purpose, {0, 2, 1}
// and {1, 0}, since the order of purchase must not count.
PlayerData Complete() {
    PlayerData p;
    p.unlockedZones = std::vector<int>{0, 2, 1};
    p.unlockedAdmins = std::vector<int>{0};
    p.unlockedCleaners = std::vector<int>{1, 0};
    p.unlockedPantryWorkers = std::vector<int>{0};
    p.unlockedFoodWorkers = std::vector<int>{0, 1};
    p.securityLevel = 3;
    p.speedLevel = 2;
    p.stackLevel = 2;
    auto& cells = p.unlockedPrisonSaves.emplace();
    for (int i = 0; i < 3; ++i) {
        cells[i].prisonUnlocked = true;
        cells[i].maximumUpgrades = true;
    }
    return p;
}

TEST(PrisonComplete, EverythingBoughtAndNothingLess) {
    struct Case {
        const char* name;
        std::function<void(PlayerData&)> edit;
        bool complete;
    };
    // Each edit breaks a single condition of an otherwise complete record, so a failure points at
    // the check concerned. A list that is absent altogether has to count as incomplete and must
    // not be dereferenced.
    const Case cases[] = {
        {"everything bought", [](PlayerData&) {}, true},
        {"a cell not bought", [](PlayerData& p) { (*p.unlockedPrisonSaves)[2].prisonUnlocked = false; },
         false},
        {"a cell not fully furnished",
         [](PlayerData& p) { (*p.unlockedPrisonSaves)[1].maximumUpgrades = false; }, false},
        {"a zone short", [](PlayerData& p) { p.unlockedZones->pop_back(); }, false},
        {"the second cleaner not hired", [](PlayerData& p) { p.unlockedCleaners = std::vector<int>{0}; },
         false},
        {"no food deliverers yet", [](PlayerData& p) { p.unlockedFoodWorkers.reset(); }, false},
        {"security a level short", [](PlayerData& p) { p.securityLevel = 2; }, false},
        {"speed a level short", [](PlayerData& p) { p.speedLevel = 1; }, false},
        {"capacity a level short", [](PlayerData& p) { p.stackLevel = 1; }, false},
        {"a record before its first start", [](PlayerData& p) { p.unlockedPrisonSaves.reset(); }, false},
    };
    for (const Case& c : cases) {
        // A fresh record for each case keeps the edits from adding up, and gives the edits filled
        // lists to work on.
        PlayerData p = Complete();
        c.edit(p);
        EXPECT_EQ(PrisonComplete(p, Config(), kZones), c.complete) << c.name;
    }
}

}  // namespace
