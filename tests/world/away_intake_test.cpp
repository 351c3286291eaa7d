// The guards' intake while the player is away: every bed of a bought cell
// takes a prisoner once in `awayIntakeTerms` terms, who pays his own payment
// plus the bonus of the cell's intact furniture.
#include <gtest/gtest.h>

#include "world/away_intake.h"

namespace {

constexpr float kPayment = 165.0f;

// The starting point for the cases: the first cell is bought and has two beds, the second has
// three beds but must earn nothing. An hour holds 3600 / 300 = 12 turns, which gives 12 * 2 = 24
// prisoners.
struct Fixture {
    GameConfig config;
    PlayerData player;
    Fixture() {
        config.timeOfImprisonment = 60.0f;
        config.awayIntakeTerms = 5.0f;  // one prisoner a bed every 300 s
        PrisonUpgradeData cell;
        // The last number of each entry is the bonus that the cases expect: 10 for the bed and 20
        // for the television.
        cell.prisonUpgrades = {{EPrisonUpgradeType::bed_1, 100.0f, 10.0f},
                               {EPrisonUpgradeType::tv_1, 100.0f, 20.0f}};
        config.prisonUpgrades = {cell, cell};
        player.unlockedPrisonSaves.emplace();
        PrisonData& first = (*player.unlockedPrisonSaves)[0];
        first.prisonUnlocked = true;
        first.unlockedBedCount = 2;
        (*player.unlockedPrisonSaves)[1].unlockedBedCount = 3;  // not bought
    }
    // Needs the saves to be present, so the case that resets them must not call it.
    PrisonData& First() { return (*player.unlockedPrisonSaves)[0]; }
};

TEST(AwayIntake, EveryBedOfABoughtCellTakesAPrisonerEachTurnAndHePaysForTheIntactFurniture) {
    struct Case {
        const char* name;
        double seconds;
        // A null edit leaves the fixture as it was built.
        void (*edit)(Fixture&);
        int prisoners;
        float money;
    };
    // Whole turns count: 299 s is none, and 599 s is one turn of two beds. With the second cell
    // bought, five beds over 12 turns give 60 prisoners.
    const Case cases[] = {
        {"an hour: twelve turns of two beds", 3600.0, nullptr, 24, 24 * kPayment},
        {"a part of a turn earns nothing", 299.0, nullptr, 0, 0.0f},
        {"one turn and a bit", 599.0, nullptr, 2, 2 * kPayment},
        {"the furniture adds its bonus", 3600.0,
         [](Fixture& f) {
             f.First().prisonUpgrades = {{EPrisonInventory::tv, EPrisonUpgradeType::tv_1}};
         },
         24, 24 * (kPayment + 20.0f)},
        {"a broken piece adds nothing", 3600.0,
         [](Fixture& f) {
             f.First().prisonUpgrades = {{EPrisonInventory::tv, EPrisonUpgradeType::tv_1},
                                         {EPrisonInventory::bed_1, EPrisonUpgradeType::bed_1}};
             // The television is owned but broken, so its 20 is left out and the bed's 10 remains:
             // 165 + 10 for each prisoner.
             f.First().brokenItems = {{EPrisonInventory::tv, EPrisonUpgradeType::tv_1}};
         },
         24, 24 * (kPayment + 10.0f)},
        {"a second bought cell counts too", 3600.0,
         [](Fixture& f) { (*f.player.unlockedPrisonSaves)[1].prisonUnlocked = true; }, 60, 60 * kPayment},
        {"a cell beyond the price list pays the payment alone", 3600.0,
         [](Fixture& f) {
             // The price list has two cells, so index 9 lies beyond it and this cell's television
             // adds nothing. Its one bed still brings 12 prisoners, making 24 + 12 = 36.
             PrisonData& far = (*f.player.unlockedPrisonSaves)[9];
             far.prisonUnlocked = true;
             far.unlockedBedCount = 1;
             far.prisonUpgrades = {{EPrisonInventory::tv, EPrisonUpgradeType::tv_1}};
         },
         36, 36 * kPayment},
        {"guards off (0 terms)", 3600.0, [](Fixture& f) { f.config.awayIntakeTerms = 0.0f; }, 0, 0.0f},
        {"no cells yet", 3600.0, [](Fixture& f) { f.player.unlockedPrisonSaves.reset(); }, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case keeps the edits of one from reaching the next.
        Fixture f;
        if (c.edit) c.edit(f);
        const AwayIntake intake = GuardsIntake(f.player, f.config, kPayment, c.seconds);
        EXPECT_EQ(intake.prisoners, c.prisoners);
        EXPECT_FLOAT_EQ(intake.money, c.money);
    }
}

}  // namespace
