/*
 * Takes prisoners from the call to their cells and starts the payment for each admission.
 * CreatePrisoner spawns them into changingClothQueue, where the index is the slot in line;
 * OnUpdate settles them on their slots and later books them into their cells. In between,
 * PrisonerTakeItemSignal starts OnPrisonerTakeItem, which takes the prisoner out of the line,
 * dresses him, sends him off and has the gap closed. Progress is carried by a prisoner's state
 * together with movePos, so the two must stay in step. Escorts run alongside, passing from
 * policemans to freePolicemans before deletion.
 */
#include "intake/prisoner_queue_system.h"

#include <algorithm>

#include "data/game_config.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/look/look.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween.h"
#include "events/signals.h"
#include "intake/policeman_component.h"
#include "intake/prisoner_queue_component.h"
#include "intake/prisoner_spawn_point_component.h"
#include "intake/signals.h"
#include "logistics/delete_objects_system.h"
#include "logistics/item_component.h"
#include "logistics/stack_system.h"
#include "logistics/stock_system.h"
#include "player/player_move_system.h"
#include "prison/behind_scene_point.h"
#include "prison/camera_showcase.h"
#include "prison/door_component.h"
#include "prison/prison_component.h"
#include "prison/prisoner_component.h"
#include "prison/prisoner_system.h"

namespace {
constexpr float kSlotRadius = 0.3f;
constexpr float kEscortArrivedRadius = 2.0f;
// Wider than the 2.0 stopping distance an escort gets on his way out; with a smaller radius he
// could halt short of it and stay in the world.
constexpr float kEscortGoneRadius = 5.0f;
constexpr float kSettleTime = 0.5f;
constexpr int kRelayMs = 1000;
// Equal to the 0.5 s flight that PrisonerDressing gives the clothes, so the outfit changes when
// they reach his hands.
constexpr int kDressMs = 500;
constexpr float kToCellSpeed = 3.0f;
constexpr float kFxLife = 2.0f;

const PrisonData* CellData(const PlayerData& player, const PrisonComponent& cell) {
    return FindPrisonData(player, cell.saveID);
}

void RefreshCount(const PlayerData& player, PrisonComponent& cell) {
    if (const PrisonData* data = CellData(player, cell))
        cell.RefreshPrisonerCountText(data->unlockedBedCount);
}

glm::vec3 PositionOf(const engine::Ref<engine::GameObject>& o) {
    return o ? o->transform.position() : glm::vec3(0.0f);
}
}  // namespace

void PrisonerQueueSystem::OnInit() {
    createPrisonerSignal = &engine::Signals::Get<CreatePrisonerSignal>();
    tutorSignal = &engine::Signals::Get<TutorSignal>();
    prisonerTakeItemSignal = &engine::Signals::Get<PrisonerTakeItemSignal>();
    connections.Add(
        createPrisonerSignal->Listen([this](const std::vector<int>& ids) { CreatePrisoner(ids); }));
    connections.Add(prisonerTakeItemSignal->Listen(
        [this](PrisonerComponent* prisoner) { StartRoutine(OnPrisonerTakeItem(prisoner)); }));
    dressing.Connect(*this, stackSystem, playerMove);
    prisonerQueue = world().FindObjectOfType<PrisonerQueueComponent>();
    std::vector<PrisonerSpawnPointComponent*> points =
        world().FindObjectsOfType<PrisonerSpawnPointComponent>();
    spawnPoints.assign(points.begin(), points.end());
    changingClothQueue.clear();
    policemans.clear();
    freePolicemans.clear();
}

// An id stands for one prisoner, so {3, 3} calls two to cell 3, and an id that fails is skipped
// without stopping the rest.
void PrisonerQueueSystem::CreatePrisoner(const std::vector<int>& prisonID) {
    PrisonerQueueComponent* queue = prisonerQueue.Get();
    if (!queue || spawnPoints.empty() || config->prisoners.empty()) return;
    const glm::vec3 front = PositionOf(queue->prisonerStartPoint);
    bool created = false;
    for (int id : prisonID) {
        PrisonComponent* cell = nullptr;
        for (auto& ref : PrisonerSystem::Cells(prisonerSystem)) {
            if (ref && ref->saveID == id) {
                cell = ref.Get();
                break;
            }
        }
        // Only bought cells are called for; an unknown id cannot be placed.
        if (!cell) continue;
        const int pickTemplate = world().random.Range(0, static_cast<int>(config->prisoners.size()));
        const int pickSpawn = world().random.Range(0, static_cast<int>(spawnPoints.size()));
        engine::GameObject* source = config->prisoners[static_cast<size_t>(pickTemplate)].Get();
        PrisonerSpawnPointComponent* spawn = spawnPoints[static_cast<size_t>(pickSpawn)].Get();
        if (!source || !spawn) continue;
        engine::GameObject* object =
            world().Instantiate(*source, spawn->transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        PrisonerComponent* prisoner = object->GetComponent<PrisonerComponent>();
        if (!prisoner) {
            world().Destroy(object);
            continue;
        }
        created = true;
        if (engine::NavMeshAgent* agent = prisoner->agent.Get()) agent->speed = config->normalSpeed;
        prisoner->prison = cell;
        cell->prisoners.emplace_back(prisoner);
        RefreshCount(*player, *cell);
        if (prisonerSystem) prisonerSystem->allPrisoners.emplace_back(prisoner);
        prisoner->movePos = front;
        prisoner->SetAgentDestination(front);
        prisoner->SetAnimBool(engine::anim::kMove, true);
        prisoner->SetAnimBool(engine::anim::kHandsUp, true);
        prisoner->state = ECharacterState::inQueueToTakeClothes;
        changingClothQueue.emplace_back(prisoner);
        // Started once per prisoner: with three called, three routines wait out the same delay.
        // The first to wake assigns the slots, and the others find each movePos already right and
        // change nothing.
        StartRoutine(RestructChangeClothPrisonerQueue());
    }
    if (!created) return;
    SpawnEscort();
    if (player->tutorState == ETutorState::moveToSelectPrisoner) {
        if (tutorSignal) tutorSignal->Dispatch();
        ShowSpawnPoint();
    }
}

void PrisonerQueueSystem::SpawnEscort() {
    PolicemanComponent* source = policeman.Get();
    PrisonerSpawnPointComponent* first = spawnPoints.empty() ? nullptr : spawnPoints[0].Get();
    if (!source || !first) return;
    const glm::vec3 at = first->transform().position() - glm::vec3(0.0f, 0.0f, 2.0f);
    engine::GameObject* object =
        world().Instantiate(source->gameObject(), at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    PolicemanComponent* escort = object->GetComponent<PolicemanComponent>();
    if (!escort) return;
    policemans.emplace_back(escort);
    // UpdateEscorts measures arrival against movePos, not the agent's destination, so the two are
    // set to the same point.
    escort->movePos = PositionOf(policemanPoint);
    escort->SetAgentDestination(escort->movePos);
    escort->SetMove(true);
    world().sounds().Play(engine::SoundCue::siren);
}

// CreatePrisoner has already turned away an empty spawnPoints, which the index below relies on.
// The target takes 1 s to get there, and MoveCameraToPlayer waits 1.5 s before a return of 1 s.
void PrisonerQueueSystem::ShowSpawnPoint() {
    CameraShowcase::DeactivateJoystick(playerMove);
    CameraShowcase::Detach(playerMove);
    const glm::vec3 point = spawnPoints[0] ? spawnPoints[0]->transform().position() : glm::vec3(0.0f);
    CameraShowcase::MoveTarget(world(), playerMove, point, 1.0f,
                               [this] { StartRoutine(MoveCameraToPlayer(1500, 1.0f)); });
}

// Sends each waiting prisoner to the slot of his index. The wait comes first and the line is read
// only after it, so whoever joined or left meanwhile is accounted for.
engine::Routine PrisonerQueueSystem::RestructChangeClothPrisonerQueue() {
    co_await engine::WaitMs(kRelayMs);
    PrisonerQueueComponent* queue = prisonerQueue.Get();
    if (!queue) co_return;
    const glm::vec3 front = PositionOf(queue->prisonerStartPoint);
    auto& line = changingClothQueue;
    for (size_t i = 0; i < line.size(); ++i) {
        PrisonerComponent* prisoner = line[i].Get();
        if (!prisoner) continue;
        // With the front at z = 10, index 0 gets z = 10 and index 2 gets z = 8. An entry whose
        // prisoner is gone still counts, which leaves its slot open.
        const glm::vec3 slot = front - glm::vec3(0.0f, 0.0f, static_cast<float>(i));
        // Those already on their slot stay where they stand.
        if (glm::distance(prisoner->movePos, slot) < 1e-5f) continue;
        prisoner->movePos = slot;
        // UpdatePrisoner switched the agent off when he settled, so it must be on again before it
        // can take him forward. The state goes back too, so that he settles anew on the new slot.
        if (engine::NavMeshAgent* agent = prisoner->agent.Get()) {
            agent->SetEnabled(true);
            agent->SetDestination(slot);
        }
        prisoner->SetAnimBool(engine::anim::kMove, true);
        prisoner->state = ECharacterState::inQueueToTakeClothes;
    }
}

void PrisonerQueueSystem::OnUpdate() {
    UpdateEscorts();
    // By index: handlers called from here may append prisoners.
    const auto& all = PrisonerSystem::Prisoners(prisonerSystem);
    for (size_t i = 0; i < all.size(); ++i) {
        if (PrisonerComponent* prisoner = all[i].Get()) UpdatePrisoner(*prisoner);
    }
}

// Handles at most one escort per list and frame: erase invalidates the iterator, so each loop
// breaks after it. The leaving list goes first, so an escort who arrives this frame is not tested
// for departure until the next.
void PrisonerQueueSystem::UpdateEscorts() {
    for (auto it = freePolicemans.begin(); it != freePolicemans.end(); ++it) {
        PolicemanComponent* police = it->Get();
        if (police && glm::distance(police->transform().position(), police->movePos) >= kEscortGoneRadius)
            continue;
        if (police && deleteObjects) deleteObjects->deleteQueue.emplace_back(&police->gameObject());
        freePolicemans.erase(it);
        break;
    }
    for (auto it = policemans.begin(); it != policemans.end(); ++it) {
        PolicemanComponent* police = it->Get();
        if (police && glm::distance(police->transform().position(), police->movePos) >= kEscortArrivedRadius)
            continue;
        if (police) {
            freePolicemans.emplace_back(police);
            StartRoutine(MovePolicemanToBehindScene(police));
        }
        policemans.erase(it);
        break;
    }
}

// Acts only on prisoners walking to a slot or to a cell; the state set on arrival keeps each
// branch from running again for the same walk.
void PrisonerQueueSystem::UpdatePrisoner(PrisonerComponent& prisoner) {
    if (prisoner.state == ECharacterState::inQueueToTakeClothes) {
        if (prisoner.DistanceToMovePos() >= kSlotRadius) return;
        prisoner.state = ECharacterState::stayInQueueToTakeCloth;
        prisoner.SetAnimBool(engine::anim::kHandsUp, false);
        // The agent goes off before the tween starts, so that the two do not both steer him. The
        // tween covers the remaining distance, under 0.3, to the exact slot.
        if (engine::NavMeshAgent* agent = prisoner.agent.Get()) agent->SetEnabled(false);
        prisoner.SetAnimBool(engine::anim::kMove, false);
        engine::Transform& t = prisoner.transform();
        engine::Tweens(world()).Move(t, prisoner.movePos, kSettleTime);
        engine::Tweens(world()).RotateEuler(t, glm::vec3(0.0f), kSettleTime);
        return;
    }
    if (prisoner.state != ECharacterState::moveToPrison || prisoner.DistanceToMovePos() >= kSlotRadius)
        return;
    // A prisonerCount of 34 fails here and 35 passes.
    if (player->tutorState == ETutorState::waitingPrisonerN_35 && player->prisonerCount > 34 && tutorSignal)
        tutorSignal->Dispatch();
    PrisonComponent* cell = prisoner.prison.Get();
    if (cell) {
        if (DoorComponent* door = cell->door.Get()) door->CloseDoor(0.1f);
    }
    if (engine::CapsuleCollider* body = prisoner.capsuleCollider.Get()) body->SetEnabled(false);
    prisoner.SetAnimBool(engine::anim::kInPrison, true);
    prisoner.SetAnimBool(engine::anim::kMove, false);
    if (engine::NavMeshAgent* agent = prisoner.agent.Get()) {
        agent->speed = config->inPrisonSpeed;
        agent->radius = kPrisonerInCellRadius;
    }
    prisoner.state = ECharacterState::inPrison;
    if (engine::GameObject* bar = prisoner.radialProgressbar.Get()) bar->SetActive(true);
    if (cell) {
        RefreshCount(*player, *cell);
        // From now on he is serving: a restart brings him back to this cell.
        if (PrisonData* data = FindPrisonData(*player, cell->saveID)) {
            // Capped by the prisoners on record: 2 of 3 becomes 3, while 3 of 3 stays 3.
            data->servingCount = std::min(data->servingCount + 1, data->prisonerCount);
            SaveGame();
        }
    }
}

// Sends an arrived escort to a random exit. movePos changes before the first wait because
// UpdateEscorts already watches him as leaving: he stands within 2 of the old point, and anything
// under 5 counts as gone. Without an exit movePos stays as it is, and he is removed on that
// ground.
engine::Routine PrisonerQueueSystem::MovePolicemanToBehindScene(engine::Ref<PolicemanComponent> police) {
    if (!police) co_return;
    if (engine::NavMeshAgent* agent = police->agent.Get()) agent->stoppingDistance = 2.0f;
    if (const auto& exits = PrisonerSystem::Exits(prisonerSystem); !exits.empty()) {
        const int pick = world().random.Range(0, static_cast<int>(exits.size()));
        if (BehindScenePoint* exit = exits[static_cast<size_t>(pick)].Get())
            police->movePos = exit->transform().position();
    }
    police->SetMove(false);
    co_await engine::WaitMs(500);
    if (!police) co_return;
    police->SetMove(true);
    police->SetAgentDestination(police->movePos);
}

// Runs in two parts: leaving the line happens inside the signal, the rest after kDressMs. The
// prisoner comes as a Ref by value, so the routine can tell after the wait whether he still
// exists.
engine::Routine PrisonerQueueSystem::OnPrisonerTakeItem(engine::Ref<PrisonerComponent> prisoner) {
    // At once, inside the dispatch: a deliverer no longer finds him waiting.
    auto& line = changingClothQueue;
    for (auto it = line.begin(); it != line.end(); ++it) {
        if (*it == prisoner) {
            line.erase(it);
            break;
        }
    }
    co_await engine::WaitMs(kDressMs);
    PrisonerComponent* p = prisoner.Get();
    if (!p) co_return;
    world().sounds().Play(engine::SoundCue::dress);

    if (engine::GameObject* civil = p->currentModel.Get()) civil->SetActive(false);
    if (engine::GameObject* outfit = p->prisonerModel.Get()) outfit->SetActive(true);
    if (ItemComponent* clothes = p->item.Get()) world().Destroy(&clothes->gameObject(), 0.5f);

    if (engine::GameObject* fxSource = prisonerFX.Get()) {
        engine::GameObject* fx =
            world().Instantiate(*fxSource, p->transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        fx->transform.SetLocalScale(glm::vec3(1.5f));
        fx->transform.SetPosition(fx->transform.position() + glm::vec3(0.0f, 1.0f, 0.0f));
        if (auto* burst = fx->GetComponentInChildren<engine::ParticleBurst>()) burst->Play(world().time.time);
        // The effect is spent after its burst; it is not kept around.
        world().Destroy(fx, kFxLife);
    }

    // No wait may come between this state and the new movePos: still near his old slot, he would
    // pass the arrival test in UpdatePrisoner and be booked into the cell from the line.
    p->state = ECharacterState::moveToPrison;
    if (engine::NavMeshAgent* agent = p->agent.Get()) {
        agent->SetEnabled(true);
        agent->speed = kToCellSpeed;
    }
    PrisonComponent* cell = p->prison.Get();
    if (cell) p->movePos = PositionOf(cell->prisonerPoint);
    p->SetAgentDestination(p->movePos);

    // The civil model was hidden above, so the outfit's animator takes over before the walking
    // flags are set.
    if (engine::GameObject* outfit = p->prisonerModel.Get())
        p->animator = outfit->GetComponent<engine::Animator>();
    p->SetAnimBool(engine::anim::kMove, true);
    p->SetAnimBool(engine::anim::kStack, false);
    if (engine::CapsuleCollider* trigger = p->capsuleColliderTrigger.Get()) trigger->SetEnabled(false);

    // He left the line before the dressing wait, so those behind move up about 1.5 s after the
    // hand-over: 500 ms here plus the routine's own 1000 ms.
    StartRoutine(RestructChangeClothPrisonerQueue());
    CreateMoney(p);
}

engine::Routine PrisonerQueueSystem::MoveCameraToPlayer(int delayTime, float moveToPlayerTime) {
    co_await engine::WaitMs(delayTime);
    CameraShowcase::ReturnToPlayer(world(), playerMove, moveToPlayerTime);
}

// The system pointers listed here are filled from outside; OnInit hands two of them, the stack and
// the avatar's movement, on to the dressing, so they must be set before it runs.
void PrisonerQueueSystem::DeclareInjections(Velden::InjectionSlots& slots) {
    GameSystem::DeclareInjections(slots);
    slots.Add(deleteObjects);
    slots.Add(stackSystem);
    slots.Add(prisonerSystem);
    slots.Add(playerMove);
    slots.Add(stockSystem);
}
