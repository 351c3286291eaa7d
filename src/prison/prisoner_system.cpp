/*
 * Runs the prisoners' time in their cells and their release. Each frame OnUpdate ticks the serving
 * prisoners, who gain time, wander, grow hungry and at the end of the term go through
 * PrisonerFree. That call updates the saved counters, sends him towards an exit and moves him from
 * the cell's list to freePrisoners, from which he is queued for deletion on arrival. In a prison
 * break the camera may follow him, with prisonerCam allowing one such ride at a time.
 */
#include "prison/prisoner_system.h"

#include <algorithm>

#include "data/game_config.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/ui/widgets.h"
#include "events/signals.h"
#include "framework/bootstrap.h"
#include "logistics/delete_objects_system.h"
#include "player/player_move_system.h"
#include "prison/behind_scene_point.h"
#include "prison/camera_showcase.h"
#include "prison/prison_component.h"
#include "prison/prisoner_component.h"
#include "prison/prisoner_free_emotion_component.h"
#include "prison/signals.h"
#include "ui/signals.h"

namespace {
// Distance to the current walk point below which the next one is picked.
constexpr float kWanderRadius = 1.0f;
constexpr float kOffStageRadius = 1.0f;
constexpr int kEscapeePriority = 100;
constexpr float kFollowApproach = 0.5f;
constexpr int kFollowRideMs = 3000;
constexpr float kFollowReturn = 0.5f;

}  // namespace

void PrisonerSystem::OnInit() {
    refreshReqSignal = &engine::Signals::Get<RefreshRequirementsSignal>();
    prisonerFreeSignal = &engine::Signals::Get<PrisonerFreeSignal>();
    tutorSignal = &engine::Signals::Get<TutorSignal>();
    RefreshPrisons();
    freePrisoners.clear();
}

void PrisonerSystem::RefreshPrisons() {
    // Cells not bought yet are hidden and so not found.
    std::vector<PrisonComponent*> cells = world().FindObjectsOfType<PrisonComponent>();
    // The list is a snapshot: a cell activated later is ticked only after another call.
    allPrisons.assign(cells.begin(), cells.end());
}

float PrisonerSystem::TermSeconds() const {
    const float full = config->timeOfImprisonment;
    // Relies on the order of the ETutorState values: up to and including waitingPrisonerN_8 a
    // configured 60 s term lasts 30 s.
    return player->tutorState <= ETutorState::waitingPrisonerN_8 ? full * 0.5f : full;
}

void PrisonerSystem::OnUpdate() {
    const float dt = world().time.deltaTime;
    for (size_t c = 0; c < allPrisons.size(); ++c) {
        PrisonComponent* cell = allPrisons[c].Get();
        if (!cell) continue;
        for (size_t i = 0; i < cell->prisoners.size(); ++i) {
            PrisonerComponent* prisoner = cell->prisoners[i].Get();
            if (!prisoner || prisoner->state != ECharacterState::inPrison) continue;
            // At most one release per cell per frame.
            if (TickPrisoner(*cell, *prisoner, dt)) break;
        }
    }
    RemoveArrivedFreePrisoner();
}

bool PrisonerSystem::TickPrisoner(PrisonComponent& cell, PrisonerComponent& prisoner, float dt) {
    // Term. A hungry prisoner's clock stands still.
    if (!prisoner.foodNeeded) prisoner.currentTimeInPrison += dt;
    const float term = TermSeconds();
    if (engine::ImageWidget* bar = prisoner.radialProgressbarImage.Get())
        bar->SetFillAmount(term > 0.0f ? prisoner.currentTimeInPrison / term : 1.0f);
    if (prisoner.currentTimeInPrison >= term) {
        PrisonerFree(&prisoner, false);
        return true;
    }

    // Wandering between the cell's walk points.
    if (!cell.movePoints.empty() && prisoner.DistanceToMovePos() < kWanderRadius) {
        // The pick indexes the list directly: three points give 0, 1 or 2. Drawing the point he
        // already stands at does no harm, as he is still within the radius and draws again next
        // frame.
        const int pick = world().random.Range(0, static_cast<int>(cell.movePoints.size()));
        if (engine::GameObject* point = cell.movePoints[static_cast<size_t>(pick)].Get()) {
            prisoner.movePos = point->transform.position();
            prisoner.SetAgentDestination(prisoner.movePos);
        }
    }

    CheckHunger(prisoner);
    return false;
}

// Makes a prisoner hungry once per term, with eatCheck as the latch: at 30 s when the configured
// term is 60 s. On the halved tutorial term this mark equals the whole term, and TickPrisoner
// tests for release first, so such a prisoner leaves without getting hungry.
void PrisonerSystem::CheckHunger(PrisonerComponent& prisoner) {
    if (prisoner.eatCheck || player->tutorState < ETutorState::waitingPrisonerHungry) return;
    // Half of the full configured term, whatever the tutorial does to it.
    if (prisoner.currentTimeInPrison < config->timeOfImprisonment * 0.5f) return;
    prisoner.foodNeeded = true;
    if (engine::GameObject* icon = prisoner.foodNeedImage.Get()) icon->SetActive(true);
    if (player->tutorState == ETutorState::waitingPrisonerHungry && tutorSignal) tutorSignal->Dispatch();
    prisoner.eatCheck = true;
}

// Handles at most one entry per call, because the erase invalidates the iterator; further arrivals
// wait for the next frames.
void PrisonerSystem::RemoveArrivedFreePrisoner() {
    for (auto it = freePrisoners.begin(); it != freePrisoners.end(); ++it) {
        PrisonerComponent* prisoner = it->Get();
        if (!prisoner) {
            // Destroyed on the way (by a raid or a scene change): forget him.
            freePrisoners.erase(it);
            return;
        }
        if (prisoner->DistanceToMovePos() >= kOffStageRadius) continue;
        // The camera may still ride on an escapee; it must not go with him.
        if (engine::GameObject* target = CameraShowcase::Target(playerMove)) {
            // Only a target that is a direct child of this prisoner is freed; one riding elsewhere
            // is left alone.
            if (target->parent() && target->parent() == &prisoner->gameObject())
                target->SetParent(nullptr, true);
        }
        if (deleteObjects) deleteObjects->deleteQueue.emplace_back(&prisoner->gameObject());
        freePrisoners.erase(it);
        return;
    }
}

// Releases a prisoner, at the end of his term or in a prison break. The order matters: the
// counters change before the signals go out, he leaves the cell's list after them, and the save
// comes once the counters are final. His state is not changed here, so it is leaving the cell's
// list that stops him from being ticked.
void PrisonerSystem::PrisonerFree(PrisonerComponent* prisoner, bool prisonBreak) {
    if (!prisoner) return;
    PrisonComponent* cell = prisoner->prison.Get();
    // With no cell the value -1 cannot match the test for cell 0 below.
    const int saveID = cell ? cell->saveID : -1;

    // Tutorial steps, each tested with the values as they are by then.
    const int called = player->prisonerCount;
    if (player->tutorState == ETutorState::waitingPrisonerN_5 && called >= 5 && saveID == 0 && tutorSignal)
        tutorSignal->Dispatch();
    if (player->tutorState == ETutorState::waitingPrisonerN_8 && called >= 8 && tutorSignal)
        tutorSignal->Dispatch();
    if (player->tutorState == ETutorState::waitingPrisonerN_15 && called >= 15 && tutorSignal)
        tutorSignal->Dispatch();
    if (player->tutorState == ETutorState::waitingPrisonerN_50 && called >= 50 && tutorSignal)
        tutorSignal->Dispatch();

    CreateFreePrisonerText(prisoner, prisonBreak);

    PrisonData* data = cell ? FindPrisonData(*player, saveID) : nullptr;
    if (data) {
        // Only a man already in his cell was counted as serving. Releasing one from 4 prisoners, 4
        // serving and 1 free bed leaves 3, 3 and 2.
        if (prisoner->state == ECharacterState::inPrison && data->servingCount > 0) data->servingCount -= 1;
        data->prisonerCount -= 1;
        data->freeBedCount += 1;
        // Keeps servingCount from exceeding the prisoners left, and a negative prisonerCount from
        // pulling it below zero.
        data->servingCount = std::min(data->servingCount, std::max(data->prisonerCount, 0));
    }

    freePrisoners.emplace_back(prisoner);
    if (engine::CapsuleCollider* body = prisoner->capsuleCollider.Get()) body->SetEnabled(true);
    if (engine::GameObject* bar = prisoner->radialProgressbar.Get()) bar->SetActive(false);

    engine::NavMeshAgent* agent = prisoner->agent.Get();
    // An escapee runs at double speed. Setting it here also matters to a man who is eating: that
    // pause restores his old speed only while the speed is still zero.
    if (agent) agent->speed = config->normalSpeed * (prisonBreak ? 2.0f : 1.0f);
    if (prisonBreak) {
        if (agent) agent->avoidancePriority = kEscapeePriority;
        // While one ride is on, further escapees run without the camera.
        if (!prisonerCam) FollowEscapee(*prisoner);
        prisoner->SetAnimTrigger(engine::anim::kJailbreak);
    } else {
        prisoner->SetAnimTrigger(engine::anim::kFree);
    }

    if (!behindScenePoints.empty()) {
        const int pick = world().random.Range(0, static_cast<int>(behindScenePoints.size()));
        // If the drawn exit no longer exists, movePos keeps its earlier value.
        if (BehindScenePoint* exit = behindScenePoints[static_cast<size_t>(pick)].Get())
            prisoner->movePos = exit->transform().position();
    }
    if (agent) {
        // The agent is enabled before it is given its destination.
        agent->SetEnabled(true);
        agent->SetDestination(prisoner->movePos);
    }

    // Furniture may break in reaction, while he is still listed in the cell.
    if (prisonerFreeSignal && cell) prisonerFreeSignal->Dispatch(cell);
    if (refreshReqSignal) refreshReqSignal->Dispatch(game->currentPrisonerPageIndex);

    if (cell) {
        cell->RemovePrisoner(prisoner);
        if (data) cell->RefreshPrisonerCountText(data->unlockedBedCount);
    }
    SaveGame();
    RemovePrisoner(prisoner);
}

void PrisonerSystem::RemovePrisoner(PrisonerComponent* prisoner) {
    auto& all = allPrisoners;
    for (auto it = all.begin(); it != all.end(); ++it) {
        // Compares by identity and stops at the first match; a prisoner who is not listed changes
        // nothing.
        if (it->Get() == prisoner) {
            all.erase(it);
            return;
        }
    }
}

void PrisonerSystem::CreateFreePrisonerText(PrisonerComponent* prisoner, bool prisonBreak) {
    const std::vector<std::string>* texts = &config->prisonBreakText;
    if (!prisonBreak) {
        // The roll runs from 0 to 99. If kFreeTextChance were 30, rolls below 70 would stay silent
        // and 70 to 99 would show a text. A prison break skips the roll.
        if (world().random.Range(0, 100) < 100 - kFreeTextChance) return;
        texts = &config->freeText;
    }
    if (texts->empty()) return;
    const std::string& text =
        (*texts)[static_cast<size_t>(world().random.Range(0, static_cast<int>(texts->size())))];
    engine::GameObject* emotion = nullptr;
    if (!config->freeEmotions.empty()) {
        const int pick = world().random.Range(0, static_cast<int>(config->freeEmotions.size()));
        emotion = config->freeEmotions[static_cast<size_t>(pick)].Get();
    }
    if (PrisonerFreeEmotionComponent* bubble = prisoner->emotion.Get()) bubble->ActivatePopup(text, emotion);
}

void PrisonerSystem::FollowEscapee(PrisonerComponent& prisoner) {
    // Set before the tween starts, so that a second escape during the approach does not begin
    // another ride.
    prisonerCam = true;
    CameraShowcase::DeactivateJoystick(playerMove);
    CameraShowcase::Detach(playerMove);
    engine::Ref<PrisonerComponent> escapee = &prisoner;
    // Aims at where he is now, although he runs on; Attach closes the remaining gap on arrival.
    // The return is started even if he is gone by then, otherwise the joystick would stay off.
    // Approach, ride and return take about 0.5, 3 and 0.5 s.
    CameraShowcase::MoveTarget(world(), playerMove, prisoner.transform().position(), kFollowApproach,
                               [this, escapee] {
                                   // The camera runs with him until it is called back.
                                   if (PrisonerComponent* p = escapee.Get())
                                       CameraShowcase::Attach(playerMove, p->gameObject());
                                   StartRoutine(MoveCameraToPlayer(kFollowRideMs, kFollowReturn));
                               });
}

engine::Routine PrisonerSystem::MoveCameraToPlayer(int delayTime, float moveToPlayerTime) {
    co_await engine::WaitMs(delayTime);
    // The flag is cleared last, once the target is back; ReturnToPlayer also calls this when there
    // is no avatar, so the camera does not stay reserved.
    CameraShowcase::ReturnToPlayer(world(), playerMove, moveToPlayerTime, [this] { prisonerCam = false; });
}

void PrisonerSystem::DeclareInjections(Velden::InjectionSlots& slots) {
    // The base class declares its own slots first; the two below are added to them.
    GameSystem::DeclareInjections(slots);
    slots.Add(deleteObjects);
    slots.Add(playerMove);
}

const std::vector<engine::Ref<PrisonComponent>>& PrisonerSystem::Cells(const PrisonerSystem* s) {
    // Static because a reference is returned: a plain local would be gone by the time the caller
    // reads it. A null system thus gives an empty list that can be looped over without a check.
    static const std::vector<engine::Ref<PrisonComponent>> none;
    return s ? s->allPrisons : none;
}

const std::vector<engine::Ref<PrisonerComponent>>& PrisonerSystem::Prisoners(const PrisonerSystem* s) {
    static const std::vector<engine::Ref<PrisonerComponent>> none;
    // The list holds Refs, so callers must test each entry before using it.
    return s ? s->allPrisoners : none;
}

const std::vector<engine::Ref<BehindScenePoint>>& PrisonerSystem::Exits(const PrisonerSystem* s) {
    static const std::vector<engine::Ref<BehindScenePoint>> none;
    // Same fallback as Cells: no system means no exits.
    return s ? s->behindScenePoints : none;
}
