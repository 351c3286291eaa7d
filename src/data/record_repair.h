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
};

// Largest count the record keeps; counters only ever grow by one, so this
// leaves room for any session without overflowing an int.
inline constexpr int kMaxRecordCount = 1'000'000'000;

// Repairs `player` in place and returns one line per repair (empty when the
// record was sound). Per cell: unlockedBedCount in [1, beds of the cell],
// prisonerCount in [0, unlockedBedCount], servingCount in [0, prisonerCount],
// broken pieces only of installed furniture and once each, freeBedCount in
// [0, beds - prisoners - broken beds].
// Money and counters are finite and non-negative; saved ids are
// non-negative and listed once.
std::vector<std::string> RepairPlayerData(PlayerData& player, const RecordLimits& limits);
