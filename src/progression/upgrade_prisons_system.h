#pragma once
// UpgradePrisonsSystem: a bought cell is furnished piece by piece along the
// configured chain. Standing in the cell's upgrade zone opens the upgrade
// window (dwell-to-open), which offers the chain's next piece in three
// variants with their prices and bonuses. A purchase installs the piece with
// a short camera showcase, adds a bed where the piece is one, and moves the
// cell on; at the end of the chain the cell's zone hides for good.
#include <vector>

#include "data/game_config.h"
#include "data/player_data.h"
#include "engine/core/ref.h"
#include "engine/signals/connection_list.h"
#include "engine/time/routine.h"
#include "framework/game_system.h"
#include "prison/prison_component.h"
#include "ui/dwell_zone.h"

namespace engine {
class Transform;
}
class PrisonUpgradeComponent;
class UpgradePrisonWindowComponent;
class UpdateMoneySignal;
class UpdateSecuritySignal;
class TutorSignal;
class BuildNavMeshSignal;
class PlayerMoveSystem;

class UpgradePrisonsSystem : public Velden::GameSystem {
public:
    void DeclareInjections(Velden::InjectionSlots& slots) override;

    engine::Ref<UpgradePrisonWindowComponent> upgradeWindow;
    std::vector<engine::Ref<PrisonUpgradeComponent>> upgrades;  // the window's variant buttons

    static constexpr float kCameraToCellTime = 0.4f;
    static constexpr int kShowcaseHoldMs = 1000;
    static constexpr float kCameraBackTime = 0.3f;
    static constexpr float kSecurityBarTime = 0.3f;
    static constexpr float kForgetMaxedCellTime = 1.0f;

    void OnInit() override;
    void OnUpdate() override;

    void OnUpgradesEnter(engine::Transform& other);
    void OnUpgradesExit();
    void OnExitButtonClick();
    void OpenWindow();
    // Fills the variant buttons with the current cell's next piece; single
    // cells skip the chain's beds.
    void RefreshUpgradeUI();
    void OnUpgradeButtonClicked(PrisonUpgradeComponent& upgrade);
    void ShowUnlockEffects(const PrisonUpgrade& upgrade);
    void SetMaximumUpgradesState();
    void TrackAnalytics(EPrisonUpgradeType upgradeType, int prisonID);
    engine::Routine MoveCameraToPlayer();
    engine::Routine TimeToResetCurrentPrison(float time);

    // Shows the upgrade zone of every bought cell that has not reached its
    // maximum (the tutorial's upgrade step, and every start after it).
    void ShowUpgradeZones();

    PrisonComponent* currentPrison() const { return dwell.Current(); }
    float currentTime() const { return dwell.currentTime; }

private:
    PlayerMoveSystem* playerMove = nullptr;
    void CameraBack();
    const PrisonUpgrades* PriceOf(int cell, EPrisonUpgradeType model) const;

    DwellZone<PrisonComponent> dwell;
    UpdateMoneySignal* updateMoneySignal = nullptr;
    UpdateSecuritySignal* updateSecuritySignal = nullptr;
    TutorSignal* tutorSignal = nullptr;
    BuildNavMeshSignal* buildNavMeshSignal = nullptr;
    engine::ConnectionList connections;
};
