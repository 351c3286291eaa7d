#pragma once
// UpgradeSecuritySystem: the security upgrade area and its window. A level
// bought raises the strength the security level starts from and dresses
// the guards in that level's model, shown with the camera.
#include <vector>

#include "engine/core/ref.h"
#include "engine/signals/connection_list.h"
#include "engine/time/routine.h"
#include "framework/game_system.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class SecurityPersonComponent;
class TutorSignal;
class UpdateMoneySignal;
class UpdateSecuritySignal;
class UpgradeSecurityWindowComponent;
class PlayerMoveSystem;

class UpgradeSecuritySystem : public Velden::GameSystem {
public:
    void DeclareInjections(Velden::InjectionSlots& slots) override;

    std::vector<engine::Ref<SecurityPersonComponent>> securityPersons;
    engine::Ref<engine::GameObject> upgradeSecurityPoint;  // where the camera shows the guards
    engine::Ref<UpgradeSecurityWindowComponent> securityWindow;

    static constexpr float kSecurityBarTime = 0.3f;
    static constexpr float kShowcaseFlight = 1.0f;
    static constexpr int kShowcaseStayMs = 1000;
    static constexpr float kShowcaseReturn = 0.5f;

    void OnInit() override;

    void OnUpradeZoneEnter(engine::Transform& other);
    void OnUpgradeZoneExit();
    void RefreshWindow();
    void OnUpgradeButtonClicked();
    // Shows the model of the saved level on every guard; with FX each guard
    // also plays his effect and gives one haptic pulse.
    void UpgradeSecurityModels(bool FX);
    engine::Routine MoveCameraToPlayer(int delayTime, float moveToPlayerTime);

private:
    PlayerMoveSystem* playerMove = nullptr;
    UpdateMoneySignal* updateMoneySignal = nullptr;
    UpdateSecuritySignal* updateSecuritySignal = nullptr;
    TutorSignal* tutorSignal = nullptr;
    engine::ConnectionList connections;
};
