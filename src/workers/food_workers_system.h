#pragma once
// FoodWorkersSystem: drives every hired food deliverer, one state machine
// each, every frame: load meals at the kitchen stock, wait at the post, walk
// to the cell of the first hungry prisoner (in order of creation) and throw
// meals to its hungry prisoners. A deliverer's meal only stills the hunger;
// it does not shorten the term as the avatar's does. Nothing moves during a
// raid.
#include <vector>

#include "engine/core/ref.h"
#include "engine/signals/connection_list.h"
#include "engine/time/routine.h"
#include "framework/game_system.h"
#include "workers/food_worker_component.h"

class ItemComponent;
class PrisonComponent;
class PrisonerComponent;
class PrisonerNeedFoodSystem;
class StockComponent;
class StockSystem;
class LockFoodWorker;
class PrisonerSystem;

class FoodWorkersSystem : public Velden::GameSystem {
public:
    void DeclareInjections(Velden::InjectionSlots& slots) override;

    float stackAnimateSpeed = 100.0f;
    engine::Ref<FoodWorkerComponent> foodWorker;  // the template
    // The hiring markers, handed over by the world set-up at start, and the
    // hired food deliverers in the order they were spawned.
    std::vector<engine::Ref<LockFoodWorker>> allFoodWorkersZone;
    std::vector<engine::Ref<FoodWorkerComponent>> foodWorkers;
    engine::Ref<StockComponent> foodStock;

    void OnInit() override;
    void OnUpdate() override;

    void CreateFoodWorkers();
    // A deliverer at the zone's spawn point turned to the template's
    // `startRotation`, appended to the list.
    FoodWorkerComponent* SpawnFoodWorker(const LockFoodWorker& zone);

    void OnRaid(bool state);
    engine::Routine SendItemToStack(engine::Ref<FoodWorkerComponent> foodWorker, int run);
    engine::Routine SendItemInStack(engine::Ref<FoodWorkerComponent> foodWorker, int run);
    void MoveItemToPrisoner(ItemComponent& item, PrisonerComponent& prisoner, float time, float height);
    void AnimateStack(FoodWorkerComponent& worker);

    // The first hungry prisoner of the prison, in order of creation.
    PrisonerComponent* FindHungry() const;
    static bool HasHungry(const PrisonComponent* prison);

private:
    PrisonerSystem* prisonerSystem = nullptr;
    void Step(FoodWorkerComponent& worker);
    void GoToCell(FoodWorkerComponent& worker, PrisonerComponent& hungry);
    void GoHome(FoodWorkerComponent& worker);
    void GoToStock(FoodWorkerComponent& worker);
    void StartTakingFood(FoodWorkerComponent& worker);
    void WhileFeeding(FoodWorkerComponent& worker);
    void ArriveHome(FoodWorkerComponent& worker);

    StockSystem* stockSystem = nullptr;
    PrisonerNeedFoodSystem* needFoodSystem = nullptr;
    engine::ConnectionList connections;
};
