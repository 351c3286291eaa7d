#pragma once
// LoadingSystem: the world set-up. Its OnInit runs before every other game
// system's: it fills the world model references the others read, completes
// the player record on the very first start, and makes the scene match the
// saved progress.
//
// The designer arrays hold the scene objects of the buy and hiring zones; an
// entry's position is its save id, so their order is part of the save format.
// They are plain object references: each entry's zone component is read from
// its object, which keeps this system independent of the zone classes.
#include <vector>

#include "engine/core/ref.h"
#include "engine/time/routine.h"
#include "framework/game_system.h"

namespace engine {
class Joystick;
}
class PrisonComponent;
class PrisonerSystem;
class PlayerMoveSystem;
class CleanerSystem;
class PantryWorkersSystem;
class FoodWorkersSystem;

class LoadingSystem : public Velden::GameSystem {
public:
    void DeclareInjections(Velden::InjectionSlots& slots) override;

    engine::Ref<engine::GameObject> prisoner;  // prisoner template; unused by the set-up
    std::vector<engine::Ref<engine::GameObject>> unlockPrisonCells;
    std::vector<engine::Ref<engine::GameObject>> unlockZones;
    std::vector<engine::Ref<engine::GameObject>> cleanerZones;
    std::vector<engine::Ref<engine::GameObject>> adminZones;
    std::vector<engine::Ref<engine::GameObject>> pantryWorkerZones;
    std::vector<engine::Ref<engine::GameObject>> foodWorkerZones;
    engine::Ref<engine::Joystick> joystick;
    // Off in a prison reached later: its record starts past the tutorial.
    bool tutorial = true;
    // Above 0: the money the record begins with (a prison reached later
    // starts without the tutorial's first earnings).
    float startMoney = 0.0f;
    // Entries of unlockZones open from the first start: what the tutorial
    // opens for free (the kitchen) in a prison played without it.
    std::vector<engine::Ref<engine::GameObject>> openZones;

    void OnInit() override;
    // The first-launch routine: polls the analytics service every 0.01 s
    // until it is ready, then reports the first launch.
    engine::Routine Analytics();

    // Whether the cell behind buy zone `index` is a single cell.
    bool IsSingleCell(size_t index) const;

    // Restore of saved progress, in the order OnInit calls them.
    void GetZonesSaves();
    void GetPrisonSaves();
    void GetCleanerSaves();
    void GetAdminsSaves();
    void GetPantryWorkersSaves();
    void GetFoodWorkersSaves();

    // Puts the cell's serving prisoners (its saved prisonerCount) back in
    // the cell in their in-cell form; called by GetPrisonSaves once the
    // tutorial is over.
    void CreatePrisoner(PrisonComponent& prison);

private:
    FoodWorkersSystem* foodWorkers = nullptr;
    PantryWorkersSystem* pantryWorkers = nullptr;
    CleanerSystem* cleaners = nullptr;
    PlayerMoveSystem* playerMove = nullptr;
    PrisonerSystem* prisonerSystem = nullptr;
    void FirstStartInit();
    // Brings the loaded record's numbers into range for this prison.
    void RepairRecord();
};
