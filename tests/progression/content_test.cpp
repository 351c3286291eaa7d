// The default prison's cells, zones, windows and tutorial load cleanly and
// are wired as the systems expect.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/io/scene_loader.h"
#include "prog_world.h"
#include "progression/unlock_zones_system.h"
#include "tutorial/tutorial_system.h"
#include "ui/game_windows_system.h"

using namespace progtest;

namespace {

TEST(ContentTest, CellsZonesWindowsAndTutorialLoadAndResolve) {
    const std::string content = CELLBLOCK_CONTENT_DIR "/scenes/";
    const auto dir = std::filesystem::path(::testing::TempDir()) / "prog_content";
    std::filesystem::create_directories(dir);
    const auto scene = dir / "scene.json";
    nlohmann::json j = {{"objects",
                         {{{"name", "Game"}, {"children", {{{"name", "GameState"}}}}},
                          {{"name", "Avatar"}, {"tag", "Player"}}}},
                        {"include",
                         {content + "prison_cells.json", content + "cells.json", content + "zones.json",
                          content + "windows.json", content + "tutorial.json"}}};
    std::ofstream(scene) << j.dump();

    ProgWorld w;
    engine::SceneLoader loader(*w.world, w.registry);
    loader.LoadScene(scene.string());
    ASSERT_TRUE(loader.Finish()) << loader.ErrorText();

    for (const char* path :
         {"ZoneWindow/Buy", "ZoneWindow/Exit", "CellWindow/Buy", "CellWindow/Exit", "Cells/Cell7",
          "Cell1Sale", "Cell7Sale", "LaundryZone", "ShowerZone", "KitchenZone", "CleanerRoom", "AdminRoom",
          "WorkerRoom", "DeliverRoom", "Cells/Cell3/Furniture/single", "Cell5Feed", "Cell4Upgrade"})
        EXPECT_NE(w.world->Find(path), nullptr) << path;

    for (int i = 0; i < 8; ++i) {
        auto* sale =
            w.world->Find("Cell" + std::to_string(i) + "Sale")->GetComponent<UnlockPrisonComponent>();
        ASSERT_NE(sale, nullptr);
        ASSERT_TRUE(sale->prison);
        EXPECT_EQ(sale->prison->gameObject().name, "Cell" + std::to_string(i));
        EXPECT_EQ(sale->prison->single, i == 3 || i == 6);
        EXPECT_EQ(static_cast<bool>(sale->nextPrisonUnlock), i < 7);
    }
    auto* tutorial = w.world->Find("TutorialSystem")->GetComponent<TutorialSystem>();
    ASSERT_EQ(tutorial->tutorSteps.size(), TutorialSystem::kStepCount);
    EXPECT_TRUE(tutorial->tutorSteps[15].showNewZone) << "the dining room opens at the end of its flight";
    auto* zones = w.world->Find("UnlockZonesSystem")->GetComponent<UnlockZonesSystem>();
    EXPECT_TRUE(zones->dinningRoom->showUnlockedZone);
    EXPECT_EQ(w.world->Find("GameWindowsSystem")->GetComponent<GameWindowsSystem>()->allGameWindows.size(),
              10u);
    EXPECT_EQ(w.world->Find("LaundryZone")->GetComponent<UnlockZoneComponent>()->costText->text, "300");
}

}  // namespace
