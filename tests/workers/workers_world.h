/*
 * Builds the scene in two stages, so that a test can shape it in between. The constructor
 * registers the components and creates the stocks, zones and helper templates. A test then fills
 * stocks, adds cells and enters hires in player, and StartSystems comes last, because it creates
 * the helpers from what it finds. The clothes queue is shared: QueuePrisoner appends to it, the
 * pantry system works on the same vector through a pointer, and tests remove prisoners from it
 * directly.
 */
#pragma once
// A small prison for the helpers: two cells on a walkable floor, a laundry
// and a kitchen stock with their characters' spots, one hiring zone of each
// kind, the helper templates and the three worker systems.
#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "events/signals.h"
#include "logistics/item_component.h"
#include "logistics/stock_component.h"
#include "prison/prison_world.h"
#include "prison/prisoner_need_food_system.h"
#include "workers/cleaner_system.h"
#include "workers/food_workers_system.h"
#include "workers/lock_zones.h"
#include "workers/pantry_workers_system.h"
#include "workers/register.h"

namespace workers_test {

struct WorkersWorld : prison_test::PrisonWorld {
    StockComponent* clothesStock = nullptr;
    StockComponent* foodStock = nullptr;
    LockPantryWorker* pantryZone = nullptr;
    LockFoodWorker* foodZone = nullptr;
    LockCleanerZone* cleanerZone = nullptr;
    engine::GameObject* pantryTemplate = nullptr;
    engine::GameObject* foodTemplate = nullptr;
    engine::GameObject* cleanerTemplate = nullptr;
    // The three system pointers are null until StartSystems has run.
    PantryWorkersSystem* pantry = nullptr;
    FoodWorkersSystem* food = nullptr;
    CleanerSystem* cleaning = nullptr;
    // The changing-room queue, as the intake keeps it.
    std::vector<engine::Ref<PrisonerComponent>> changingClothQueue;

    WorkersWorld() {
        RegisterWorkersComponents(registry);
        // At 0.1 s an item, a pile of three takes 0.3 s to load, which the loading test relies on.
        config.timeToSendItem = 0.1f;
        clothesStock = MakeStock("ClothesStock", {3, 0, -16}, EItemType::prisonCloth);
        foodStock = MakeStock("FoodStock", {14, 0, -3}, EItemType::food);
        pantryZone = MakeZone<LockPantryWorker>("PantryHire0", {14, 0, -20});
        foodZone = MakeZone<LockFoodWorker>("FoodHire0", {8, 0, -24});
        cleanerZone = MakeZone<LockCleanerZone>("CleanerHire0", {8, 0, -6});
        // The first child of a zone is the post that MakeZone creates. Adding another child before
        // it would send the helpers to the wrong place.
        pantryZone->workerPos = pantryZone->gameObject().child(0);
        foodZone->workerPos = foodZone->gameObject().child(0);
        cleanerZone->cleanerPos = cleanerZone->gameObject().child(0);
        // The lists of hires are optional values. They are created empty here because tests push
        // into them through the arrow operator, which needs a value to be present.
        player.unlockedPantryWorkers.emplace();
        player.unlockedFoodWorkers.emplace();
        player.unlockedCleaners.emplace();

        pantryTemplate = MakeTemplate<PantryWorkerComponent>("PantryWorker");
        pantryTemplate->transform.SetEulerAngles({0, 90, 0});  // must not carry over to the hire
        foodTemplate = MakeTemplate<FoodWorkerComponent>("FoodWorker");
        cleanerTemplate = MakeTemplate<CleanerComponent>("Cleaner");
        foodTemplate->GetComponent<FoodWorkerComponent>()->startRotation = {0, 180, 0};
        cleanerTemplate->GetComponent<CleanerComponent>()->startRotation = {0, 180, 0};
    }

    // Goods start at the stock's own origin, and characters stand two units away along negative z:
    // the clothes stock at (3, 0, -16) is served from (3, 0, -18).
    StockComponent* MakeStock(const std::string& name, glm::vec3 at, EItemType type) {
        engine::GameObject* o = world->CreateObject(name);
        o->transform.SetPosition(at);
        engine::GameObject* start = world->CreateObject("StartPoint", o);
        engine::GameObject* spot = world->CreateObject("CharactersPoint", o);
        spot->transform.SetLocalPosition({0, 0, -2});
        auto* s = o->AddComponent<StockComponent>();
        s->itemType = type;
        s->startPoint = start;
        s->charactersPoint = spot;
        return s;
    }
    // Adds to what is already there, so filling with 2 and later with 1 brings in three items in
    // total. Each item is entered twice, under the start point in the scene and in the stock's
    // list, and a count of zero adds nothing.
    void Fill(StockComponent& stock, int n) {
        for (int i = 0; i < n; ++i) {
            ItemComponent* item = SpawnItem(stock.itemType);
            item->gameObject().SetParent(stock.startPoint.Get(), false);
            stock.items.emplace_back(item);
        }
    }

    // Places the post one unit along z from the zone, so the pantry zone at (14, 0, -20) has its
    // post at (14, 0, -19). The caller still has to connect the post to the zone's own field.
    template <class Zone>
    Zone* MakeZone(const std::string& name, glm::vec3 at) {
        engine::GameObject* o = world->CreateObject(name);
        o->transform.SetPosition(at);
        world->CreateObject("Post", o)->transform.SetLocalPosition({0, 0, 1});
        return o->AddComponent<Zone>();
    }

    template <class W>
    engine::GameObject* MakeTemplate(const std::string& name) {
        engine::GameObject* t = world->CreateTemplate(name);
        t->AddComponent<engine::NavMeshAgent>()->speed = 3.5f;
        world->CreateObject("Model", t)->AddComponent<engine::Animator>();
        engine::GameObject* stackPoint = world->CreateObject("StackPoint", t);
        stackPoint->transform.SetLocalPosition({0, 1.1f, -0.35f});
        auto* w = t->AddComponent<W>();
        // The check is made at compile time, so the same builder also accepts a helper type that
        // has no stackPoint field.
        if constexpr (requires { w->stackPoint; }) w->stackPoint = stackPoint;
        return t;
    }

    // The worker systems (and the feeding system the meals land through),
    // after the fixture's scene: they create the helpers hired so far.
    void StartSystems() {
        AddSystem<PrisonerNeedFoodSystem>();
        pantry = AddSystem<PantryWorkersSystem>();
        pantry->pantryWorker = pantryTemplate->GetComponent<PantryWorkerComponent>();
        pantry->clothesStock = clothesStock;
        // The system receives the address and not a copy, so a prisoner added or removed by a test
        // is seen without telling the system.
        pantry->changingClothQueue = &changingClothQueue;
        food = AddSystem<FoodWorkersSystem>();
        food->foodWorker = foodTemplate->GetComponent<FoodWorkerComponent>();
        food->foodStock = foodStock;
        cleaning = AddSystem<CleanerSystem>();
        cleaning->cleaner = cleanerTemplate->GetComponent<CleanerComponent>();
        // As the world set-up hands them over.
        pantry->allPantryWorkersZone = {pantryZone};
        food->allFoodWorkersZone = {foodZone};
        cleaning->allCleanersZone = {cleanerZone};
        // This has to stay last, after the templates, stocks and zones are assigned. Tests use the
        // first helper of each system as soon as StartSystems returns.
        Init();
    }

    // A prisoner standing at his place in the clothes queue.
    PrisonerComponent* QueuePrisoner(glm::vec3 at,
                                     ECharacterState state = ECharacterState::stayInQueueToTakeCloth) {
        // The quaternion takes w first, so this is no rotation.
        engine::GameObject* o = world->Instantiate(*prisonerTemplate, at, glm::quat(1, 0, 0, 0));
        auto* p = o->GetComponent<PrisonerComponent>();
        p->state = state;
        // Prisoners line up in the order of the calls, which makes the first one the head. Each is
        // also entered in the roster's list of all prisoners.
        changingClothQueue.emplace_back(p);
        Roster()->allPrisoners.emplace_back(p);
        return p;
    }
};

}  // namespace workers_test
