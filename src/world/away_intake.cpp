/*
 * Works out what the time away is worth: how many whole turns fit into it, times the beds of each
 * bought cell, times the payment plus that cell's furniture bonus. Nothing is changed in the
 * player's data.
 */
#include "world/away_intake.h"

#include <cmath>

namespace {

// The bonus a prisoner of this cell pays on top, intact pieces only (as in play).
float CellBonus(const PrisonData& cell, const PrisonUpgradeData& prices) {
    float bonus = 0.0f;
    for (const PrisonUpgrade& installed : cell.prisonUpgrades) {
        bool broken = false;
        // Matched by type, so one broken entry cancels every installed piece of that type.
        for (const PrisonUpgrade& b : cell.brokenItems) broken = broken || b.modelType == installed.modelType;
        if (broken) continue;
        for (const PrisonUpgrades& price : prices.prisonUpgrades)
            if (price.upgradeType == installed.modelType) bonus += price.addMoneyModificator;
    }
    return bonus;
}

}  // namespace

AwayIntake GuardsIntake(const PlayerData& player, const GameConfig& config, float payment, double seconds) {
    AwayIntake intake;
    const double every = static_cast<double>(config.timeOfImprisonment) * config.awayIntakeTerms;
    if (every <= 0.0 || seconds <= 0.0 || !player.unlockedPrisonSaves) return intake;
    // Whole prisoners only: a bed earns nothing for a part of its turn.
    const int perBed = static_cast<int>(std::floor(seconds / every));
    // With a turn of 120 s, 250 s away give 2 per bed; 3 beds make 6 prisoners, who at 10 plus a
    // bonus of 5 bring 90.
    if (perBed <= 0) return intake;
    for (const auto& [id, cell] : *player.unlockedPrisonSaves) {
        if (!cell.prisonUnlocked || id < 0 || cell.unlockedBedCount <= 0) continue;
        // The cell id is the index into the price list; past its end the bonus is 0.
        const float bonus = static_cast<size_t>(id) < config.prisonUpgrades.size()
                                ? CellBonus(cell, config.prisonUpgrades[id])
                                : 0.0f;
        const int prisoners = perBed * cell.unlockedBedCount;
        intake.prisoners += prisoners;
        intake.money += static_cast<float>(prisoners) * (payment + bonus);
    }
    return intake;
}
