// Range checks of a loaded record: each bad number comes back in range,
// nothing sound is touched.
#include "data/record_repair.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// Three cells: two of three beds, one single cell (one bed); tables of 4, 5, 6 levels;
// three zones, two cleaner rooms, one room of each other helper; a chain of six steps.
RecordLimits Limits() {
    RecordLimits l;
    // Levels are indexes from 0, so a table of 4 allows securityLevel 0 to 3.
    l.securityLevels = 4;
    l.speedLevels = 5;
    l.stackLevels = 6;
    // This list and the next are both indexed by cell id: cell 2 has one bed and is the single
    // cell.
    l.bedsPerCell = {3, 3, 1};
    l.singleCells = {false, false, true};
    l.zones = 3;
    l.cleanerZones = 2;
    l.adminZones = l.pantryWorkerZones = l.foodWorkerZones = 1;
    // Unlike a level, currentUpgrade may equal this count: a step of 99 comes back as 6, not 5.
    l.upgradeSteps = 6;
    return l;
}

// The base that each damage case spoils. Its levels sit at the top of their tables, so limits that
// are one too strict would show up as a repair of a sound record.
PlayerData SoundRecord() {
    PlayerData d;
    d.firstStart = false;
    d.money = 500.0f;
    d.prisonerCount = 12;
    d.securityLevel = 3;
    d.speedLevel = 4;
    d.stackLevel = 5;
    // Out of order on purpose: a repair must not sort the ids.
    d.unlockedZones = std::vector<int>{2, 0};
    d.unlockedCleaners = std::vector<int>{};
    PrisonData cell;
    cell.prisonUnlocked = true;
    cell.unlockedBedCount = 3;
    cell.prisonerCount = 2;
    // Must not exceed prisonerCount; a value of 7 comes back as 2.
    cell.servingCount = 1;
    cell.prisonUpgrades = {{EPrisonInventory::bed_1, EPrisonUpgradeType::bed_1},
                           {EPrisonInventory::bed_2, EPrisonUpgradeType::bed_2},
                           {EPrisonInventory::tv, EPrisonUpgradeType::tv_1}};
    cell.brokenItems = {{EPrisonInventory::bed_2, EPrisonUpgradeType::bed_2}};
    // Zero is also the most this cell allows, as its only bed without a prisoner is broken; a
    // count of 1000 must come back as 0.
    cell.freeBedCount = 0;  // 3 beds - 2 prisoners - 1 broken bed
    // Cell 1 has no entry, and that counts as sound: the repair must not add it.
    d.unlockedPrisonSaves = std::map<int, PrisonData>{{0, cell}, {2, PrisonData{}}};
    return d;
}

TEST(RecordRepair, SoundRecordIsLeftAlone) {
    PlayerData d = SoundRecord();
    EXPECT_TRUE(RepairPlayerData(d, Limits()).empty());
    // Compared with a newly built record, so a change made without a note is caught as well.
    EXPECT_EQ(d, SoundRecord());
}

TEST(RecordRepair, OutOfRangeNumbersComeBackInRange) {
    // One kind of damage: damage spoils a sound record in place, and expect checks the record
    // after the repair.
    struct Case {
        const char* what;
        std::function<void(PlayerData&)> damage;
        std::function<void(const PlayerData&)> expect;
    };
    // The explicit reference return type is needed: without it the lambda would return a copy, and
    // the damage would never reach the record.
    auto cell0 = [](PlayerData& d) -> PrisonData& { return d.unlockedPrisonSaves->at(0); };
    auto cell0c = [](const PlayerData& d) -> const PrisonData& { return d.unlockedPrisonSaves->at(0); };
    const Case cases[] = {
        {"negative money", [](PlayerData& d) { d.money = -50.0f; },
         [](const PlayerData& d) { EXPECT_EQ(d.money, 0.0f); }},
        {"infinite money in the stack",
         [](PlayerData& d) { d.moneyInStack = std::numeric_limits<float>::infinity(); },
         [](const PlayerData& d) { EXPECT_EQ(d.moneyInStack, 0.0f); }},
        {"prisoner count about to overflow", [](PlayerData& d) { d.prisonerCount = INT_MAX; },
         [](const PlayerData& d) { EXPECT_EQ(d.prisonerCount, kMaxRecordCount); }},
        {"negative raid count", [](PlayerData& d) { d.stopRaidCount = -3; },
         [](const PlayerData& d) { EXPECT_EQ(d.stopRaidCount, 0); }},
        {"levels past their tables",
         [](PlayerData& d) {
             // 4 is the first index past a table of 4 levels. Levels are moved to the nearest
             // valid one, so 4 becomes 3, 99 becomes 4 and -1 becomes 0.
             d.securityLevel = 4;
             d.speedLevel = 99;
             d.stackLevel = -1;
         },
         [](const PlayerData& d) {
             EXPECT_EQ(d.securityLevel, 3);
             EXPECT_EQ(d.speedLevel, 4);
             EXPECT_EQ(d.stackLevel, 0);
         }},
        {"negative and repeated ids",
         [](PlayerData& d) {
             // Bad ids are dropped, not moved into range, and of a repeated id the first copy
             // stays: 2, -1, 0, 2 becomes 2, 0.
             d.unlockedZones = std::vector<int>{2, -1, 0, 2};
         },
         [](const PlayerData& d) {
             EXPECT_EQ(*d.unlockedZones, (std::vector<int>{2, 0}));
         }},
        {"cell id that does not exist",
         [](PlayerData& d) {
             (*d.unlockedPrisonSaves)[3] = PrisonData{};
             (*d.unlockedPrisonSaves)[-1] = PrisonData{};
         },
         [](const PlayerData& d) {
             // Only the two invented ids, 3 and -1, go; the sound cells 0 and 2 remain.
             EXPECT_EQ(d.unlockedPrisonSaves->size(), 2u);
             EXPECT_FALSE(d.unlockedPrisonSaves->count(3));
         }},
        {"two billion beds", [&](PlayerData& d) { cell0(d).unlockedBedCount = 2000000000; },
         [&](const PlayerData& d) { EXPECT_EQ(cell0c(d).unlockedBedCount, 3); }},
        {"no bed at all", [&](PlayerData& d) { cell0(d).unlockedBedCount = 0; },
         [&](const PlayerData& d) {
             // One repair leads to the next, so the order counts: beds rise from 0 to 1, which
             // cuts the prisoners from 2 to 1, which leaves no bed free.
             EXPECT_EQ(cell0c(d).unlockedBedCount, 1);
             EXPECT_EQ(cell0c(d).prisonerCount, 1);
             EXPECT_EQ(cell0c(d).freeBedCount, 0);
         }},
        {"more prisoners than beds", [&](PlayerData& d) { cell0(d).prisonerCount = INT_MAX; },
         [&](const PlayerData& d) {
             EXPECT_EQ(cell0c(d).prisonerCount, 3);
             EXPECT_EQ(cell0c(d).freeBedCount, 0);
         }},
        {"negative prisoners", [&](PlayerData& d) { cell0(d).prisonerCount = -1072758783; },
         [&](const PlayerData& d) {
             // With the prisoners back at 0, servingCount has to drop from 1 to 0 as well.
             EXPECT_EQ(cell0c(d).prisonerCount, 0);
             EXPECT_EQ(cell0c(d).servingCount, 0);
             EXPECT_EQ(cell0c(d).freeBedCount, 0);  // kept: within 0..3 - 0
         }},
        {"more serving than counted", [&](PlayerData& d) { cell0(d).servingCount = 7; },
         [&](const PlayerData& d) { EXPECT_EQ(cell0c(d).servingCount, 2); }},
        {"free beds beyond the empty ones", [&](PlayerData& d) { cell0(d).freeBedCount = 1000; },
         [&](const PlayerData& d) { EXPECT_EQ(cell0c(d).freeBedCount, 0); }},
        {"negative free beds", [&](PlayerData& d) { cell0(d).freeBedCount = -5; },
         [&](const PlayerData& d) { EXPECT_EQ(cell0c(d).freeBedCount, 0); }},
        {"broken piece that is not installed, and one broken twice",
         [&](PlayerData& d) {
             // The shelf is not among the installed pieces and bed_2 is already listed as broken,
             // so both additions must go and the one original entry stay.
             cell0(d).brokenItems.push_back({EPrisonInventory::shelf, EPrisonUpgradeType::shelf_1});
             cell0(d).brokenItems.push_back({EPrisonInventory::bed_2, EPrisonUpgradeType::bed_2});
         },
         [&](const PlayerData& d) {
             ASSERT_EQ(cell0c(d).brokenItems.size(), 1u);
             EXPECT_EQ(cell0c(d).brokenItems[0].itemType, EPrisonInventory::bed_2);
         }},
        {"beds of a single cell", [](PlayerData& d) { d.unlockedPrisonSaves->at(2).unlockedBedCount = 3; },
         [](const PlayerData& d) { EXPECT_EQ(d.unlockedPrisonSaves->at(2).unlockedBedCount, 1); }},
        {"ids past their tables",
         [](PlayerData& d) {
             // With three zones the valid ids are 0 to 2, and with two cleaner rooms 0 and 1, so
             // 3, 99 and the cleaner id 2 are dropped.
             d.unlockedZones = std::vector<int>{0, 3, 99, 1};
             d.unlockedCleaners = std::vector<int>{2, 1};
         },
         [](const PlayerData& d) {
             EXPECT_EQ(*d.unlockedZones, (std::vector<int>{0, 1}));
             EXPECT_EQ(*d.unlockedCleaners, (std::vector<int>{1}));
         }},
        {"a million copies of one id", [](PlayerData& d) { d.unlockedZones = std::vector<int>(1000000, 2); },
         [](const PlayerData& d) { EXPECT_EQ(*d.unlockedZones, (std::vector<int>{2})); }},
        {"ten thousand copies of one piece of furniture",
         [&](PlayerData& d) {
             // The cell already has this tv, so all 10000 copies are surplus and the list must
             // return to its three pieces in their old order.
             cell0(d).prisonUpgrades.insert(cell0(d).prisonUpgrades.end(), 10000,
                                            {EPrisonInventory::tv, EPrisonUpgradeType::tv_1});
             cell0(d).brokenItems.insert(cell0(d).brokenItems.end(), 10000,
                                         {EPrisonInventory::tv, EPrisonUpgradeType::tv_1});
         },
         [&](const PlayerData& d) {
             EXPECT_EQ(cell0c(d).prisonUpgrades, SoundRecord().unlockedPrisonSaves->at(0).prisonUpgrades);
             // The original bed_2 plus one tv: the tv is installed, so its first broken entry is
             // legitimate and only the repeats go.
             EXPECT_EQ(cell0c(d).brokenItems.size(), 2u);
         }},
        {"furniture step past the chain", [&](PlayerData& d) { cell0(d).currentUpgrade = 99; },
         [&](const PlayerData& d) { EXPECT_EQ(cell0c(d).currentUpgrade, 6); }},
        {"an open cell without furniture",
         [&](PlayerData& d) {
             cell0(d).prisonUpgrades.clear();
             // Cleared along with the furniture, since a broken piece that is not installed would
             // be a second kind of damage.
             cell0(d).brokenItems.clear();
         },
         [&](const PlayerData& d) {
             ASSERT_EQ(cell0c(d).prisonUpgrades.size(), 1u);
             EXPECT_EQ(cell0c(d).prisonUpgrades[0].itemType, EPrisonInventory::bed_1);
         }},
        {"no cells after the first start", [](PlayerData& d) { d.unlockedPrisonSaves->clear(); },
         [](const PlayerData& d) {
             // The map is present but empty, and firstStart is false. All three cells are rebuilt:
             // the first one open, the second locked, and cell 2 with the single piece because the
             // limits mark it as a single cell.
             ASSERT_EQ(d.unlockedPrisonSaves->size(), 3u);
             EXPECT_TRUE(d.unlockedPrisonSaves->at(0).prisonUnlocked);
             EXPECT_FALSE(d.unlockedPrisonSaves->at(1).prisonUnlocked);
             EXPECT_EQ(d.unlockedPrisonSaves->at(2).prisonUpgrades.at(0).itemType, EPrisonInventory::single);
         }},
        {"the tutorial over and the first cell gone",
         [](PlayerData& d) {
             // The sound record leaves tutorState at its starting value, so this covers a lost
             // first cell once the tutorial is over.
             d.tutorState = ETutorState::tutorialEnd;
             d.unlockedPrisonSaves->erase(0);
         },
         [](const PlayerData& d) {
             EXPECT_TRUE(d.unlockedPrisonSaves->at(0).prisonUnlocked);
             EXPECT_EQ(d.unlockedPrisonSaves->at(0).prisonUpgrades.size(), 1u);
         }},
        {"the first cell locked", [&](PlayerData& d) { cell0(d).prisonUnlocked = false; },
         [&](const PlayerData& d) { EXPECT_TRUE(cell0c(d).prisonUnlocked); }},
        {"save times that are no calendar time",
         [](PlayerData& d) {
             d.lastSaveTime = -1.0;
             d.latestSaveTime = 1e300;
         },
         [](const PlayerData& d) {
             // An impossible time is replaced by 0 and not moved to the nearest limit.
             EXPECT_EQ(d.lastSaveTime, 0.0);
             EXPECT_EQ(d.latestSaveTime, 0.0);
         }},
    };
    for (const Case& c : cases) {
        // Adds the case's name to failures reported inside its expect function, which does not
        // know which case it belongs to.
        SCOPED_TRACE(c.what);
        PlayerData d = SoundRecord();
        c.damage(d);
        const std::vector<std::string> notes = RepairPlayerData(d, Limits());
        EXPECT_FALSE(notes.empty());
        EXPECT_LE(notes.size(), 4u) << "one line per repair, however many entries it dropped";
        c.expect(d);
        // Repaired once, sound from then on.
        PlayerData again = d;
        // A second pass must find nothing. It would if one repair broke another rule, such as beds
        // lowered without lowering the prisoners to match.
        EXPECT_TRUE(RepairPlayerData(again, Limits()).empty());
        EXPECT_EQ(again, d);
    }
}

TEST(RecordRepair, FreshRecordWithoutCollectionsIsSound) {
    // Here firstStart is still true and the cells are absent, so none are built, in contrast to
    // the emptied map above.
    PlayerData d;
    EXPECT_TRUE(RepairPlayerData(d, Limits()).empty());
    EXPECT_FALSE(d.unlockedPrisonSaves.has_value());
}

}  // namespace
