#pragma once
// UnlockZonesSystem: the zones of the prison are bought in their buy window
// (dwell-to-open on the zone's floor marker) or open for free: helper rooms
// when enough prisoners have been called, the dining room at its tutorial
// step, and zones that belong to a bought cell.
#include <array>
#include <vector>

#include "engine/core/ref.h"
#include "engine/signals/connection_list.h"
#include "engine/time/routine.h"
#include "framework/game_system.h"
#include "progression/unlock_zone_component.h"
#include "ui/dwell_zone.h"

namespace engine {
class Transform;
}
class UnlockZoneWindowComponent;
class UpdateMoneySignal;
class BuildNavMeshSignal;
class TutorSignal;
class CreatePrisonerSignal;
class PlayerMoveSystem;
class StockSystem;

class UnlockZonesSystem : public Velden::GameSystem {
public:
    void DeclareInjections(Velden::InjectionSlots& slots) override;

    engine::Ref<UnlockZoneWindowComponent> buyWindow;
    engine::Ref<UnlockZoneComponent> dinningRoom;  // the kitchen with its dining room
    engine::Ref<UnlockZoneComponent> cleanerRoom;
    engine::Ref<UnlockZoneComponent> adminRoom;
    engine::Ref<UnlockZoneComponent> workerRoom;   // the clothes deliverers' room
    engine::Ref<UnlockZoneComponent> deliverRoom;  // the food deliverers' room

    void OnInit() override;
    void OnUpdate() override;

    // The dwell-to-open cycle.
    void OnUnlockItemEnter(engine::Transform& other);
    void OnUnlockItemExit();
    void OpenWindow();
    void OnExitButtonClicked();
    // The zone window's buy button.
    void BuyPrisonCellButtonClicked();

    // The purchase path.
    void UnlockZone(UnlockZoneComponent* zone);
    void ShowUnlockEffects(UnlockZoneComponent* zone);
    // The free path; its showcase runs on this system.
    void UnlockFreeZone(UnlockZoneComponent* zone);
    // The tutorial's dining-room step.
    void UnlockDinningRoom();
    // Free room unlocks by prisoner count, at most one per call.
    void OnPrisonerCreated(const std::vector<int32_t>& prisoners);
    // Waits `delayTime` ms of real time, then brings the camera back to the
    // avatar over `moveToPlayerTime` s and gives the joystick back.
    engine::Routine MoveCameraToPlayer(int delayTime, float moveToPlayerTime);

    UnlockZoneComponent* currentUnlockZone() const { return dwell.Current(); }
    float currentTime() const { return dwell.currentTime; }
    bool IsUnlocked(const UnlockZoneComponent* zone) const;

private:
    struct CountRoom {
        UnlockZoneComponent* room;
        int threshold;
    };
    // The rooms that open at a prisoner count, in the order they open.
    std::array<CountRoom, 4> CountRooms() const;
    // Writes on each locked room how far the prison is from opening it.
    void ShowRoomCounts();

    StockSystem* stockSystem = nullptr;
    PlayerMoveSystem* playerMove = nullptr;
    engine::Routine UnlockFreeZoneRoutine(engine::Ref<UnlockZoneComponent> zone);
    // Shown and hidden sets, stocks, haptic and navigation of an unlock.
    void RevealZone(UnlockZoneComponent& zone, bool haptic);
    void RefreshStocks();
    void RecordUnlock(const UnlockZoneComponent& zone);
    void Save();

    DwellZone<UnlockZoneComponent> dwell;
    UpdateMoneySignal* updateMoneySignal = nullptr;
    BuildNavMeshSignal* buildNavMeshSignal = nullptr;
    TutorSignal* tutorSignal = nullptr;
    CreatePrisonerSignal* createPrisonerSignal = nullptr;
    engine::ConnectionList connections;
};
