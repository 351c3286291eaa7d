#pragma once
// PantryWorkersSystem: drives every hired clothes deliverer, one state
// machine each, every frame: to the laundry stock, load a small pile, to the
// prisoner waiting at the head of the clothes queue, hand him a set (he pays
// and walks to his cell), and back. Nothing moves during a raid.
#include <vector>

#include "engine/core/ref.h"
#include "engine/signals/connection_list.h"
#include "engine/time/routine.h"
#include "framework/game_system.h"
#include "workers/pantry_worker_component.h"

class ItemComponent;
class PrisonerComponent;
class StockComponent;
class StockSystem;
class PrisonerTakeItemSignal;
class LockPantryWorker;
class PrisonerQueueSystem;

class PantryWorkersSystem : public Velden::GameSystem {
public:
    void DeclareInjections(Velden::InjectionSlots& slots) override;

    float stackAnimateSpeed = 100.0f;
    engine::Ref<PantryWorkerComponent> pantryWorker;  // the template
    // The hiring markers, handed over by the world set-up at start, and the
    // hired clothes deliverers in the order they were spawned.
    std::vector<engine::Ref<LockPantryWorker>> allPantryWorkersZone;
    std::vector<engine::Ref<PantryWorkerComponent>> pantryWorkers;
    engine::Ref<StockComponent> clothesStock;
    // The intake's changing-room queue, found at start (a test may hand one
    // over before); none reads as an empty queue.
    const std::vector<engine::Ref<PrisonerComponent>>* changingClothQueue = nullptr;

    void OnInit() override;
    void OnUpdate() override;

    void CreatePantryWorkers();
    // A deliverer at the hiring zone's spawn point, no rotation, appended to
    // the list (hiring and the start both make them this way).
    PantryWorkerComponent* SpawnPantryWorker(const LockPantryWorker& zone);

    void MoveToStartPoint(PantryWorkerComponent& pantryWorker);
    void MoveToTakeClothes(PantryWorkerComponent& pantryWorker);
    void FindPrisoner(PantryWorkerComponent& worker);
    engine::Routine SendItemToStack(engine::Ref<PantryWorkerComponent> pantryWorker, int run);
    void AnimateStack(PantryWorkerComponent& worker);
    void MoveClothToPrisoner(ItemComponent& item, PrisonerComponent& prisoner, float time, float height);
    void OnRaid(bool state);

private:
    PrisonerQueueSystem* intake = nullptr;
    void Step(PantryWorkerComponent& worker);
    bool InQueue(const PrisonerComponent* prisoner) const;
    const std::vector<engine::Ref<PrisonerComponent>>& Queue() const;

    StockSystem* stockSystem = nullptr;
    PrisonerTakeItemSignal* prisonerTakeItemSignal = nullptr;
    engine::ConnectionList connections;
};
