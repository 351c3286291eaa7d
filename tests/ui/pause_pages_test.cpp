// The pause panel's pages read the player record each time they are shown.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/register.h"
#include "engine/ui/widgets.h"
#include "support/system_world.h"
#include "ui/pause_pages_system.h"
#include "ui/register.h"

namespace {

// Checks when the pause pages system writes its three texts and what it puts in them. The pages
// sit under one root object, and the test turns that root on and off between frames while changing
// the player record. Texts change only when the root goes from hidden to shown, so a change made
// while the pages are open has to wait for the next showing.
void RegisterAll(engine::ComponentRegistry& r) {
    engine::RegisterUiComponents(r);
    RegisterUiGameComponents(r);
}

TEST(PausePagesTest, EachShowingWritesThePagesFromTheRecord) {
    test_support::SystemWorld w{RegisterAll};
    engine::World& world = *w.world;
    engine::GameObject* root = world.CreateObject("Pages");
    auto* prison = world.CreateObject("Prison", root)->AddComponent<engine::TextWidget>();
    auto* helpers = world.CreateObject("Helpers", root)->AddComponent<engine::TextWidget>();
    auto* upgrades = world.CreateObject("Upgrades", root)->AddComponent<engine::TextWidget>();
    root->SetActive(false);
    w.CreateSystemsObject();
    auto* pages = w.AddSystem<PausePagesSystem>();
    pages->pagesRoot = root;
    pages->prisonText = prison;
    pages->helpersText = helpers;
    pages->upgradesText = upgrades;
    // The list sizes set the top levels. With 5 entries level 4 is the last index and reads MAX,
    // while speed level 2 reads LVL 2.
    w.config.speedUpgrades.resize(5);
    w.config.stackUpgrades.resize(5);
    w.config.securityUpgrades.resize(4);

    PrisonData a, b, locked;
    a.prisonUnlocked = b.prisonUnlocked = true;
    a.unlockedBedCount = 3;
    a.prisonerCount = 2;
    b.unlockedBedCount = 1;
    b.prisonerCount = 1;
    // This cell has beds but is not unlocked, so it must not count: the beds are 3 + 1 = 4, not 6,
    // and the cells bought are 2.
    locked.unlockedBedCount = 2;
    w.player.unlockedPrisonSaves = std::map<int, PrisonData>{{0, a}, {1, b}, {2, locked}};
    // A running total kept apart from the prisoners in the cells, which add up to 2 + 1 = 3.
    w.player.prisonerCount = 41;
    w.player.unlockedCleaners = std::vector<int>{0, 1};
    w.player.unlockedAdmins = std::vector<int>{0};
    w.player.speedLevel = 2;
    w.player.stackLevel = 4;
    w.player.securityLevel = 0;
    w.Frame();
    EXPECT_EQ(prison->text, "");  // hidden: nothing written

    root->SetActive(true);
    w.Frame();
    EXPECT_EQ(prison->text, "Cells bought: 2\nBeds: 4\nPrisoners now: 3\nServed in all: 41");
    EXPECT_EQ(helpers->text, "Admins: 1\nCleaners: 2\nClothes deliverers: 0\nFood deliverers: 0");
    EXPECT_EQ(upgrades->text, "Speed: LVL 2\nCapacity: MAX\nSecurity: LVL 0");

    w.player.unlockedFoodWorkers = std::vector<int>{0};
    w.Frame();  // still shown: written once per showing
    EXPECT_NE(helpers->text.find("Food deliverers: 0"), std::string::npos);
    root->SetActive(false);
    // The system is driven by frames, so it needs one with the root hidden; otherwise the next one
    // would not count as a new showing.
    w.Frame();
    root->SetActive(true);
    w.Frame();
    EXPECT_NE(helpers->text.find("Food deliverers: 1"), std::string::npos);
}

}  // namespace
