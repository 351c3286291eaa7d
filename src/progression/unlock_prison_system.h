#pragma once
// UnlockPrisonSystem: cells are bought one after another at their sale
// markers (dwell-to-open, then the buy window). A purchase opens the cell,
// retires the marker, makes the next marker available, may open a zone that
// belongs to the cell, and saves.
#include <vector>

#include "engine/core/ref.h"
#include "engine/signals/connection_list.h"
#include "framework/game_system.h"
#include "progression/unlock_prison_component.h"
#include "ui/dwell_zone.h"

namespace engine {
class Transform;
}
class BuyPrisonCellWindowComponent;
class UnlockZonesSystem;
class UpdateMoneySignal;
class BuildNavMeshSignal;
class UpdateSecuritySignal;
class TutorSignal;
class PrisonerSystem;
class PlayerMoveSystem;

class UnlockPrisonSystem : public Velden::GameSystem {
public:
    void DeclareInjections(Velden::InjectionSlots& slots) override;

    engine::Ref<BuyPrisonCellWindowComponent> buyWindow;

    void OnInit() override;
    void OnUpdate() override;

    void OnUnlockPrisonEnter(engine::Transform& other);
    void OnUnlockPrisonExit();
    void OpenWindow();
    void OnExitUnlockWindowButtonClicked();
    void BuyPrisonCellButtonClicked();
    // Opens the cell of the current marker.
    void UnlockPrison();
    // Shows the markers that wait for the prisoner count, once it is reached.
    void OfferWaitingCells();

    UnlockPrisonComponent* currentUnlockPrison() const { return dwell.Current(); }
    float currentTime() const { return dwell.currentTime; }

private:
    PlayerMoveSystem* playerMove = nullptr;
    PrisonerSystem* prisonerSystem = nullptr;
    DwellZone<UnlockPrisonComponent> dwell;
    UpdateMoneySignal* updateMoneySignal = nullptr;
    BuildNavMeshSignal* buildNavMeshSignal = nullptr;
    UpdateSecuritySignal* updateSecuritySignal = nullptr;
    TutorSignal* tutorSignal = nullptr;
    UnlockZonesSystem* unlockZoneSystem = nullptr;
    std::vector<UnlockPrisonComponent*> markers;  // reused by OfferWaitingCells
    engine::ConnectionList connections;
};
