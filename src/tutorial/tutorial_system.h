#pragma once
// TutorialSystem: leads a new player through the first stretch of play, one
// ETutorState at a time. For each state it shows a designer-chosen set of
// objects, puts a marker on the state's target and turns the avatar's arrow
// toward it. The systems that see the player's action dispatch TutorSignal;
// the tutorial then moves to the next state and saves.
#include <vector>

#include "data/player_data.h"
#include "engine/core/ref.h"
#include "engine/core/reflect_fwd.h"
#include "engine/signals/connection_list.h"
#include "engine/time/routine.h"
#include "framework/game_system.h"

namespace engine {
class GameObject;
}
class TutorSignal;
class UnlockZonesSystem;
class UpgradePrisonsSystem;
class PlayerMoveSystem;
class PrisonerSystem;

class TutorialSystem : public Velden::GameSystem {
public:
    void DeclareInjections(Velden::InjectionSlots& slots) override;

    // One tutorial state's designer data.
    struct TutorStep {
        bool showNewZone = false;  // fly the camera to tutorPoint first, show the objects on arrival
        bool showArrows = true;    // the world marker and the avatar's arrow
        ETutorState state = ETutorState::moveToSelectPrisoner;  // rewritten with the step's index
        engine::Ref<engine::GameObject> tutorPoint;
        std::vector<engine::Ref<engine::GameObject>> activateObjects;         // shown while current
        std::vector<engine::Ref<engine::GameObject>> permanentActiveObjects;  // shown from here on

        static void Describe(engine::Fields<TutorStep>& f);
    };

    engine::Ref<engine::GameObject> playerArrow;  // travels with the avatar
    std::vector<TutorStep> tutorSteps;            // indexed by state value
    engine::Ref<engine::GameObject> tutorArrow;   // world marker on the target
    engine::Ref<engine::GameObject> firstUpgradeZone;
    engine::Ref<engine::GameObject> secondUpgradeZone;
    engine::Ref<engine::GameObject> securityUpgrades;
    engine::Ref<engine::GameObject> playerUpgrades;

    static constexpr size_t kStepCount = 19;
    static constexpr float kArrowHideDistance = 4.0f;

    void OnInit() override;
    void OnUpdate() override;

    // Restores the tutorial's visible state at start, falling back from
    // states that cannot be resumed mid-way.
    void InitTutor();
    // Advances by one state (TutorSignal).
    void NextStep();
    void ShowNewZone(float cameraMoveTime);
    engine::Routine MoveCameraToPlayer(int delayTime, float moveToPlayerTime);

    // The state a saved state resumes in.
    static ETutorState ResumeState(ETutorState saved);

private:
    PrisonerSystem* prisonerSystem = nullptr;
    PlayerMoveSystem* playerMove = nullptr;
    TutorStep* Step(ETutorState s);
    int UnlockedCellCount() const;
    void ShowArrows(const TutorStep& step);
    void ArrivedAtNewZone(int stepIndex);

    TutorSignal* tutorSignal = nullptr;
    UnlockZonesSystem* unlockZones = nullptr;
    UpgradePrisonsSystem* upgradePrisons = nullptr;
    engine::ConnectionList connections;
};
