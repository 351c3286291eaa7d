#pragma once
// PrisonerQueueSystem: the arrival of called prisoners. Each is spawned at
// the edge of the prison, walks with raised hands to the queue and waits
// for his clothes, escorted by a policeman who walks in and leaves again.
// A dressed prisoner pays his admission (CreateMoney) and walks to his
// cell; the queue closes up behind him, and his door closes when he is in.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/ref.h"
#include "engine/signals/connection_list.h"
#include "engine/signals/signal_hub.h"
#include "engine/time/routine.h"
#include "framework/game_system.h"
#include "intake/prisoner_dressing.h"

namespace engine {
class GameObject;
}
class ItemComponent;
class PolicemanComponent;
class PrisonerComponent;
class PrisonerQueueComponent;
class PrisonerSpawnPointComponent;
class StockSystem;
class CreatePrisonerSignal;
class TutorSignal;
class PrisonerTakeItemSignal;
class DeleteObjectsSystem;
class StackSystem;
class PrisonerSystem;
class PlayerMoveSystem;

class PrisonerQueueSystem : public Velden::GameSystem {
public:
    void DeclareInjections(Velden::InjectionSlots& slots) override;

    engine::Ref<engine::GameObject> prisonerFX;             // template: effect of a change of clothes
    engine::Ref<engine::GameObject> policemanPoint;         // where the escort walks to
    engine::Ref<PolicemanComponent> policeman;              // template of the escort
    engine::Ref<ItemComponent> money;                       // template of one banknote
    std::vector<engine::Ref<PrisonerComponent>> prisoners;  // designer reference, unused
    std::vector<engine::Ref<PrisonerSpawnPointComponent>> spawnPoints;
    engine::Ref<PrisonerQueueComponent> prisonerQueue;
    std::vector<engine::Ref<PolicemanComponent>> policemans;      // escorts walking in
    std::vector<engine::Ref<PolicemanComponent>> freePolicemans;  // escorts walking out
    // The prisoners waiting for their clothes, in queue order, front first.
    std::vector<engine::Ref<PrisonerComponent>> changingClothQueue;

    void OnInit() override;
    void OnUpdate() override;

    // One prisoner per entry, each assigned to the cell with that save id.
    void CreatePrisoner(const std::vector<int>& prisonID);
    // Waits 1 s, then gives every waiting prisoner his slot.
    engine::Routine RestructChangeClothPrisonerQueue();
    // A waiting prisoner received clothes: he dresses, pays and walks to
    // his cell.
    engine::Routine OnPrisonerTakeItem(engine::Ref<PrisonerComponent> prisoner);
    // The admission payment: banknotes into the queue's money stock.
    void CreateMoney(PrisonerComponent* prisoner);
    // Banknotes worth `amount` into the queue's money stock, made at `at`
    // (false: the prison has no money stock or no banknote to make).
    bool PayIntoStock(float amount, const glm::vec3& at);
    engine::Routine MovePolicemanToBehindScene(engine::Ref<PolicemanComponent> police);
    engine::Routine MoveCameraToPlayer(int delayTime, float moveToPlayerTime);

    // The furniture bonus of the prisoner's cell, intact pieces only.
    float FurnitureBonus(const PrisonerComponent& prisoner) const;
    static constexpr float kFirstPaymentBonus = 150.0f;

private:
    PlayerMoveSystem* playerMove = nullptr;
    PrisonerSystem* prisonerSystem = nullptr;
    StackSystem* stackSystem = nullptr;
    DeleteObjectsSystem* deleteObjects = nullptr;
    void UpdateEscorts();
    void UpdatePrisoner(PrisonerComponent& prisoner);
    void SpawnEscort();
    void ShowSpawnPoint();
    void ShowMoneyStock();

    StockSystem* stockSystem = nullptr;
    CreatePrisonerSignal* createPrisonerSignal = nullptr;
    TutorSignal* tutorSignal = nullptr;
    PrisonerTakeItemSignal* prisonerTakeItemSignal = nullptr;
    engine::ConnectionList connections;
    PrisonerDressing dressing;
};
