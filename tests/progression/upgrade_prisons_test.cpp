// Cell upgrades: the chain and its variants in the window, the effects of a
// purchase on the cell's record, its showcase and the camera's return, the
// end of the chain, the tutorial's upgrade step and the upgrade zones.
#include <gtest/gtest.h>

#include "prison/prisoner_system.h"
#include "progression/prison_upgrade_component.h"
#include "progression/upgrade_prisons_system.h"
#include "progression_world.h"
#include "security/signals.h"
#include "ui/windows_text.h"

using namespace progression_test;

namespace {

// Build gives this tag to both the listener and the cell's zone. They have to match, or entering
// the zone wouldn't be taken as a visit to an upgrade zone.
constexpr const char* kUpgradeTag = "UpgradePrison";
// The showcase: camera to the cell (0.4 s), a hold of 1 s, camera back (0.3 s).
constexpr float kShowcaseTime = 1.7f;

// The widgets of one offer in the window, kept at hand so tests can press the button and read the
// texts. Build creates them in the world and fills the pointers; they are null before that.
struct Variant {
    PrisonUpgradeComponent* component = nullptr;
    engine::ButtonWidget* button = nullptr;
    engine::GameObject* noMoney = nullptr;
    engine::ImageWidget* picture = nullptr;
    engine::TextWidget* cost = nullptr;
    engine::TextWidget* bonus = nullptr;
};

// A world with one bought cell and an upgrade window of three offers. It is a plain struct, so a
// test with several cases can make a fresh one for each, while UpgradeTest mixes it into a
// fixture. Build has to run first, since cell and zone are empty until then; Open then brings up
// the window, and a click on one of the variants buys.
struct UpgradeWorld {
    ProgressionWorld w;
    Window win = w.MakeWindow<UpgradePrisonWindowComponent>("UpgradePrisonWindow");
    UpgradePrisonWindowComponent* window = win.object->GetComponent<UpgradePrisonWindowComponent>();
    MoneySystem* money = w.AddSystem<MoneySystem>();
    UpgradePrisonsSystem* upgrades = w.AddSystem<UpgradePrisonsSystem>();
    std::vector<Variant> variants;
    Cell cell;
    engine::GameObject* zone = nullptr;

    // One cell (save id `index`) with every furniture kind holding all its
    // models, its upgrade zone as a child and a camera point.
    void Build(const std::vector<EPrisonInventory>& chain, bool single = false, int index = 0) {
        w.listener->upgradePrisonTag = kUpgradeTag;
        for (int i = 0; i < 3; ++i) {
            Variant v;
            engine::GameObject* o = w.world->CreateObject("Buy" + std::to_string(i), win.object);
            v.button = o->AddComponent<engine::ButtonWidget>();
            v.noMoney = w.world->CreateObject("NoMoney", o);
            v.picture = w.world->CreateObject("Picture", o)->AddComponent<engine::ImageWidget>();
            v.cost = w.world->CreateObject("Price", o)->AddComponent<engine::TextWidget>();
            v.bonus = w.world->CreateObject("Bonus", o)->AddComponent<engine::TextWidget>();
            v.component = o->AddComponent<PrisonUpgradeComponent>();
            v.component->upgradeButton = v.button;
            v.component->noMoneyButton = v.noMoney;
            v.component->upgradeImage = v.picture;
            v.component->costText = v.cost;
            v.component->modificatorText = v.bonus;
            // Added in the same order as to variants, so variants[i] is the offer the system fills
            // with the i-th model of the current piece.
            upgrades->upgrades.emplace_back(v.component);
            variants.push_back(v);
        }
        upgrades->upgradeWindow = window;

        const std::vector<EPrisonInventory> kinds = {
            single ? EPrisonInventory::single : EPrisonInventory::bed_1, EPrisonInventory::bed_2,
            EPrisonInventory::tv, EPrisonInventory::toilet, EPrisonInventory::shelf};
        cell = w.MakeCell(index, single, kinds, 0.0f, true);
        for (PrisonItemComponent* item : cell.items) {
            if (item->itemData.itemType == EPrisonInventory::single) continue;
            // Three models per piece, each its own object.
            item->itemData.upgradeModels.clear();
            // The three models of a piece are consecutive enumerators, so adding m to the first
            // one names them: for the tv, tv_1, tv_2 and tv_3. An enumerator put between them
            // would break this.
            const int first = static_cast<int>(FirstVariant(item->itemData.itemType));
            for (int m = 0; m < 3; ++m) {
                engine::GameObject* n =
                    w.world->CreateObject("Model" + std::to_string(m), &item->gameObject());
                engine::GameObject* b =
                    w.world->CreateObject("Broken" + std::to_string(m), &item->gameObject());
                n->SetActive(false);
                b->SetActive(false);
                item->itemData.upgradeModels.push_back({static_cast<EPrisonUpgradeType>(first + m), n, b});
            }
            item->gameObject().AddComponent<engine::ParticleBurst>();
        }
        zone = w.world->CreateObject("Cell0Upgrade", &cell.prison->gameObject());
        zone->tag = kUpgradeTag;
        cell.prison->unlockZone = zone;
        cell.prison->triggerImage = w.world->CreateObject("Fill", zone)->AddComponent<engine::ImageWidget>();
        cell.prison->upgradeCameraPoint = w.world->CreateObject("CameraPoint", &cell.prison->gameObject());
        cell.prison->upgradeCameraPoint->transform.SetLocalPosition({0.0f, 0.0f, 1.0f});
        engine::GameObject* label = w.world->CreateObject("Count", &cell.prison->gameObject());
        cell.prison->countText = label->AddComponent<engine::TextWidget>();
        w.Kept<PrisonerSystem>()->allPrisons = {cell.prison};

        w.config.prisonUpgradeChains = chain;
        PrisonUpgradeData prices;
        // Gives each model its own price and bonus, so a mixed-up variant shows in the numbers.
        // The model with value 3 costs 130 and gives 8. Price repeats this formula for the tests,
        // so both must be changed together.
        for (int m = 0; m <= static_cast<int>(EPrisonUpgradeType::shelf_3); ++m)
            prices.prisonUpgrades.push_back(
                {static_cast<EPrisonUpgradeType>(m), 100.0f + 10.0f * m, 5.0f + m});
        // Prices are looked up by cell index, so the list needs index + 1 entries: a cell with
        // index 2 gets three equal ones.
        w.config.prisonUpgrades.assign(static_cast<size_t>(index) + 1, prices);
        w.config.upgradeSprites = {{EPrisonUpgradeType::tv_2, "upgrade/tv_2"}};
        w.player.tutorState = ETutorState::waitingPrisonerN_35;
        w.player.money = 1000.0f;
        w.Init();
        w.Frame();
    }

    // Looks the record up by the saveID of the built cell, so it can't be called before Build has
    // set cell.prison.
    PrisonData& Data() { return (*w.player.unlockedPrisonSaves)[cell.prison->saveID]; }
    void Open() {
        w.Enter(zone);
        w.Run(1.0f);
    }
    static float Price(EPrisonUpgradeType m) { return 100.0f + 10.0f * static_cast<float>(m); }
};

struct UpgradeTest : ::testing::Test, UpgradeWorld {};

TEST_F(UpgradeTest, ASingleCellSkipsTheChainsBedsAndSavesItsPlacePastThem) {
    Build({EPrisonInventory::tv, EPrisonInventory::bed_2, EPrisonInventory::shelf}, true, 2);
    Open();
    ASSERT_TRUE(window->show);
    // The three tv variants, their prices, bonuses and pictures.
    const EPrisonUpgradeType tvs[] = {EPrisonUpgradeType::tv_1, EPrisonUpgradeType::tv_2,
                                      EPrisonUpgradeType::tv_3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(variants[i].component->upgradeData, PrisonUpgrade(EPrisonInventory::tv, tvs[i]));
        EXPECT_EQ(variants[i].cost->text, PriceText(Price(tvs[i])));
        EXPECT_EQ(variants[i].bonus->text, "+" + PriceText(5.0f + static_cast<float>(tvs[i])));
        EXPECT_FALSE(variants[i].noMoney->activeSelf());
    }
    EXPECT_EQ(variants[1].picture->sprite, "upgrade/tv_2");

    // Buying the tv at chain position 0 would lead to position 1, but that is bed_2, which a
    // single cell doesn't take. The saved position therefore moves on to 2, the shelf, and the bed
    // count stays at 1.
    variants[1].button->Click();
    // The next offer skips bed_2, and the record keeps that.
    EXPECT_EQ(Data().currentUpgrade, 2);
    EXPECT_EQ(variants[0].component->upgradeData,
              PrisonUpgrade(EPrisonInventory::shelf, EPrisonUpgradeType::shelf_1));
    EXPECT_EQ(Data().prisonUpgrades.back(), PrisonUpgrade(EPrisonInventory::tv, EPrisonUpgradeType::tv_2));
    EXPECT_EQ(Data().unlockedBedCount, 1);
    EXPECT_EQ(w.player.money, 1000.0f - Price(EPrisonUpgradeType::tv_2));
    EXPECT_EQ(w.EventNames(), std::vector<std::string>{"upgrade_cell3_tv_2"});

    // A single cell whose rest is beds only is complete after its last other piece.
    w.Run(kShowcaseTime + 0.1f);
    ASSERT_TRUE(window->show);
    variants[2].button->Click();
    EXPECT_TRUE(Data().maximumUpgrades);
    EXPECT_EQ(w.EventNames().back(), "upgrade_cell3_shelf_3");
}

TEST(UpgradeCases, ABedAddsRoomForOneMorePrisonerAndAnyOtherPieceDoesNot) {
    struct Case {
        EPrisonInventory piece;
        int beds;
        int securityUpdates;
    } cases[] = {{EPrisonInventory::bed_2, 2, 1}, {EPrisonInventory::toilet, 1, 0}};
    for (const Case& c : cases) {
        UpgradeWorld t;
        t.Build({c.piece, EPrisonInventory::shelf});
        // Created after Build, so updates sent during Init aren't counted and the number belongs
        // to the purchase.
        SignalCounter<UpdateSecuritySignal> security;
        t.Open();
        t.variants[2].button->Click();
        EXPECT_EQ(t.Data().unlockedBedCount, c.beds) << engine::EnumToString(c.piece);
        EXPECT_EQ(t.Data().freeBedCount, c.beds);
        EXPECT_EQ(security.count, c.securityUpdates);
        // The text is refreshed when the number of beds changes: no prisoners and two beds give
        // 0/2. A toilet leaves it as empty as it was. The shelf at the end of the chain keeps
        // either purchase from completing the cell.
        EXPECT_EQ(t.cell.prison->countText->text, c.beds == 2 ? "0/2" : "");
    }
}

TEST_F(UpgradeTest, TheShowcaseInstallsTheBoughtModelAndGivesTheCameraBack) {
    Build({EPrisonInventory::toilet, EPrisonInventory::shelf});
    Open();
    variants[1].button->Click();
    PrisonItemComponent* toilet = cell.Item(EPrisonInventory::toilet);
    EXPECT_FALSE(window->show);
    EXPECT_TRUE(window->showUpgrade);
    EXPECT_FALSE(w.joystick->IsActive());
    EXPECT_EQ(w.cameraTarget->parent(), nullptr);
    // Just past the 0.4 s the camera needs to reach the cell. The model changes on arrival, so the
    // player sees it happen.
    w.Run(0.45f);
    // The camera is at the cell: the piece shows with its new model only.
    EXPECT_TRUE(toilet->itemData.upgradeModels[1].normalObject->activeSelf());
    EXPECT_FALSE(toilet->itemData.upgradeModels[0].normalObject->activeSelf());
    EXPECT_EQ(toilet->itemData.modelType, EPrisonUpgradeType::wc_2);
    EXPECT_GE(toilet->gameObject().GetComponent<engine::ParticleBurst>()->startedAt, 0.0);
    EXPECT_EQ(w.HapticCount(), 1u);
    w.Run(kShowcaseTime);
    EXPECT_EQ(w.cameraTarget->parent(), w.avatarObject);
    EXPECT_TRUE(w.joystick->IsActive());
    // Past the tutorial's upgrade step the window comes back with the next piece.
    EXPECT_TRUE(window->show);
    EXPECT_FALSE(window->showUpgrade);
    EXPECT_EQ(variants[0].component->upgradeData.itemType, EPrisonInventory::shelf);
}

// A raid that begins while the showcase runs keeps the window away when the
// camera comes back, and taps buy nothing while it lasts; once it is over the
// avatar still standing in the zone gets the window again.
TEST_F(UpgradeTest, ARaidKeepsTheWindowAwayAndBuysNothingUntilItEnds) {
    Build({EPrisonInventory::toilet, EPrisonInventory::shelf});
    // Enough for any variant, so that the refused click below is due to the raid and not to the
    // price.
    w.player.money = 100000.0f;
    Open();
    variants[1].button->Click();
    w.raid.Set(true);
    window->HideWindow();  // what the raid's HideAllWindows does
    w.Run(kShowcaseTime + 0.5f);
    EXPECT_EQ(w.cameraTarget->parent(), w.avatarObject);
    EXPECT_FALSE(window->show) << "no window comes back during a raid";
    const size_t bought = Data().prisonUpgrades.size();
    const float money = w.player.money;
    // The window is hidden, but the button still passes the click on, so the purchase itself has
    // to check for a raid. The piece count and the money are compared with their values from
    // before the click.
    variants[0].button->Click();
    EXPECT_EQ(Data().prisonUpgrades.size(), bought);
    EXPECT_EQ(w.player.money, money);
    w.Run(3.0f);
    EXPECT_FALSE(window->show);
    w.raid.Set(false);
    // There is no new Enter here: the system has to remember the visit through the raid and show
    // the window by itself within a few frames.
    w.Run(0.1f);
    EXPECT_TRUE(window->show) << "the raid is over and the avatar still stands in the zone";
}

TEST_F(UpgradeTest, TheLastPurchaseHidesTheZoneAndForgetsTheCellASecondLater) {
    Build({EPrisonInventory::tv});
    Open();
    variants[0].button->Click();
    EXPECT_TRUE(Data().maximumUpgrades);
    EXPECT_FALSE(zone->activeSelf());
    // The zone goes at once, but the cell stays current for a second: it is still held at 0.98 s
    // and dropped by 1.02 s. The showcase lasts longer than that, so its end must not count on
    // currentPrison being set, and no window may follow it.
    EXPECT_EQ(upgrades->currentPrison(), cell.prison);
    w.Run(0.98f);
    EXPECT_EQ(upgrades->currentPrison(), cell.prison);
    w.Run(0.04f);
    EXPECT_EQ(upgrades->currentPrison(), nullptr);
    w.Run(kShowcaseTime);
    EXPECT_FALSE(window->show);
    EXPECT_FALSE(window->showUpgrade);
    // A maxed cell's zone does not come back with the others.
    zone->SetActive(false);
    upgrades->ShowUpgradeZones();
    EXPECT_FALSE(zone->activeSelf());
}

TEST(UpgradeCases, TheTutorialAdvancesOnlyOnceTheCameraIsBack) {
    struct Case {
        ETutorState state;
        int advances;
        bool windowAgain;
    } cases[] = {{ETutorState::prisonUpgrade, 1, false}, {ETutorState::waitingPrisonerN_35, 0, true}};
    for (const Case& c : cases) {
        UpgradeWorld t;
        t.Build({EPrisonInventory::tv, EPrisonInventory::shelf});
        // Set after Build, which puts the player in waitingPrisonerN_35 itself and would overwrite
        // an earlier value.
        t.w.player.tutorState = c.state;
        SignalCounter<TutorSignal> tutor;
        t.Open();
        t.variants[0].button->Click();
        // At 1.5 s the camera is still on its way back from the 1.7 s showcase, so no signal may
        // have come yet; 0.3 s later it is over. In the prisonUpgrade state the tutorial then
        // advances, the cell is forgotten and the window stays closed.
        t.w.Run(1.5f);
        EXPECT_EQ(tutor.count, 0);
        t.w.Run(0.3f);
        EXPECT_EQ(tutor.count, c.advances) << engine::EnumToString(c.state);
        EXPECT_EQ(t.window->show, c.windowAgain);
        EXPECT_EQ(t.upgrades->currentPrison() != nullptr, c.windowAgain);
    }
}

// Pushed out of the zone while the camera is away: no window comes back, but
// the next visit opens it, and the tutorial's upgrade step still completes.
TEST(UpgradeCases, LeavingTheZoneDuringTheShowcaseKeepsTheWindowsWorking) {
    const std::pair<ETutorState, int> cases[] = {{ETutorState::prisonUpgrade, 1},
                                                 {ETutorState::waitingPrisonerN_35, 0}};
    for (auto [state, advances] : cases) {
        UpgradeWorld t;
        t.Build({EPrisonInventory::tv, EPrisonInventory::shelf});
        t.w.player.tutorState = state;
        SignalCounter<TutorSignal> tutor;
        t.Open();
        t.variants[0].button->Click();
        t.w.Run(0.5f);
        // Leaves at 0.5 s, while the camera holds at the cell. The end of the showcase must then
        // work without a current visit.
        t.w.Exit(kUpgradeTag);
        t.w.Run(kShowcaseTime);
        EXPECT_FALSE(t.window->show) << engine::EnumToString(state);
        // showUpgrade is set while a showcase runs and has to be cleared even though the avatar
        // has left. The visit after this opens the window with the shelf, so the tv bought earlier
        // counts as done.
        EXPECT_FALSE(t.window->showUpgrade) << engine::EnumToString(state);
        EXPECT_EQ(tutor.count, advances) << engine::EnumToString(state);
        t.Open();
        EXPECT_TRUE(t.window->show) << engine::EnumToString(state);
        EXPECT_EQ(t.variants[0].component->upgradeData.itemType, EPrisonInventory::shelf);
    }
}

TEST_F(UpgradeTest, TooDearVariantsTheTutorialAndRaidsBuyNothing) {
    Build({EPrisonInventory::tv});
    // Exactly the price of tv_2, which is still affordable, while tv_3 costs 10 more and shows its
    // no-money sign. Clicking it anyway leaves the record with the one piece the cell started
    // with.
    w.player.money = Price(EPrisonUpgradeType::tv_2);
    Open();
    EXPECT_FALSE(variants[1].noMoney->activeSelf());
    EXPECT_TRUE(variants[2].noMoney->activeSelf());
    variants[2].button->Click();
    EXPECT_TRUE(Data().prisonUpgrades.size() == 1u && !Data().maximumUpgrades);
    EXPECT_TRUE(w.EventNames().empty());
    w.Exit(kUpgradeTag);
    EXPECT_FALSE(window->show);

    // Takes the two obstacles one at a time: first a tutorial state that is too early, without a
    // raid, then a raid after the tutorial has ended. In both the zone is entered but no cell
    // becomes current.
    for (bool raid : {false, true}) {
        w.player.tutorState = raid ? ETutorState::tutorialEnd : ETutorState::waitingPrisonerN_15;
        w.raid.Set(raid);
        w.Enter(zone);
        EXPECT_EQ(upgrades->currentPrison(), nullptr);
    }
}

TEST_F(UpgradeTest, UpgradeZonesShowForBoughtCellsOnly) {
    Build({EPrisonInventory::tv});
    Cell locked = w.MakeCell(1, false, {EPrisonInventory::bed_1}, 5.0f, false);
    engine::GameObject* lockedZone = w.world->CreateObject("Cell1Upgrade", &locked.prison->gameObject());
    locked.prison->unlockZone = lockedZone;
    lockedZone->SetActive(false);
    // Both zones are hidden beforehand, so the one found active afterwards was shown by
    // ShowUpgradeZones. The second cell isn't bought, and its zone has to stay hidden.
    zone->SetActive(false);
    upgrades->ShowUpgradeZones();
    EXPECT_TRUE(zone->activeSelf());
    EXPECT_FALSE(lockedZone->activeSelf());
}

}  // namespace
