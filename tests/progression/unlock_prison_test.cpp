// Cell purchase: the sale markers' chain, the purchase's effects on the
// cell's record, its design event, and the restore of zones and cells.
#include <gtest/gtest.h>

#include "intake/signals.h"
#include "prison/prisoner_system.h"
#include "progression/restore_progress.h"
#include "progression/unlock_prison_system.h"
#include "progression/unlock_zones_system.h"
#include "progression_world.h"
#include "security/signals.h"
#include "workers/nav_mesh_system.h"
#include "workers/signals.h"

using namespace progression_test;

namespace {

// Drives cell purchases over seven cells chained by their sale markers. Buy goes through the
// marker, the dwell and the button, and so covers price and balance; calling UnlockPrison right
// after Enter skips the window and checks the effects alone. Either way the marker has to be
// entered first, because UnlockPrison takes no argument and works on the cell the avatar stands
// at. Results are read from the player's record through Data, from the scene objects and from the
// counted signals.
struct PrisonTest : ::testing::Test {
    ProgressionWorld w;
    Window win = w.MakeWindow<BuyPrisonCellWindowComponent>("CellWindow");
    BuyPrisonCellWindowComponent* window = win.object->GetComponent<BuyPrisonCellWindowComponent>();
    MoneySystem* money = w.AddSystem<MoneySystem>();
    UnlockZonesSystem* zones = w.AddSystem<UnlockZonesSystem>();
    UnlockPrisonSystem* cells = w.AddSystem<UnlockPrisonSystem>();
    PrisonerSystem* roster = w.Kept<PrisonerSystem>();  // keeps the bought cells
    std::vector<Cell> cell;

    void SetUp() override {
        // Cells 0..6; cell 3 is a single cell.
        for (int i = 0; i < 7; ++i)
            cell.push_back(w.MakeCell(i, i == 3, {EPrisonInventory::bed_1, EPrisonInventory::single},
                                      -17.5f + 5 * i, i == 0));
        // Links 0 to 1, 1 to 2 and so on up to 5 to 6. Cell 6 gets no next marker and is the end
        // of the chain.
        for (int i = 0; i + 1 < 7; ++i) cell[i].sale->nextPrisonUnlock = cell[i + 1].sale;
        // Markers 2 to 6 and then marker 0 are hidden, so marker 1 is the single one on offer when
        // a test starts.
        for (int i = 2; i < 7; ++i) cell[i].sale->gameObject().SetActive(false);
        cell[0].sale->gameObject().SetActive(false);
        cells->buyWindow = window;
        w.Init();
        w.Frame();
    }
    // Enters the marker, stands there for the second after which the window opens, and presses
    // buy. It doesn't leave the marker, so a test that goes on to another cell calls Exit first.
    // It doesn't check the outcome either: with too little money the cell simply stays locked.
    void Buy(int i) {
        w.Enter(&cell[i].sale->gameObject());
        w.Run(1.0f);
        win.buy->Click();
    }
    // The saves are keyed by cell index. Indexing a map adds a missing entry, so a check that an
    // entry is absent has to use count instead.
    PrisonData& Data(int i) { return (*w.player.unlockedPrisonSaves)[i]; }
};

TEST_F(PrisonTest, BuyingTheCellWithIndexOneOpensItAndMakesTheNextMarkerAvailable) {
    cell[1].sale->SetCost(200.0f);
    w.player.money = 250.0f;
    SignalCounter<BuildNavMeshSignal> nav;
    SignalCounter<UpdateSecuritySignal> security;
    Buy(1);
    EXPECT_EQ(w.player.money, 50.0f);
    EXPECT_TRUE(Data(1).prisonUnlocked);
    EXPECT_EQ(Data(1).prisonUpgrades.size(), 1u);
    EXPECT_TRUE(cell[1].prison->gameObject().activeSelf());
    EXPECT_FALSE(cell[1].sale->gameObject().activeSelf());
    EXPECT_TRUE(cell[2].sale->gameObject().activeSelf());
    EXPECT_TRUE(cell[2].sale->trigger->enabled);
    EXPECT_TRUE(cell[2].sale->unlockZone->activeSelf());
    EXPECT_EQ(w.EventNames(), std::vector<std::string>{"buy_cell_2"});
    EXPECT_EQ(w.HapticCount(), 1u);
    EXPECT_EQ(nav.count, 1);
    EXPECT_EQ(security.count, 1);
    EXPECT_FALSE(window->show);
    EXPECT_EQ(cells->currentUnlockPrison(), nullptr);
    ASSERT_EQ(roster->allPrisons.size(), 2u);
    EXPECT_EQ(roster->allPrisons[1].Get(), cell[1].prison);
}

// A cell may wait for the prison to grow: bought, the one before hands its
// marker on, but it shows only once enough prisoners have come in (checked as
// each call brings prisoners), with the haptic then and not before.
TEST_F(PrisonTest, TheNextCellWaitsForItsPrisonerCount) {
    cell[2].sale->offerFromPrisoner = 10;
    cell[1].sale->SetCost(200.0f);
    w.player.money = 250.0f;
    // One short of the ten that cell 2 asks for. The check goes by this count in the player's
    // record and not by the length of the list the signal carries: a list of one is enough below,
    // once the count is ten.
    w.player.prisonerCount = 9;
    Buy(1);
    EXPECT_TRUE(Data(1).prisonUnlocked);
    EXPECT_FALSE(cell[2].sale->gameObject().activeSelf());
    EXPECT_TRUE(cell[2].sale->waiting);
    EXPECT_EQ(w.HapticCount(), 0u);
    auto& called = engine::Signals::Get<CreatePrisonerSignal>();
    called.Dispatch({});
    EXPECT_FALSE(cell[2].sale->gameObject().activeSelf()) << "nine prisoners are not enough";
    w.player.prisonerCount = 10;
    called.Dispatch({1});
    EXPECT_TRUE(cell[2].sale->gameObject().activeSelf());
    EXPECT_TRUE(cell[2].sale->trigger->enabled);
    EXPECT_FALSE(cell[2].sale->waiting);
    EXPECT_EQ(w.HapticCount(), 1u);
    // Shown once: later calls change nothing, and the cell after stays hidden.
    w.player.prisonerCount = 40;
    // Even forty prisoners can't bring up cell 3, whose turn comes when cell 2 is bought. Cell 2
    // is no longer waiting, so there is no second haptic.
    called.Dispatch({1});
    EXPECT_EQ(w.HapticCount(), 1u);
    EXPECT_FALSE(cell[3].sale->gameObject().activeSelf());
}

TEST_F(PrisonTest, EventNamesCountCellsFromOne) {
    for (int i : {1, 5}) {
        w.analytics.events.clear();
        // Marker 5 is still hidden by SetUp. Entering it directly skips the chain and shows that
        // the name follows the index, not the number of purchases: 1 gives buy_cell_2 and 5 gives
        // buy_cell_6.
        w.Enter(&cell[i].sale->gameObject());
        cells->UnlockPrison();
        w.Exit(kPrisonTag);
        EXPECT_EQ(w.EventNames(), std::vector<std::string>{"buy_cell_" + std::to_string(i + 1)});
    }
}

// Cell 2 is ordinary and cell 3 is the single one from SetUp. The first is saved with bed_1 alone,
// the second with its own piece followed by a bed_1 model under the same item type. Vectors
// compare element by element, so the order of the two records matters as well.
TEST_F(PrisonTest, ASingleCellGetsExactlyOneExtraFurnitureRecord) {
    for (int i : {2, 3}) {
        w.Enter(&cell[i].sale->gameObject());
        cells->UnlockPrison();
        w.Exit(kPrisonTag);
    }
    EXPECT_EQ(Data(2).prisonUpgrades,
              std::vector<PrisonUpgrade>{PrisonUpgrade(EPrisonInventory::bed_1, EPrisonUpgradeType::bed_1)});
    // The parentheses around the expected vector are needed: a comma between braces would split
    // the macro's arguments, while one inside parentheses doesn't.
    EXPECT_EQ(
        Data(3).prisonUpgrades,
        (std::vector<PrisonUpgrade>{PrisonUpgrade(EPrisonInventory::single, EPrisonUpgradeType::single),
                                    PrisonUpgrade(EPrisonInventory::single, EPrisonUpgradeType::bed_1)}));
}

// Cell 6 has no nextPrisonUnlock, so the purchase must cope with a null link. The haptic goes with
// showing the next marker; here it stays at zero while the cell itself is still saved as unlocked.
TEST_F(PrisonTest, TheLastCellGivesNoHapticAndNoMarker) {
    w.Enter(&cell[6].sale->gameObject());
    cells->UnlockPrison();
    EXPECT_EQ(w.HapticCount(), 0u);
    EXPECT_TRUE(Data(6).prisonUnlocked);
}

TEST_F(PrisonTest, TheTutorialAdvancesOnceAndOnlyInItsState) {
    struct Case {
        ETutorState state;
        int advances;
    } cases[] = {{ETutorState::unlockSecondPrisonCell, 1}, {ETutorState::waitingPrisonerN_15, 0}};
    // Runs on across the cases so that each buys a cell still for sale: the first buys cell 1,
    // which puts marker 2 on offer for the second.
    int i = 1;
    for (const Case& c : cases) {
        SignalCounter<TutorSignal> tutor;
        w.player.tutorState = c.state;
        w.player.money = 1000.0f;
        Buy(i++);
        w.Exit(kPrisonTag);
        EXPECT_EQ(tutor.count, c.advances);
    }
}

TEST_F(PrisonTest, TooLittleMoneyAndRaidsBuyNothing) {
    cell[1].sale->SetCost(301.0f);
    Buy(1);
    EXPECT_FALSE(Data(1).prisonUnlocked);
    EXPECT_TRUE(window->show);
    EXPECT_TRUE(win.noMoney->activeSelf());
    EXPECT_EQ(win.price->text, "301");
    w.Exit(kPrisonTag);
    EXPECT_FALSE(window->show);

    w.raid.Set(true);
    w.Enter(&cell[1].sale->gameObject());
    EXPECT_EQ(cells->currentUnlockPrison(), nullptr);
}

TEST_F(PrisonTest, ACellWithoutASavedEntryChargesNothing) {
    // A record missing the cell's entry (damaged, or from a smaller prison):
    // the sale takes no money and reports the fault instead of unlocking nothing.
    cell[1].sale->SetCost(250.0f);
    w.player.money = 1000.0f;
    w.player.unlockedPrisonSaves->erase(1);
    std::vector<std::string> errors;
    auto sub = w.world->log.Subscribe([&](std::string_view m, engine::LogType t) {
        if (t == engine::LogType::Error) errors.emplace_back(m);
    });
    Buy(1);
    // Pressed again on the same marker: repeating a refused sale must take nothing either, so the
    // balance stays at 1000.
    Buy(1);
    EXPECT_EQ(w.player.money, 1000.0f);
    EXPECT_FALSE(w.player.unlockedPrisonSaves->count(1));
    EXPECT_FALSE(cell[1].prison->gameObject().activeSelf());
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("no saved cell entry"), std::string::npos) << errors[0];
}

TEST_F(PrisonTest, ACellsFreeZoneOpensOnce) {
    Zone shower = w.MakeZone("ShowerZone", 0.0f, 1);
    // Both cells name the same zone. The first purchase opens it and saves id 1; the second must
    // notice the saved id, or the list would read {1, 1}.
    cell[1].sale->unlockFreeZone = shower.zone;
    cell[2].sale->unlockFreeZone = shower.zone;
    for (int i : {1, 2}) {
        w.Enter(&cell[i].sale->gameObject());
        cells->UnlockPrison();
        w.Exit(kPrisonTag);
    }
    EXPECT_EQ(*w.player.unlockedZones, std::vector<int>{1});
    EXPECT_TRUE(shower.room->activeSelf());
}

TEST(RestoreTest, BoughtZonesAndCellsComeBackInTheirBoughtForm) {
    ProgressionWorld w;
    w.config.prisonUpgrades = {{100.0f, {}}, {250.0f, {}}, {900.0f, {}}};
    // Both zones start with the same id 7, so the ids 0 and 1 expected later have to come from
    // their places in the list given to RestoreZones.
    Zone laundry = w.MakeZone("LaundryZone", 150.0f, 7);
    Zone shower = w.MakeZone("ShowerZone", 150.0f, 7);
    std::vector<Cell> cell;
    cell.reserve(3);
    for (int i = 0; i < 3; ++i)
        cell.push_back(w.MakeCell(i, false,
                                  {EPrisonInventory::bed_1, EPrisonInventory::bed_2, EPrisonInventory::tv},
                                  5.0f * i, false));
    for (int i = 0; i < 2; ++i) cell[i].sale->nextPrisonUnlock = cell[i + 1].sale;
    for (auto& c : cell) c.sale->gameObject().SetActive(false);
    w.player.unlockedZones = std::vector<int>{1, 9};
    PrisonData& d0 = (*w.player.unlockedPrisonSaves)[0];
    d0.prisonUnlocked = true;
    d0.prisonerCount = 2;
    d0.freeBedCount = 0;
    d0.prisonUpgrades.push_back(PrisonUpgrade(EPrisonInventory::tv, EPrisonUpgradeType::tv_2));
    d0.brokenItems.push_back(PrisonUpgrade(EPrisonInventory::bed_1, EPrisonUpgradeType::bed_1));
    // In this state saved prisoners aren't brought back, so their places must be freed:
    // prisonerCount goes from 2 to 0, freeBedCount from 0 to 2, and the creation callback isn't
    // called.
    w.player.tutorState = ETutorState::waitingPrisonerN_8;

    std::vector<engine::Ref<engine::GameObject>> zoneList{&laundry.zone->gameObject(),
                                                          &shower.zone->gameObject()};
    EXPECT_EQ(RestoreZones(zoneList, w.player), 1) << "id 9 names no zone";
    EXPECT_EQ(laundry.zone->saveID, 0);
    EXPECT_EQ(shower.zone->saveID, 1);
    EXPECT_TRUE(shower.room->activeSelf());
    EXPECT_FALSE(shower.fence->activeSelf());
    EXPECT_FALSE(laundry.room->activeSelf());

    std::vector<engine::Ref<engine::GameObject>> cellList;
    cellList.reserve(cell.size());
    for (auto& c : cell) cellList.emplace_back(&c.sale->gameObject());
    int saves = 0, created = 0;
    RestorePrisonCells(
        cellList, w.player, w.config, [&](PrisonComponent&) { ++created; }, [&] { ++saves; });
    EXPECT_TRUE(cell[0].prison->gameObject().activeSelf());
    // Cell 0 is bought, so its link puts cell 1 on offer. Cell 2 stays hidden because cell 1 isn't
    // bought, yet it still gets its price and id.
    EXPECT_TRUE(cell[1].sale->gameObject().activeSelf());
    EXPECT_TRUE(cell[1].sale->trigger->enabled);
    EXPECT_FALSE(cell[2].sale->gameObject().activeSelf());
    EXPECT_EQ(cell[2].sale->cost, 900.0f);
    EXPECT_EQ(cell[2].prison->saveID, 2);
    // During the tutorial the two prisoners are not brought back.
    EXPECT_EQ(d0.prisonerCount, 0);
    EXPECT_EQ(d0.freeBedCount, 2);
    EXPECT_EQ(created, 0);
    EXPECT_GE(saves, 1);
    PrisonItemComponent* tv = cell[0].Item(EPrisonInventory::tv);
    EXPECT_TRUE(tv->gameObject().activeSelf());
    EXPECT_EQ(tv->itemData.modelType, EPrisonUpgradeType::tv_2);
    EXPECT_TRUE(cell[0].Item(EPrisonInventory::bed_1)->destroyed);
    EXPECT_FALSE(cell[0].Item(EPrisonInventory::bed_2)->gameObject().activeSelf());
}

// A restart finds the next cell of the chain where play left it: on offer if
// the prisoners are enough, else waiting for them; a bought cell's marker
// never comes back.
TEST(RestoreTest, TheNextCellIsOfferedOrWaitsByThePrisonerCount) {
    struct Case {
        const char* name;
        int prisoners;
        bool shown;
    };
    for (const Case& c : {Case{"short of the count", 19, false}, Case{"at the count", 20, true}}) {
        SCOPED_TRACE(c.name);
        ProgressionWorld w;
        // The third value of the last entry is the prisoner count cell 2 waits for, which the
        // restore copies to offerFromPrisoner. With 19 prisoners the marker stays hidden and
        // waiting; with 20 it is shown.
        w.config.prisonUpgrades = {{0.0f, {}}, {250.0f, {}}, {900.0f, {}, 20}};
        std::vector<Cell> cell;
        cell.reserve(3);
        for (int i = 0; i < 3; ++i)
            cell.push_back(w.MakeCell(i, false, {EPrisonInventory::bed_1}, 5.0f * i, false));
        for (int i = 0; i < 2; ++i) cell[i].sale->nextPrisonUnlock = cell[i + 1].sale;
        for (auto& x : cell) x.sale->gameObject().SetActive(false);
        for (int i = 0; i < 2; ++i) (*w.player.unlockedPrisonSaves)[i].prisonUnlocked = true;
        w.player.prisonerCount = c.prisoners;
        std::vector<engine::Ref<engine::GameObject>> cellList;
        cellList.reserve(cell.size());
        for (auto& x : cell) cellList.emplace_back(&x.sale->gameObject());
        RestorePrisonCells(cellList, w.player, w.config, {}, {});
        EXPECT_FALSE(cell[1].sale->gameObject().activeSelf()) << "bought";
        EXPECT_EQ(cell[2].sale->gameObject().activeSelf(), c.shown);
        EXPECT_EQ(cell[2].sale->waiting, !c.shown);
        EXPECT_EQ(cell[2].sale->offerFromPrisoner, 20);
    }
}

}  // namespace

namespace {
// Buys a cell in a world with no purchase window and no next marker. The single piece is the place
// to sleep and must show at once, while the tv isn't part of the purchase and stays hidden.
TEST(SingleCellTest, ABoughtSingleCellShowsItsSleepingPlaceAtOnce) {
    ProgressionWorld w;
    Cell single = w.MakeCell(1, true, {EPrisonInventory::single, EPrisonInventory::tv});
    auto* cells = w.AddSystem<UnlockPrisonSystem>();
    w.Init();
    w.Enter(&single.sale->gameObject());
    cells->UnlockPrison();
    EXPECT_TRUE(single.prison->gameObject().activeSelf());
    EXPECT_TRUE(single.Item(EPrisonInventory::single)->gameObject().activeSelf());
    EXPECT_FALSE(single.Item(EPrisonInventory::tv)->gameObject().activeSelf());
}
}  // namespace

TEST_F(PrisonTest, ACellBoughtAfterTheUpgradeStepCanBeFurnishedAtOnce) {
    struct Case {
        ETutorState state;
        bool zoneShown;
    } cases[] = {{ETutorState::waitingPrisonerN_15, false}, {ETutorState::prisonUpgrade, true}};
    int i = 1;
    for (const Case& c : cases) {
        // Each case gives its own cell a hidden upgrade zone, so a zone found active afterwards
        // was shown by the purchase. That happens in the prisonUpgrade state and not in
        // waitingPrisonerN_15.
        engine::GameObject* zone = w.world->CreateObject("Upgrade", &cell[i].prison->gameObject());
        zone->SetActive(false);
        cell[i].prison->unlockZone = zone;
        w.player.tutorState = c.state;
        w.Enter(&cell[i].sale->gameObject());
        cells->UnlockPrison();
        w.Exit(kPrisonTag);
        EXPECT_EQ(zone->activeSelf(), c.zoneShown) << engine::EnumToString(c.state);
        ++i;
    }
}
