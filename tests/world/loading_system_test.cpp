/*
 * Checks what the loading system does to the player record, the movement system and the launch
 * events when a game starts. The fixture builds a world of three cells and leaves a null entry in
 * the prisoner list. Each test edits the record, the analytics flag or the scene before Init,
 * because the set-up under test runs there, and reads the results afterwards. Run then advances
 * time, which the launch events wait for. The tests cover a first start, a first launch that never
 * finished, and a later start whose record must survive.
 */
#include <gtest/gtest.h>

#include "../logistics/logistics_world.h"
#include "engine/ui/joystick.h"
#include "player/player_move_system.h"
#include "prison/prison_component.h"
#include "prison/prisoner_system.h"
#include "world/loading_system.h"

using logistics_test::LogisticsWorld;

namespace {

struct LoadingWorld : LogisticsWorld {
    LoadingSystem* loading = nullptr;
    engine::Joystick* stick = nullptr;

    // Three cells; the middle one is a single cell. Each buy zone sits in its cell.
    LoadingWorld() {
        stick = world->CreateObject("Joystick")->AddComponent<engine::Joystick>();
        loading = AddSystem<LoadingSystem>();
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* cell = world->CreateObject("Cell" + std::to_string(i));
            cell->AddComponent<PrisonComponent>()->single = i == 1;
            loading->unlockPrisonCells.emplace_back(world->CreateObject("Unlock", cell));
        }
        loading->joystick = stick;
        Kept<PrisonerSystem>()->allPrisoners.emplace_back(nullptr);  // leftovers a set-up must clear
    }
    // The loading system is the world set-up: the fixture hands over nothing.
    void HandOver() override { Kept<PlayerMoveSystem>(); }
};

TEST(LoadingSystem, FirstStartUnlocksOnlyTheFirstCellAndFurnishesEach) {
    LoadingWorld w;
    // Must be false before Init, so that the checks can tell the record being filled from the
    // first launch being finished, which also waits for analytics.
    w.analytics.initialized = false;
    w.Init();
    // HandOver passes on neither the avatar nor the joystick, so finding both here shows that the
    // loading system wired them.
    EXPECT_EQ(w.Kept<PlayerMoveSystem>()->avatar.Get(), w.avatar);
    EXPECT_EQ(w.Kept<PlayerMoveSystem>()->joystick.Get(), w.stick);
    EXPECT_TRUE(w.Kept<PrisonerSystem>()->allPrisoners.empty());
    ASSERT_TRUE(w.player.unlockedPrisonSaves.has_value());
    EXPECT_TRUE(w.player.unlockedZones && w.player.unlockedZones->empty());
    EXPECT_TRUE(w.player.unlockedCleaners && w.player.unlockedAdmins && w.player.unlockedPantryWorkers &&
                w.player.unlockedFoodWorkers);
    const auto& cells = *w.player.unlockedPrisonSaves;
    ASSERT_EQ(cells.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const PrisonData& d = cells.at(i);
        EXPECT_EQ(d.prisonUnlocked, i == 0) << i;
        EXPECT_EQ(d.unlockedBedCount, 1);
        EXPECT_EQ(d.freeBedCount, 1);
        ASSERT_EQ(d.prisonUpgrades.size(), 1u);
        const bool single = i == 1;
        EXPECT_EQ(d.prisonUpgrades[0].itemType, single ? EPrisonInventory::single : EPrisonInventory::bed_1);
        EXPECT_EQ(d.prisonUpgrades[0].modelType,
                  single ? EPrisonUpgradeType::single : EPrisonUpgradeType::bed_1);
    }

    // Until the analytics service is ready the first launch is not over.
    w.Run(0.5f);
    EXPECT_TRUE(w.player.firstStart);
    EXPECT_TRUE(w.analytics.events.empty());
    w.analytics.initialized = true;
    w.Run(0.05f);
    EXPECT_FALSE(w.player.firstStart);
    ASSERT_EQ(w.analytics.events.size(), 2u);
    EXPECT_EQ(w.analytics.events[0].first, "first_game_launch");
    EXPECT_EQ(w.analytics.events[1].first, "tutorial_started");
    // Another half second with analytics ready must add nothing: the two launch events are sent
    // once, not per frame.
    w.Run(0.5f);
    EXPECT_EQ(w.analytics.events.size(), 2u);
}

TEST(LoadingSystem, UnfinishedFirstLaunchRebuildsTheRecord) {
    LoadingWorld w;
    w.player.unlockedZones = std::vector<int>{4, 5};
    std::map<int, PrisonData> stale;
    stale[0].prisonerCount = 2;
    // Key 7 lies outside the three cells. Merging into the old map would leave keys 0, 1, 2 and 7,
    // so a size of 3 shows that the map was rebuilt.
    stale[7] = PrisonData{};
    w.player.unlockedPrisonSaves = stale;
    w.Init();
    EXPECT_TRUE(w.player.unlockedZones->empty());
    EXPECT_EQ(w.player.unlockedPrisonSaves->size(), 3u);
    EXPECT_EQ(w.player.unlockedPrisonSaves->at(0).prisonerCount, 0);
}

TEST(LoadingSystem, LaterStartKeepsTheRecord) {
    LoadingWorld w;
    for (int i = 0; i < 2; ++i) w.loading->unlockZones.emplace_back(w.world->CreateObject("Zone"));
    w.player.firstStart = false;
    w.player.unlockedZones = std::vector<int>{1};
    std::map<int, PrisonData> cells;
    cells[0].prisonUnlocked = true;
    cells[0].prisonUpgrades.emplace_back(EPrisonInventory::bed_1, EPrisonUpgradeType::bed_1);
    // Cell 1 is left out on purpose. The whole map is compared after the run, so a default entry
    // added for the missing cell would fail the test just as a changed one would.
    cells[2].prisonUnlocked = true;
    cells[2].prisonUpgrades.emplace_back(EPrisonInventory::bed_1, EPrisonUpgradeType::bed_1);
    w.player.unlockedPrisonSaves = cells;
    w.Init();
    w.Run(0.1f);
    EXPECT_EQ(*w.player.unlockedZones, std::vector<int>{1});
    EXPECT_EQ(w.player.unlockedPrisonSaves, std::optional(cells));
    EXPECT_TRUE(w.analytics.events.empty());
}

}  // namespace
