// Hiring helpers at their markers: the dwell and the window, paying, what
// each kind of hire does, the first admin's automatic calls, and the restore
// of hired markers at start.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/nav/nav_mesh_agent.h"
#include "intake/select_prisoner_system.h"
#include "intake/signals.h"
#include "prison/prisoner_system.h"
#include "progression/restore_progress.h"
#include "progression/unlock_helpers_systems.h"
#include "progression_world.h"
#include "ui/windows_text.h"
#include "workers/cleaner_system.h"
#include "workers/food_workers_system.h"
#include "workers/pantry_workers_system.h"

using namespace progression_test;

namespace {

// The post is where a hired worker appears. The shown object stays null for marker types that have
// no showObjects field.
struct Marker {
    engine::GameObject* root = nullptr;
    engine::GameObject* trigger = nullptr;
    engine::GameObject* post = nullptr;
    engine::GameObject* shown = nullptr;  // shown by the hire (the admin's figure)
};

// A plain struct and not a gtest fixture, so a test can build a new world for each of its cases.
// The world is declared first because the windows and systems after it are made through it.
struct HireWorld {
    ProgressionWorld w;
    Window adminWin = w.MakeWindow<UnlockAdminWindow>("AdminWindow");
    Window cleanerWin = w.MakeWindow<UnlockCleanerWindow>("CleanerWindow");
    Window foodWin = w.MakeWindow<UnlockFoodWorkerWindow>("FoodWorkerWindow");
    Window pantryWin = w.MakeWindow<UnlockPantryWorkerWindow>("PantryWorkerWindow");
    MoneySystem* money = w.AddSystem<MoneySystem>();
    PantryWorkersSystem* pantry = w.AddSystem<PantryWorkersSystem>();
    FoodWorkersSystem* food = w.AddSystem<FoodWorkersSystem>();
    CleanerSystem* cleaning = w.AddSystem<CleanerSystem>();
    UnlockAdminSystem* hireAdmin = w.AddSystem<UnlockAdminSystem>();
    UnlockCleanerSystem* hireCleaner = w.AddSystem<UnlockCleanerSystem>();
    UnlockFoodWorkersSystem* hireFood = w.AddSystem<UnlockFoodWorkersSystem>();
    UnlockPantryWorkersSystem* hirePantry = w.AddSystem<UnlockPantryWorkersSystem>();
    Marker admin, cleaner, foodMarker, pantryMarker;

    // Only wires things up; Init waits for Start. In between, a test can still add markers,
    // systems or saved data.
    HireWorld() {
        // The dwell before a window opens. The tests wait 1.1 to get just past it.
        w.config.timeToOpenWindow = 1.0f;
        w.listener->unlockAdminTag = "UnlockAdmin";
        w.listener->unlockCleanerTag = "UnlockCleaner";
        w.listener->unlockFoodDeliverTag = "UnlockFoodWorker";
        w.listener->unlockPantryWorkerTag = "UnlockPantryWorker";
        // The template itself is turned by 90 degrees, so a spawned worker who faces 0 shows that
        // this rotation was not carried over.
        pantry->pantryWorker = Template<PantryWorkerComponent>("PantryWorker", {0, 90, 0});
        food->foodWorker = Template<FoodWorkerComponent>("FoodWorker", {0, 0, 0});
        // The template has no turn of its own, so the 180 degrees expected after the hire must
        // come from startRotation.
        food->foodWorker->startRotation = {0, 180, 0};
        cleaning->cleaner = Template<CleanerComponent>("Cleaner", {0, 0, 0});
        cleaning->cleaner->startRotation = {0, 90, 0};

        admin = MakeMarker<LockAdminZone>("AdminHire0", "UnlockAdmin", 1500.0f, {14, 0, -13});
        cleaner = MakeMarker<LockCleanerZone>("CleanerHire0", "UnlockCleaner", 800.0f, {7, 0, -7});
        foodMarker = MakeMarker<LockFoodWorker>("FoodHire0", "UnlockFoodWorker", 1000.0f, {7, 0, -25});
        pantryMarker =
            MakeMarker<LockPantryWorker>("PantryHire0", "UnlockPantryWorker", 1000.0f, {13, 0, -21});
        // The worker systems hold the markers, while the hiring systems below hold the windows, so
        // both sides need wiring.
        cleaning->allCleanersZone = {cleaner.root->GetComponent<LockCleanerZone>()};
        food->allFoodWorkersZone = {foodMarker.root->GetComponent<LockFoodWorker>()};
        pantry->allPantryWorkersZone = {pantryMarker.root->GetComponent<LockPantryWorker>()};
        hireAdmin->buyWindow = adminWin.object->GetComponent<UnlockAdminWindow>();
        hireCleaner->buyWindow = cleanerWin.object->GetComponent<UnlockCleanerWindow>();
        hireFood->buyWindow = foodWin.object->GetComponent<UnlockFoodWorkerWindow>();
        hirePantry->buyWindow = pantryWin.object->GetComponent<UnlockPantryWorkerWindow>();
    }

    // The agent and the animator, which sits on a child object, are in place before the worker
    // component is added and returned.
    template <class W>
    W* Template(const std::string& name, glm::vec3 euler) {
        engine::GameObject* t = w.world->CreateTemplate(name);
        t->transform.SetEulerAngles(euler);
        t->AddComponent<engine::NavMeshAgent>();
        w.world->CreateObject("Model", t)->AddComponent<engine::Animator>();
        return t->AddComponent<W>();
    }

    // Inside this function Zone means the template parameter, one of the lock components, and not
    // the struct from progression_world.h.
    template <class Zone>
    Marker MakeMarker(const std::string& name, const char* tag, float cost, glm::vec3 at) {
        Marker m;
        m.root = w.world->CreateObject(name);
        m.root->transform.SetPosition(at);
        m.trigger = w.world->CreateObject("Trigger", m.root);
        m.trigger->tag = tag;
        auto* box = m.trigger->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        m.post = w.world->CreateObject("Post", m.root);
        // Set apart from the root, so a worker spawned at the marker's centre instead of at the
        // post would fail the position check.
        m.post->transform.SetLocalPosition({0, 0, 1});
        engine::GameObject* fx = w.world->CreateObject("UnlockFX", m.root);
        fx->SetActive(false);
        auto* zone = m.root->AddComponent<Zone>();
        zone->cost = cost;
        zone->boxCollider = box;
        zone->unlockFX = fx->AddComponent<engine::ParticleBurst>();
        // The lock components do not all have the same fields. Each if constexpr drops its branch
        // where the field is absent, which lets one builder serve the four kinds. A type with
        // showObjects must have hideObjects too, as one test covers both.
        if constexpr (requires { zone->workerPos; }) zone->workerPos = m.post;
        if constexpr (requires { zone->cleanerPos; }) zone->cleanerPos = m.post;
        if constexpr (requires { zone->showObjects; }) {
            m.shown = w.world->CreateObject("Admin", m.root);
            // Hidden at first, so finding it active later proves that the hire showed it.
            m.shown->SetActive(false);
            zone->showObjects = {engine::Ref<engine::GameObject>(m.shown)};
            zone->hideObjects = {engine::Ref<engine::GameObject>(m.trigger)};
        }
        return m;
    }

    // Call it once, after all the wiring: the balance is in the record before Init runs, and one
    // frame follows.
    void Start(float balance) {
        w.player.money = balance;
        w.Init();
        w.Frame();
    }
    // Stands on the marker until its window is up, then presses buy.
    void Hire(Marker& m, Window& win) {
        w.Enter(m.trigger);
        // Slightly longer than the dwell of 1.0, so the window is up when buy is pressed. The
        // marker is not left afterwards, and the caller has to check that the hire went through.
        w.Run(1.1f);
        win.buy->Click();
        w.Frame();
    }
    // Compares names only and looks through the whole list, so neither order nor repeats are
    // checked.
    bool Sent(const std::string& event) const {
        const auto& e = w.analytics.events;
        return std::any_of(e.begin(), e.end(), [&](const auto& x) { return x.first == event; });
    }
};

TEST(HireHelpers, MoneyEqualToThePriceHiresAndLessKeepsTheWindowOpen) {
    // The food marker costs 1000, so the two balances are the exact price and one below it.
    const struct {
        float balance;
        bool hires;
    } cases[] = {{1000.0f, true}, {999.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.balance);
        HireWorld h;
        h.Start(c.balance);
        h.w.Enter(h.foodMarker.trigger);
        h.w.Run(1.1f);
        auto* window = h.foodWin.object->GetComponent<UnlockFoodWorkerWindow>();
        ASSERT_TRUE(window->show);
        EXPECT_EQ(h.foodWin.price->text, PriceText(1000.0f));
        EXPECT_EQ(h.foodWin.noMoney->activeSelf(), !c.hires);
        h.foodWin.buy->Click();
        h.w.Frame();
        if (c.hires) {
            EXPECT_FLOAT_EQ(h.w.player.money, 0.0f);
            EXPECT_EQ(*h.w.player.unlockedFoodWorkers, std::vector<int>{0});
            ASSERT_EQ(h.food->foodWorkers.size(), 1u);
            EXPECT_FALSE(window->show);
            // A completed hire also lets go of the marker, although the avatar never left it; a
            // refused one keeps its window open.
            EXPECT_EQ(h.hireFood->currentUnlockZone(), nullptr);
        } else {
            EXPECT_FLOAT_EQ(h.w.player.money, 999.0f);
            // The list may be absent or present but empty, and either means that nobody was hired.
            EXPECT_FALSE(h.w.player.unlockedFoodWorkers && !h.w.player.unlockedFoodWorkers->empty());
            EXPECT_TRUE(h.food->foodWorkers.empty());
            EXPECT_TRUE(window->show);
        }
    }
}

TEST(HireHelpers, EachKindOfHire) {
    HireWorld h;
    // The four prices add up to 4300, so each hire can be paid for and 5700 remains.
    h.Start(10000.0f);
    h.Hire(h.foodMarker, h.foodWin);
    h.Hire(h.pantryMarker, h.pantryWin);
    h.Hire(h.cleaner, h.cleanerWin);
    h.Hire(h.admin, h.adminWin);
    EXPECT_FLOAT_EQ(h.w.player.money, 10000.0f - 1000.0f - 1000.0f - 800.0f - 1500.0f);

    // Food deliverer: one worker at the spawn point, turned as his template says.
    ASSERT_EQ(h.food->foodWorkers.size(), 1u);
    FoodWorkerComponent* f = h.food->foodWorkers[0].Get();
    EXPECT_LT(glm::distance(f->startPos, h.foodMarker.post->transform.position()), 1e-3f);
    EXPECT_NEAR(f->transform().eulerAngles().y, 180.0f, 0.5f);
    EXPECT_EQ(*h.w.player.unlockedFoodWorkers, std::vector<int>{0});
    // Both the collider and its object are switched off by the hire.
    EXPECT_FALSE(h.foodMarker.trigger->GetComponent<engine::BoxCollider>()->enabled);
    EXPECT_FALSE(h.foodMarker.trigger->activeSelf());
    // Clothes deliverer: never turned, whatever his template.
    ASSERT_EQ(h.pantry->pantryWorkers.size(), 1u);
    PantryWorkerComponent* p = h.pantry->pantryWorkers[0].Get();
    EXPECT_LT(glm::length(p->transform().eulerAngles()), 0.5f);
    EXPECT_EQ(*h.w.player.unlockedPantryWorkers, std::vector<int>{0});
    // Cleaner: spawned, and the whole marker is gone.
    ASSERT_EQ(h.cleaning->cleaners.size(), 1u);
    EXPECT_NEAR(h.cleaning->cleaners[0]->transform().eulerAngles().y, 90.0f, 0.5f);
    EXPECT_FALSE(h.cleaner.root->activeSelf());
    EXPECT_EQ(*h.w.player.unlockedCleaners, std::vector<int>{0});
    // Admin: nobody spawned; his figure shows, his marker's trigger goes.
    EXPECT_TRUE(h.admin.shown->activeSelf());
    EXPECT_FALSE(h.admin.trigger->activeSelf());
    EXPECT_EQ(*h.w.player.unlockedAdmins, std::vector<int>{0});

    // The event names are not the marker names: the pantry worker is reported as clothesDeliver.
    for (const char* e :
         {"buy_helper_foodDeliver", "buy_helper_clothesDeliver", "buy_helper_cleaner", "buy_helper_admin"})
        EXPECT_TRUE(h.Sent(e)) << e;
}

// Each hiring window names who its marker hires, beside the price.
TEST(HireHelpers, TheWindowNamesTheHelperOfItsMarker) {
    HireWorld h;
    // Pointers to members pick the marker and its window out of h, so one loop can cover the four
    // kinds.
    const struct {
        Marker HireWorld::*marker;
        Window HireWorld::*window;
        const char* name;
        float cost;
    } cases[] = {{&HireWorld::admin, &HireWorld::adminWin, "ADMIN", 1500.0f},
                 {&HireWorld::cleaner, &HireWorld::cleanerWin, "CLEANER", 800.0f},
                 {&HireWorld::pantryMarker, &HireWorld::pantryWin, "CLOTHES DELIVERER", 1000.0f},
                 {&HireWorld::foodMarker, &HireWorld::foodWin, "FOOD DELIVERER", 1000.0f}};
    // Reached through the common base LockZoneBase, so the loop needs no knowledge of the marker's
    // own type.
    for (const auto& c : cases) (h.*c.marker).root->GetComponent<LockZoneBase>()->displayName = c.name;
    // With a balance of 0 nothing can be bought, yet the window must still open with name and
    // price.
    h.Start(0.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Marker& m = h.*c.marker;
        Window& win = h.*c.window;
        h.w.Enter(m.trigger);
        h.w.Run(1.1f);
        EXPECT_EQ(win.name->text, c.name);
        EXPECT_EQ(win.price->text, PriceText(c.cost));
        // The marker is left and time passes before the next one is entered, so each case starts
        // its own dwell.
        h.w.Exit(m.trigger->tag);
        h.w.Run(1.0f);
    }
}

// Two markers of a room stand close: the avatar stepping from one into the
// other touches both for a moment, and may leave the first only after it
// entered the second.
TEST(HireHelpers, LeavingTheNeighbouringMarkerKeepsTheOneStoodIn) {
    HireWorld h;
    // Same tag as the first food marker and 2 units away from it, so the tag cannot tell the two
    // apart. It joins the system's list before Start.
    Marker second = h.MakeMarker<LockFoodWorker>("FoodHire1", "UnlockFoodWorker", 1000.0f, {9, 0, -25});
    h.food->allFoodWorkersZone.push_back(second.root->GetComponent<LockFoodWorker>());
    auto* win = h.foodWin.object->GetComponent<UnlockFoodWorkerWindow>();
    h.Start(0.0f);
    h.w.Enter(second.trigger);
    // Half the dwell, so no window has opened yet when the avatar moves on.
    h.w.Run(0.5f);
    h.w.Enter(h.foodMarker.trigger);
    // The exit names the trigger object. It belongs to a marker that is no longer the current one,
    // so it must not clear the one just entered.
    h.w.Exit(second.trigger);
    EXPECT_EQ(h.hireFood->currentUnlockZone(), h.foodMarker.root->GetComponent<LockFoodWorker>());
    // A full dwell counted from the second entry, so the check holds whether or not the earlier
    // 0.5 is carried over.
    h.w.Run(1.1f);
    EXPECT_TRUE(win->show);
    // Leaving the one stood in closes its window.
    h.w.Exit(h.foodMarker.trigger);
    h.w.Frame();
    EXPECT_FALSE(win->show);
    EXPECT_EQ(h.hireFood->currentUnlockZone(), nullptr);
}

TEST(HireHelpers, AMarkerEnteredDuringARaidIsIgnored) {
    HireWorld h;
    h.Start(10000.0f);
    // The raid is on before the marker is entered. The balance covers the price and the wait is
    // twice the dwell, so only the raid can explain the closed window.
    h.w.raid.Set(true);
    h.w.Enter(h.pantryMarker.trigger);
    h.w.Run(2.0f);
    EXPECT_EQ(h.hirePantry->currentUnlockZone(), nullptr);
    EXPECT_FALSE(h.pantryWin.object->GetComponent<UnlockPantryWorkerWindow>()->show);
}

TEST(HireHelpers, TheFirstAdminStartsAutomaticCalls) {
    HireWorld h;
    Cell cell = h.w.MakeCell(0, false, {EPrisonInventory::bed_1}, 0.0f, true);
    // A reference into the saved record, so the check at the end sees what the systems changed
    // there.
    PrisonData& data = (*h.w.player.unlockedPrisonSaves)[0];
    // One bed, and it is free, so there is exactly one place to book.
    data.unlockedBedCount = 1;
    data.freeBedCount = 1;
    h.w.Kept<PrisonerSystem>()->allPrisons = {cell.prison};
    // The list exists but is empty: no admin has been hired yet.
    h.w.player.unlockedAdmins.emplace();
    // Added before Start so that Init includes it.
    h.w.AddSystem<SelectPrisonerSystem>();
    SignalCounter<CreatePrisonerSignal> calls;
    h.Start(5000.0f);
    // The comparison run: with a free bed but no admin, a wait of 3.0 must produce no call.
    h.w.Run(3.0f);
    EXPECT_EQ(calls.count, 0);
    h.Hire(h.admin, h.adminWin);
    h.w.Run(1.1f);
    // At least one, since the test does not fix how many calls fit into the wait.
    EXPECT_GE(calls.count, 1);
    EXPECT_EQ(data.freeBedCount, 0);  // the free bed was booked
}

TEST(HireHelpers, RestoreGivesSaveIdsPricesAndTheHiredForm) {
    HireWorld h;
    // Priced at 0, so the 2400 found later can only have come from the restore.
    Marker second = h.MakeMarker<LockPantryWorker>("PantryHire1", "UnlockPantryWorker", 0.0f, {15, 0, -21});
    // The place in this list becomes the save id and also picks the price: the first marker gets 0
    // and 1200, the second 1 and 2400.
    const std::vector<engine::Ref<engine::GameObject>> zones = {h.pantryMarker.root, second.root};
    // Id 1 is the second marker. With two markers, 7 is out of range and must be counted and
    // skipped without stopping the restore.
    const std::optional<std::vector<int>> hired = std::vector<int>{1, 7};
    const int unknown = RestoreHelperZones<LockPantryWorker>(zones, {1200.0f, 2400.0f}, hired,
                                                             [](LockPantryWorker& z) { z.ApplyHired(); });
    EXPECT_EQ(unknown, 1);  // id 7 names no marker
    auto* z0 = h.pantryMarker.root->GetComponent<LockPantryWorker>();
    auto* z1 = second.root->GetComponent<LockPantryWorker>();
    EXPECT_EQ(z0->saveID, 0);
    EXPECT_EQ(z1->saveID, 1);
    EXPECT_FLOAT_EQ(z0->cost, 1200.0f);
    EXPECT_FLOAT_EQ(z1->cost, 2400.0f);
    // Id 0 is not among the hired, so the first marker gets its id and price but keeps its trigger
    // for sale.
    EXPECT_TRUE(h.pantryMarker.trigger->activeSelf());
    EXPECT_FALSE(second.trigger->activeSelf());
    EXPECT_FALSE(second.trigger->GetComponent<engine::BoxCollider>()->enabled);
    EXPECT_TRUE(second.shown->activeSelf());
}

}  // namespace
