// The default prison's cells, zones, windows and tutorial load cleanly and
// are wired as the systems expect.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/io/scene_loader.h"
#include "engine/look/look.h"
#include "progression/player_upgrade_system.h"
#include "progression/prison_upgrade_component.h"
#include "progression/unlock_zones_system.h"
#include "progression/upgrade_prisons_system.h"
#include "progression_world.h"
#include "tutorial/tutorial_system.h"
#include "ui/game_windows_system.h"
#include "ui/windows_text.h"

using namespace progression_test;

namespace {

// Loads the default prison's cells, zones, windows, tutorial and upgrades
// into `w` under a bare Game/GameState and Avatar; returns the loader's errors.
std::string LoadPrisonParts(ProgressionWorld& w, const std::string& name) {
    const std::string content = CELLBLOCK_CONTENT_DIR "/scenes/";
    // A folder for each test name, so the two tests in this file never write to the same
    // scene.json.
    const auto dir = std::filesystem::path(::testing::TempDir()) / name;
    std::filesystem::create_directories(dir);
    const auto scene = dir / "scene.json";
    // In these braces a list of name and value pairs becomes a JSON object and any other list an
    // array. The third pair of braces around GameState makes children an array of one object; with
    // two it would be the object itself.
    nlohmann::json j = {{"objects",
                         {{{"name", "Game"}, {"children", {{{"name", "GameState"}}}}},
                          {{"name", "Avatar"}, {"tag", "Player"}}}},
                        {"include",
                         {content + "prison_cells.json", content + "cells.json", content + "zones.json",
                          content + "windows.json", content + "tutorial.json", content + "upgrades.json",
                          content + "transfer.json"}}};
    // The unnamed stream is gone at the end of this statement, which closes the file before the
    // loader opens it.
    std::ofstream(scene) << j.dump();
    engine::SceneLoader loader(*w.world, w.registry);
    loader.LoadScene(scene.string());
    // An empty text means the load went well, so a caller can test for that and print the text
    // when it is not.
    return loader.Finish() ? std::string() : loader.ErrorText();
}

TEST(ContentTest, CellsZonesWindowsAndTutorialLoadAndResolve) {
    ProgressionWorld w;
    const std::string errors = LoadPrisonParts(w, "prog_content");
    ASSERT_TRUE(errors.empty()) << errors;

    // Each lookup is an EXPECT with its path, so a missing object names itself and the rest are
    // still checked.
    for (const char* path :
         {"ZoneWindow/Buy", "ZoneWindow/Exit", "CellWindow/Buy", "CellWindow/Exit", "Cells/Cell7",
          "Cell1Sale", "Cell7Sale", "LaundryZone", "ShowerZone", "KitchenZone", "CleanerRoom", "AdminRoom",
          "WorkerRoom", "DeliverRoom", "Cells/Cell3/Furniture/single", "Cell5Feed", "Cell4Upgrade"})
        EXPECT_NE(w.world->Find(path), nullptr) << path;

    // Goes through the eight cells in order. Sale i must point at Cell i, cells 3 and 6 must carry
    // the single flag, and each sale must lead on to another except the last, at 7.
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
    // An ASSERT, because step 15 is read by index on the next line.
    ASSERT_EQ(tutorial->tutorSteps.size(), TutorialSystem::kStepCount);
    EXPECT_TRUE(tutorial->tutorSteps[15].showNewZone) << "the dining room opens at the end of its flight";
    auto* zones = w.world->Find("UnlockZonesSystem")->GetComponent<UnlockZonesSystem>();
    EXPECT_TRUE(zones->dinningRoom->showUnlockedZone);
    // Seven buy windows (the transfer window among them), security, the police and the two upgrade windows.
    EXPECT_EQ(w.world->Find("GameWindowsSystem")->GetComponent<GameWindowsSystem>()->allGameWindows.size(),
              11u);
    // The floor label reads the zone's price.
    const auto* laundry = w.world->Find("LaundryZone")->GetComponent<UnlockZoneComponent>();
    // A price above zero is asked for first, so that the label is not just compared with a price
    // left at zero.
    EXPECT_GT(laundry->cost, 0.0f);
    EXPECT_EQ(laundry->costText->text, PriceText(laundry->cost));
}

TEST(ContentTest, EveryCellPieceHasALookPerVariantAndTheUpgradeWindowsAreWired) {
    ProgressionWorld w;
    const std::string errors = LoadPrisonParts(w, "prog_upgrade_content");
    ASSERT_TRUE(errors.empty()) << errors;

    for (const char* path :
         {"UpgradePrisonWindow/Buy0", "UpgradePrisonWindow/Buy1", "UpgradePrisonWindow/Buy2",
          "UpgradePrisonWindow/Exit", "PlayerUpgradeZone", "PlayerUpgradeWindow/Speed",
          "PlayerUpgradeWindow/Stack", "PlayerUpgradeWindow/Exit"})
        EXPECT_NE(w.world->Find(path), nullptr) << path;
    auto* cells = w.world->Find("UpgradePrisonsSystem")->GetComponent<UpgradePrisonsSystem>();
    ASSERT_EQ(cells->upgrades.size(), 3u);
    for (auto& u : cells->upgrades) {
        ASSERT_TRUE(u);
        EXPECT_TRUE(u->upgradeButton && u->noMoneyButton && u->upgradeImage && u->costText &&
                    u->modificatorText);
    }
    EXPECT_TRUE(cells->upgradeWindow);
    EXPECT_EQ(w.world->Find("PlayerUpgradeZone")->parent(), w.world->Find("PlayerUpgrades"));
    // The tutorial's player upgrade step reveals the area for good.
    const auto& step = w.world->Find("TutorialSystem")
                           ->GetComponent<TutorialSystem>()
                           ->tutorSteps[static_cast<size_t>(ETutorState::playerUpgrade)];
    // Checks the count before entry 0 is read.
    ASSERT_EQ(step.permanentActiveObjects.size(), 1u);
    EXPECT_EQ(step.permanentActiveObjects[0].Get(), w.world->Find("PlayerUpgrades"));
    auto* avatar = w.world->Find("PlayerUpgradeSystem")->GetComponent<PlayerUpgradeSystem>();
    ASSERT_TRUE(avatar->upgradeWindow);
    // A static helper collects the buttons from the window, so this check needs no running system.
    const auto buttons = PlayerUpgradeSystem::CollectUpgradeButtons(*avatar->upgradeWindow);
    ASSERT_EQ(buttons.size(), 2u);
    for (auto& b : buttons) EXPECT_EQ(b->upgradeIndicators.size(), 5u);

    // Each piece that can be bought shows a different look per variant, and
    // its first particle effect is its upgrade burst.
    for (int c = 0; c < 8; ++c) {
        auto* cell = w.world->Find("Cells/Cell" + std::to_string(c))->GetComponent<PrisonComponent>();
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(cell->upgradeCameraPoint) << c;
        for (auto& ref : cell->prisonItems) {
            const PrisonUpgrade& data = ref->itemData;
            // The single piece is left out, as it is not held to three variants.
            if (data.itemType == EPrisonInventory::single) continue;
            const std::string what =
                "Cell" + std::to_string(c) + " " + std::string(engine::EnumToString(data.itemType));
            // Has to stop the test here, since the loop reads entries 0 to 2.
            ASSERT_EQ(data.upgradeModels.size(), 3u) << what;
            // The variants of a kind must be three enum values in a row, listed from the first:
            // entry m carries first + m, so entry 2 is first + 2.
            const int first = static_cast<int>(FirstVariant(data.itemType));
            std::vector<std::pair<glm::vec3, glm::vec4>> looks;
            for (int m = 0; m < 3; ++m) {
                const UpgradeModel& model = data.upgradeModels[static_cast<size_t>(m)];
                EXPECT_EQ(static_cast<int>(model.modelType), first + m) << what;
                ASSERT_TRUE(model.normalObject && model.destroyObject) << what;
                auto* look = model.normalObject->GetComponent<engine::PropLook>();
                ASSERT_NE(look, nullptr) << what;
                EXPECT_FALSE(look->broken) << what;
                // Size and colour are kept per variant for the comparison after the loop.
                looks.emplace_back(look->size, look->color);
                // The broken model is the same piece, wrecked.
                auto* wreck = model.destroyObject->GetComponent<engine::PropLook>();
                ASSERT_NE(wreck, nullptr) << what;
                EXPECT_TRUE(wreck->broken) << what;
                // The wreck has to share prop and grade with the normal model and differ in the
                // broken flag; its size and colour are not compared.
                EXPECT_EQ(wreck->prop, look->prop) << what;
                EXPECT_EQ(wreck->grade, look->grade) << what;
            }
            // Two looks differ when either the size or the colour does. All three pairs are
            // compared, because 0 differing from 1 and 1 from 2 does not rule out 0 equal to 2.
            EXPECT_TRUE(looks[0] != looks[1] && looks[1] != looks[2] && looks[0] != looks[2]) << what;
            // The true lets the search take in switched-off objects. It returns the first burst it
            // meets, so UpgradeFX has to come before any other effect under the piece.
            auto* fx = ref->gameObject().GetComponentInChildren<engine::ParticleBurst>(true);
            ASSERT_NE(fx, nullptr);
            EXPECT_EQ(fx->gameObject().name, "UpgradeFX") << what;
        }
    }
}

}  // namespace
