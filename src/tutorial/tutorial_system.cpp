/*
 * Runs the tutorial as a state machine: the state in the player record is the index into
 * tutorSteps, and each TutorSignal moves it on by one. OnInit connects the signal and restores the
 * saved state. NextStep switches off the old step's objects, brings in the new step and saves. A
 * step with showNewZone leaves its activation to a camera flight that ends in ArrivedAtNewZone.
 * OnUpdate aims the player's arrow and raises the signal itself once a second cell is owned.
 */
#include "tutorial/tutorial_system.h"

#include <string>

#include <glm/glm.hpp>

#include "engine/core/enum_names.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "events/signals.h"
#include "player/player_move_system.h"
#include "prison/camera_showcase.h"
#include "prison/prisoner_system.h"
#include "progression/camera_return.h"
#include "progression/unlock_zones_system.h"
#include "progression/upgrade_prisons_system.h"
#include "tutorial/tutorial_hint_component.h"

namespace {
constexpr float kNewZoneFlightTime = 1.0f;

void SetAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool on) {
    for (auto& o : objects)
        if (engine::GameObject* g = o.Get()) g->SetActive(on);
}

void SetActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.Get()) g->SetActive(on);
}

int Index(ETutorState s) {
    return static_cast<int>(s);
}
}  // namespace

void TutorialSystem::TutorStep::Describe(engine::Fields<TutorStep>& f) {
    f.Field("showNewZone", &TutorStep::showNewZone)
        .Field("showArrows", &TutorStep::showArrows)
        .Field("state", &TutorStep::state)
        .Field("tutorPoint", &TutorStep::tutorPoint)
        .Field("activateObjects", &TutorStep::activateObjects)
        .Field("permanentActiveObjects", &TutorStep::permanentActiveObjects);
}

void TutorialSystem::OnInit() {
    tutorSignal = &engine::Signals::Get<TutorSignal>();
    connections.Add(tutorSignal->Listen([this] { NextStep(); }));
    // The steps' hints count the prisoners served.
    std::vector<TutorialHintComponent*> hints;
    for (const TutorStep& step : tutorSteps)
        for (const auto* objects : {&step.activateObjects, &step.permanentActiveObjects})
            for (const auto& ref : *objects)
                if (engine::GameObject* o = ref.Get())
                    o->GetComponentsInChildren<TutorialHintComponent>(hints, true);
    // Done before InitTutor switches objects on, so that a hint shown there can already count.
    for (TutorialHintComponent* hint : hints) hint->prisoners = prisonerSystem;
    InitTutor();
}

// Gives null when the list has no entry for the state, so callers must check. The pointer leads
// into tutorSteps, which must not be resized while it is in use.
TutorialSystem::TutorStep* TutorialSystem::Step(ETutorState s) {
    const int i = Index(s);
    return i >= 0 && static_cast<size_t>(i) < tutorSteps.size() ? &tutorSteps[static_cast<size_t>(i)]
                                                                : nullptr;
}

int TutorialSystem::UnlockedCellCount() const {
    if (!player->unlockedPrisonSaves) return 0;
    int n = 0;
    for (const auto& [id, cell] : *player->unlockedPrisonSaves) n += cell.prisonUnlocked ? 1 : 0;
    return n;
}

// A save from the middle of the clothes or food lesson goes back to a step where that lesson can
// be played again: moveToTakeFood resumes as waitingPrisonerHungry. States not listed resume as
// saved.
ETutorState TutorialSystem::ResumeState(ETutorState saved) {
    switch (saved) {
        case ETutorState::takeClothes:
        case ETutorState::moveToPrisoner:
            return ETutorState::moveToSelectPrisoner;
        // The raid lesson starts over by itself: its first roll comes 2 s
        // after the start and is certain. Going back to the first lesson
        // would tell a player with cells full of prisoners to call them in.
        case ETutorState::lookHungryPrisonerAndUnlockDinningRoom:
        case ETutorState::moveToTakeFood:
        case ETutorState::feedPrisoner:
            return ETutorState::waitingPrisonerHungry;
        default:
            return saved;
    }
}

void TutorialSystem::InitTutor() {
    // The checks below use the state as saved, before ResumeState may set it back. They compare
    // with >, so the order of the ETutorState values matters.
    const ETutorState s = player->tutorState;
    if (s > ETutorState::waitingRaid) SetActive(securityUpgrades, true);
    if (s > ETutorState::upgradeSecurity) SetActive(playerUpgrades, true);
    if (s > ETutorState::waitingPrisonerN_15) {
        auto maxed = [this](int cell) {
            // A cell without a record counts as not maxed, so its upgrade zone is shown.
            const PrisonData* d = FindPrisonData(*player, cell);
            return d && d->maximumUpgrades;
        };
        if (!maxed(0)) SetActive(firstUpgradeZone, true);
        if (!maxed(1)) SetActive(secondUpgradeZone, true);
        if (upgradePrisons) upgradePrisons->ShowUpgradeZones();
    }
    // Stored with the next save.
    player->tutorState = ResumeState(s);
    // The position in the list decides a step's state and overwrites whatever value was filled in,
    // so reordering the list changes which step belongs to which state.
    for (size_t i = 0; i < tutorSteps.size(); ++i) tutorSteps[i].state = static_cast<ETutorState>(i);
    TutorStep* step = Step(player->tutorState);
    if (!step) return;
    SetAll(step->activateObjects, true);
    ShowArrows(*step);
}

void TutorialSystem::ShowArrows(const TutorStep& step) {
    SetActive(tutorArrow, step.showArrows);
    SetActive(playerArrow, step.showArrows);
    // The marker moves to the step's point even while its arrow is hidden; without a point it
    // stays where it was.
    if (engine::GameObject* marker = tutorArrow.Get())
        if (engine::GameObject* point = step.tutorPoint.Get())
            marker->transform.SetPosition(point->transform.position());
}

void TutorialSystem::NextStep() {
    const ETutorState s = player->tutorState;
    // The last state is final; a late signal changes nothing.
    if (s >= ETutorState::tutorialEnd) return;
    // The permanentActiveObjects of the old step are left on.
    if (TutorStep* old = Step(s)) SetAll(old->activateObjects, false);
    // Reports the step being left, numbered from 1: index 0 is sent as "tutorial_step1_" and the
    // state's name.
    world().analytics().DesignEvent(
        "tutorial_step" + std::to_string(Index(s) + 1) + "_" + std::string(engine::EnumToString(s)), 0.0f);
    const ETutorState next = static_cast<ETutorState>(Index(s) + 1);
    // Must come before ShowNewZone, which reads the current state to find its step.
    player->tutorState = next;
    TutorStep* t = Step(next);
    if (t) {
        if (t->showNewZone) {
            // The step's objects stay as they are for now; ArrivedAtNewZone switches them on when
            // the flight ends.
            ShowNewZone(kNewZoneFlightTime);
        } else {
            SetAll(t->activateObjects, true);
            SetAll(t->permanentActiveObjects, true);
            // Only the end of the dining room's flight unlocks it; without a
            // flight the unlock starts at once so the tutorial can go on.
            if (next == ETutorState::lookHungryPrisonerAndUnlockDinningRoom && unlockZones)
                unlockZones->UnlockDinningRoom();
        }
    }
    if (next == ETutorState::tutorialEnd) world().analytics().DesignEvent("tutorial_completed", 0.0f);
    // If the calls above led to another NextStep, the state has moved on and the arrows belong to
    // the newer step, so this one leaves them alone.
    if (t && player->tutorState == next) ShowArrows(*t);
    if (next == ETutorState::prisonUpgrade) {
        SetActive(firstUpgradeZone, true);
        SetActive(secondUpgradeZone, true);
        // Cells bought beyond the first two are furnished the same way.
        if (upgradePrisons) upgradePrisons->ShowUpgradeZones();
    }
    SaveGame();
}

void TutorialSystem::ShowNewZone(float cameraMoveTime) {
    // The index is fixed here because the state may advance during the flight; the arrival must
    // still act on the step that the flight was made for.
    const int index = Index(player->tutorState);
    TutorStep* step = Step(player->tutorState);
    if (!step) return;
    CameraShowcase::Detach(playerMove);
    engine::GameObject* point = step->tutorPoint.Get();
    // The callback holds a Ref instead of a bare this, so a flight ending after the system is gone
    // does nothing.
    engine::Ref<TutorialSystem> self = this;
    auto arrive = [self, index] {
        if (TutorialSystem* t = self.Get()) t->ArrivedAtNewZone(index);
    };
    // With no point to fly to, the arrival runs at once, so the step's objects still come on.
    if (!point) {
        arrive();
        return;
    }
    CameraShowcase::MoveTarget(world(), playerMove, point->transform.position(), cameraMoveTime, arrive);
}

void TutorialSystem::ArrivedAtNewZone(int stepIndex) {
    if (stepIndex < 0 || static_cast<size_t>(stepIndex) >= tutorSteps.size()) return;
    TutorStep& step = tutorSteps[static_cast<size_t>(stepIndex)];
    SetAll(step.activateObjects, true);
    SetAll(step.permanentActiveObjects, true);
    if (static_cast<ETutorState>(stepIndex) == ETutorState::lookHungryPrisonerAndUnlockDinningRoom &&
        unlockZones) {
        // In this case no camera return is started here; the other steps start one below.
        unlockZones->UnlockDinningRoom();
    } else {
        StartRoutine(MoveCameraToPlayer(1000, 0.4f));
    }
}

engine::Routine TutorialSystem::MoveCameraToPlayer(int delayTime, float moveToPlayerTime) {
    return CameraReturnRoutine(&world(), playerMove, delayTime, moveToPlayerTime);
}

void TutorialSystem::OnUpdate() {
    if (player->tutorState == ETutorState::tutorialEnd) return;
    // Any cell bought counts, also one bought before this step came.
    if (player->tutorState == ETutorState::unlockSecondPrisonCell && UnlockedCellCount() > 1) {
        // The listener from OnInit answers this with NextStep, so the step must not be looked up
        // before it; the return leaves the arrow to the next update.
        tutorSignal->Dispatch();
        return;
    }
    TutorStep* step = Step(player->tutorState);
    engine::GameObject* arrow = playerArrow.Get();
    if (!step || !arrow) return;
    engine::GameObject* point = step->tutorPoint.Get();
    if (!point) return;
    const glm::vec3 target = point->transform.position();
    if (step->showArrows) {
        // Hides the arrow once it is nearer to the point than kArrowHideDistance and shows it
        // again farther out. Steps without showArrows skip this, so the arrow keeps the hidden
        // state set by ShowArrows.
        const bool far = glm::distance(arrow->transform.position(), target) >= kArrowHideDistance;
        if (arrow->activeSelf() != far) arrow->SetActive(far);
    }
    arrow->transform.LookAt(target);
    // LookAt also tilts the arrow toward a higher or lower target; keeping only the turn about y
    // leaves it level.
    const glm::vec3 e = arrow->transform.eulerAngles();
    arrow->transform.SetEulerAngles(glm::vec3(0.0f, e.y, 0.0f));
}

// The base class adds its own slots first. OnInit already uses prisonerSystem and, through
// InitTutor, upgradePrisons, so the slots have to be filled before it runs.
void TutorialSystem::DeclareInjections(Velden::InjectionSlots& slots) {
    GameSystem::DeclareInjections(slots);
    slots.Add(playerMove);
    slots.Add(unlockZones);
    slots.Add(upgradePrisons);
    slots.Add(prisonerSystem);
}
