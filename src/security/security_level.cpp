/*
 * Derives the security level from the saved cells and the upgrade table, then turns a level into
 * the bar's step and word; it keeps no state of its own.
 */
#include "security/security_level.h"

#include <algorithm>
#include <cmath>

#include "data/game_config.h"
#include "data/player_data.h"

namespace SecurityLevel {

int UnlockedBeds(const PlayerData& player) {
    int beds = 0;
    if (!player.unlockedPrisonSaves) return 0;
    for (const auto& [id, cell] : *player.unlockedPrisonSaves)
        if (cell.prisonUnlocked) beds += cell.unlockedBedCount;
    return beds;
}

float Strength(const PlayerData& player, const GameConfig& config) {
    return UpgradeAt(config.securityUpgrades, player.securityLevel).value;
}

float Compute(const PlayerData& player, const GameConfig& config) {
    return Strength(player, config) - kPerBed * static_cast<float>(UnlockedBeds(player));
}

// Floors before dividing, so 74.9 is step 2 and 4 needs a full 100; negative levels clamp to 0,
// and NaN is caught before the cast.
int BarStep(float level) {
    if (std::isnan(level)) return 0;
    return static_cast<int>(std::floor(std::clamp(level, 0.0f, 100.0f))) / 25;
}

std::string_view Word(float level) {
    if (level >= 80.0f) return "GOOD";
    if (level > kGuardsHold) return "OK";
    return "BAD!";
}

}  // namespace SecurityLevel
