#pragma once
// Range checks of a loaded player record. A record that decodes cleanly can
// still hold numbers the game cannot live with (a level past its table, a
// prisoner count of two billion, negative money); they are brought back into
// range here, at start, and the repaired record is what the next save writes.
#include <string>
#include <vector>

#include "data/player_data.h"

struct RecordLimits {
    // Entries in each upgrade table; a level indexes its table. 0: unchecked.
    int securityLevels = 0;
    int speedLevels = 0;
    int stackLevels = 0;
    // The cells of the prison by save id: the most beds each cell's
    // furniture can hold (at least 1). Saved cells beyond it do not exist.
    std::vector<int> bedsPerCell;
    // Which of them are single cells (their one piece is `single`, not a bed).
    std::vector<bool> singleCells;
    // Entries of each designer array whose positions are saved ids, and the
    // steps of the cells' furniture chain; -1: unchecked.
    int zones = -1;
    int cleanerZones = -1;
    int adminZones = -1;
    int pantryWorkerZones = -1;
    int foodWorkerZones = -1;
    int upgradeSteps = -1;
};

// Largest count the record keeps; counters only ever grow by one, so this
// leaves room for any session without overflowing an int.
inline constexpr int kMaxRecordCount = 1'000'000'000;

// Repairs `player` in place and returns one line per repair (empty when the
// record was sound). Per cell: unlockedBedCount in [1, beds of the cell],
// prisonerCount in [0, unlockedBedCount], servingCount in [0, prisonerCount],
// currentUpgrade in [0, steps of the chain], installed furniture once per
// kind (a cell with none gets its first piece back), broken pieces only of
// installed furniture and once each, freeBedCount in
// [0, beds - prisoners - broken beds].
// Money and counters are finite and non-negative, levels within their
// tables, save times calendar times; saved ids are within their tables and
// listed once. A record past its first start without cells gets them back
// as a first start makes them, and cell 0, which every game starts with, is
// always there and unlocked. Every list comes out no longer than the
// content can hold, whatever its length was, in time linear in it.
std::vector<std::string> RepairPlayerData(PlayerData& player, const RecordLimits& limits);
