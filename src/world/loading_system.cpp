#include "world/loading_system.h"

#include "data/player_data.h"
#include "engine/core/world.h"
#include "engine/ui/joystick.h"
#include "framework/bootstrap.h"
#include "player/player_component.h"

// Classes of other subsystems are read when they exist in the tree.
#if __has_include("prison/prison_component.h")
#include "prison/prison_component.h"
#define CELLBLOCK_HAS_PRISON_COMPONENT 1
#endif
#if __has_include("progression/unlock_prison_component.h")
#include "progression/unlock_prison_component.h"
#define CELLBLOCK_HAS_UNLOCK_PRISON 1
#endif
#if __has_include("progression/restore_progress.h")
#include "progression/restore_progress.h"
#define CELLBLOCK_HAS_RESTORE_PROGRESS 1
#endif
#if __has_include("intake/behind_scene_point.h")
#include "intake/behind_scene_point.h"
#define CELLBLOCK_HAS_BEHIND_SCENE_POINT 1
#endif

void LoadingSystem::OnInit() {
    game->allPrisoners.clear();
    game->playerStack.clear();
    game->deleteQueue.clear();
    PlayerComponent* avatar = world().FindObjectOfType<PlayerComponent>();
    if (avatar) avatar->ResolveParts();
    game->player = avatar;
#ifdef CELLBLOCK_HAS_BEHIND_SCENE_POINT
    {
        std::vector<BehindScenePoint*> points = world().FindObjectsOfType<BehindScenePoint>();
        game->behindScenePoints.assign(points.begin(), points.end());
    }
#endif
    game->joystick =
        joystick ? joystick : engine::Ref<engine::Joystick>(world().FindObjectOfType<engine::Joystick>());

    if (player->firstStart) {
        StartRoutine(Analytics());
        FirstStartInit();
        if (auto* boot = Velden::Bootstrap::Instance()) boot->SaveGame();
    }

    GetZonesSaves();
    GetPrisonSaves();
    GetCleanerSaves();
    GetAdminsSaves();
    GetPantryWorkersSaves();
    GetFoodWorkersSaves();
}

bool LoadingSystem::IsSingleCell(size_t index) const {
    if (index >= unlockPrisonCells.size()) return false;
    engine::GameObject* zone = unlockPrisonCells[index].Get();
    if (!zone) return false;
#if defined(CELLBLOCK_HAS_UNLOCK_PRISON) && defined(CELLBLOCK_HAS_PRISON_COMPONENT)
    if (auto* unlock = zone->GetComponent<UnlockPrisonComponent>()) {
        if (PrisonComponent* cell = unlock->prison.Get()) return cell->single;
    }
#endif
#ifdef CELLBLOCK_HAS_PRISON_COMPONENT
    // A zone placed on (or inside) its cell.
    if (auto* cell = zone->GetComponentInParent<PrisonComponent>()) return cell->single;
#endif
    return false;
}

void LoadingSystem::FirstStartInit() {
    // Whatever a record held before its first launch completed is rebuilt.
    player->unlockedZones.emplace();
    player->unlockedCleaners.emplace();
    player->unlockedAdmins.emplace();
    player->unlockedPantryWorkers.emplace();
    player->unlockedFoodWorkers.emplace();
    auto& cells = player->unlockedPrisonSaves.emplace();
    for (size_t i = 0; i < unlockPrisonCells.size(); ++i) {
        PrisonData& data = cells[static_cast<int>(i)];
        PrisonUpgrade piece = IsSingleCell(i)
                                  ? PrisonUpgrade(EPrisonInventory::single, EPrisonUpgradeType::single)
                                  : PrisonUpgrade(EPrisonInventory::bed_1, EPrisonUpgradeType::bed_1);
        if (i == 0) data.prisonUnlocked = true;
        data.prisonUpgrades.push_back(piece);
    }
}

engine::Routine LoadingSystem::Analytics() {
    while (true) {
        co_await engine::WaitSeconds(0.01);
        engine::Analytics& analytics = world().analytics();
        if (!analytics.IsInitialized()) continue;
        player->firstStart = false;
        if (auto* boot = Velden::Bootstrap::Instance()) boot->SaveGame();
        analytics.DesignEvent("first_game_launch", 0.0f);
        analytics.DesignEvent("tutorial_started", 0.0f);
        co_return;
    }
}

// The restore of bought zones, cells and helpers belongs to the subsystems
// that own those zones; until their components exist these steps have
// nothing to switch.
void LoadingSystem::GetZonesSaves() {
#ifdef CELLBLOCK_HAS_RESTORE_PROGRESS
    RestoreZones(unlockZones, *player);
#endif
}
void LoadingSystem::GetPrisonSaves() {
#ifdef CELLBLOCK_HAS_RESTORE_PROGRESS
    RestorePrisonCells(unlockPrisonCells, *player, *config, {}, [] {
        if (auto* boot = Velden::Bootstrap::Instance()) boot->SaveGame();
    });
#endif
}
void LoadingSystem::GetCleanerSaves() {}
void LoadingSystem::GetAdminsSaves() {}
void LoadingSystem::GetPantryWorkersSaves() {}
void LoadingSystem::GetFoodWorkersSaves() {}
