#pragma once
// CleanerSystem: drives every hired cleaner, one state machine each, every
// frame: to the nearest broken piece of cell furniture, clean it until its
// repair completes (several cleaners and the avatar may share one piece),
// then the next piece or back to the post. Nothing moves during a raid.
#include <vector>

#include "engine/core/ref.h"
#include "engine/signals/connection_list.h"
#include "framework/game_system.h"
#include "workers/cleaner_component.h"

class LockCleanerZone;
class PrisonerSystem;

class CleanerSystem : public Velden::GameSystem {
public:
    void DeclareInjections(Velden::InjectionSlots& slots) override;

    engine::Ref<CleanerComponent> cleaner;  // the template
    // The hiring markers, handed over by the world set-up at start, and the
    // hired cleaners in the order they were spawned.
    std::vector<engine::Ref<LockCleanerZone>> allCleanersZone;
    std::vector<engine::Ref<CleanerComponent>> cleaners;

    void OnInit() override;
    void OnUpdate() override;

    void CreateCleaners();
    // A cleaner at the zone's spawn point, turned to the template's
    // `startRotation`, appended to the list.
    CleanerComponent* SpawnCleaner(const LockCleanerZone& zone);

    void FindPlaceForCleaning(CleanerComponent& cleaner);
    void MoveToCleanPoint(CleanerComponent& cleaner);
    void CleanItem(CleanerComponent& cleaner);
    void MoveToStartPoint(CleanerComponent& cleaner);
    void OnRaid(bool state);

    // The broken piece nearest to `from`; the earlier one (cells in order,
    // pieces in order) wins a tie. Null when nothing is broken.
    PrisonItemComponent* NearestBroken(const glm::vec3& from) const;

private:
    PrisonerSystem* prisonerSystem = nullptr;
    void CompleteRepair(CleanerComponent& cleaner, PrisonItemComponent& item);
    engine::ConnectionList connections;
};
