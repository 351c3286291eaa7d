/*
 * Prepares the world before play: it hands scene references to the worker, prisoner and movement
 * systems, then brings the player's record and the scene into agreement. OnInit drives this in one
 * pass, and its order matters: a first start rebuilds the record, the repair brings its numbers
 * into range for this scene and config, and the restores then read it. Cells, zones and helper
 * markers are matched to saved data by their position in the scene arrays. Prisoners put back in a
 * cell are listed twice, in the cell and in the prisoner system.
 */
#include "world/loading_system.h"

#include <algorithm>

#include "data/game_config.h"
#include "data/player_data.h"
#include "data/record_repair.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/ui/joystick.h"
#include "player/player_component.h"
#include "player/player_move_system.h"
#include "prison/behind_scene_point.h"
#include "prison/prison_component.h"
#include "prison/prison_item_component.h"
#include "prison/prisoner_component.h"
#include "prison/prisoner_system.h"
#include "progression/restore_progress.h"
#include "progression/unlock_prison_component.h"
#include "workers/cleaner_system.h"
#include "workers/food_workers_system.h"
#include "workers/lock_zones.h"
#include "workers/pantry_workers_system.h"

namespace {
// Keeps the output index for index with the input. An empty reference, or an object without a
// Zone, becomes a null entry instead of being skipped, so with three objects and an empty second
// one the third still sits at index 2.
template <class Zone>
void FillZones(std::vector<engine::Ref<Zone>>& out,
               const std::vector<engine::Ref<engine::GameObject>>& objects) {
    out.clear();
    for (auto& ref : objects) {
        engine::GameObject* o = ref.Get();
        out.emplace_back(o ? o->GetComponent<Zone>() : nullptr);
    }
}
}  // namespace

void LoadingSystem::OnInit() {
    // The helpers' systems keep their hiring markers; they spawn the hired
    // helpers at them in their own OnInit, after this one.
    if (cleaners) FillZones(cleaners->allCleanersZone, cleanerZones);
    if (pantryWorkers) FillZones(pantryWorkers->allPantryWorkersZone, pantryWorkerZones);
    if (foodWorkers) FillZones(foodWorkers->allFoodWorkersZone, foodWorkerZones);
    // Emptied before the restores run, because CreatePrisoner appends each prisoner it puts back.
    if (prisonerSystem) prisonerSystem->allPrisoners.clear();
    PlayerComponent* avatar = world().FindObjectOfType<PlayerComponent>();
    if (avatar) avatar->ResolveParts();
    if (playerMove) playerMove->avatar = avatar;
    if (prisonerSystem) {
        std::vector<BehindScenePoint*> points = world().FindObjectsOfType<BehindScenePoint>();
        prisonerSystem->behindScenePoints.assign(points.begin(), points.end());
    }
    // A joystick assigned to this system wins; otherwise the one found in the world is used.
    if (playerMove)
        playerMove->joystick =
            joystick ? joystick : engine::Ref<engine::Joystick>(world().FindObjectOfType<engine::Joystick>());

    // Analytics waits before its first check, so firstStart is still true in the record saved
    // here. If the game closes before the service is ready, the next launch takes this branch
    // again.
    if (player->firstStart) {
        StartRoutine(Analytics());
        FirstStartInit();
        SaveGame();
    }
    // Each repair is named in the log; what is left (a level of an empty
    // table) reads as the nearest valid one.
    RepairRecord();
    ClampSavedLevels(*player, *config);

    // The restores take the record as it stands, so the repair and the clamping have to come
    // first.
    GetZonesSaves();
    GetPrisonSaves();
    GetCleanerSaves();
    GetAdminsSaves();
    GetPantryWorkersSaves();
    GetFoodWorkersSaves();
}

// FirstStartInit and RepairRecord both ask here, so they agree on a cell's kind. The cell linked
// from the zone's UnlockPrisonComponent decides; without that link, the cell found on the object
// or its parents does. An index past the end, an empty entry or no cell at all counts as not
// single.
bool LoadingSystem::IsSingleCell(size_t index) const {
    if (index >= unlockPrisonCells.size()) return false;
    engine::GameObject* zone = unlockPrisonCells[index].Get();
    if (!zone) return false;
    if (auto* unlock = zone->GetComponent<UnlockPrisonComponent>()) {
        if (PrisonComponent* cell = unlock->prison.Get()) return cell->single;
    }
    // A zone placed on (or inside) its cell.
    if (auto* cell = zone->GetComponentInParent<PrisonComponent>()) return cell->single;
    return false;
}

void LoadingSystem::FirstStartInit() {
    // Whatever a record held before its first launch completed is rebuilt.
    if (!tutorial) player->tutorState = ETutorState::tutorialEnd;
    // Zero or less leaves the money already in the record as it is.
    if (startMoney > 0.0f) player->money = startMoney;
    // emplace replaces what was there with an empty container, so a repeated first start does not
    // store an id twice.
    auto& zones = player->unlockedZones.emplace();
    // The stored id is the position in unlockZones: an open zone standing third there is saved as
    // 2. Empty entries are passed over, as they could otherwise match an empty slot, and so are
    // objects that unlockZones does not hold.
    for (const auto& open : openZones) {
        const auto at = std::find(unlockZones.begin(), unlockZones.end(), open);
        if (open && at != unlockZones.end()) zones.push_back(static_cast<int>(at - unlockZones.begin()));
    }
    player->unlockedCleaners.emplace();
    player->unlockedAdmins.emplace();
    player->unlockedPantryWorkers.emplace();
    player->unlockedFoodWorkers.emplace();
    auto& cells = player->unlockedPrisonSaves.emplace();
    // Every cell gets an entry with its first sleeping place, bought or not, but only cell 0
    // starts unlocked.
    for (size_t i = 0; i < unlockPrisonCells.size(); ++i) {
        PrisonData& data = cells[static_cast<int>(i)];
        PrisonUpgrade piece = IsSingleCell(i)
                                  ? PrisonUpgrade(EPrisonInventory::single, EPrisonUpgradeType::single)
                                  : PrisonUpgrade(EPrisonInventory::bed_1, EPrisonUpgradeType::bed_1);
        if (i == 0) data.prisonUnlocked = true;
        data.prisonUpgrades.push_back(piece);
    }
}

// Until the service is ready the loop returns to the wait, which gives control back to the game
// between checks. After one success the routine ends.
engine::Routine LoadingSystem::Analytics() {
    while (true) {
        co_await engine::WaitSeconds(0.01);
        engine::Analytics& analytics = world().analytics();
        if (!analytics.IsInitialized()) continue;
        // Cleared and saved before the events go out, so a later launch does not report a first
        // launch again.
        player->firstStart = false;
        SaveGame();
        // The game's first launch is the first prison's; a later prison's
        // first start is a move, reported by the transfer.
        if (tutorial) {
            analytics.DesignEvent("first_game_launch", 0.0f);
            analytics.DesignEvent("tutorial_started", 0.0f);
        }
        co_return;
    }
}

// Bought zones and cells are switched on by the restore of progression; the
// hired helpers themselves are brought back by their worker systems.
void LoadingSystem::GetZonesSaves() {
    RestoreZones(unlockZones, *player);
}
void LoadingSystem::GetPrisonSaves() {
    RestorePrisonCells(
        unlockPrisonCells, *player, *config, [this](PrisonComponent& cell) { CreatePrisoner(cell); },
        [this] { SaveGame(); });
}

// Gathers what the record must fit: table lengths from the config, array lengths and cell kinds
// from the scene. Without repairs nothing is logged or written.
void LoadingSystem::RepairRecord() {
    RecordLimits limits;
    limits.securityLevels = static_cast<int>(config->securityUpgrades.size());
    limits.speedLevels = static_cast<int>(config->speedUpgrades.size());
    limits.stackLevels = static_cast<int>(config->stackUpgrades.size());
    limits.zones = static_cast<int>(unlockZones.size());
    limits.cleanerZones = static_cast<int>(cleanerZones.size());
    limits.adminZones = static_cast<int>(adminZones.size());
    limits.pantryWorkerZones = static_cast<int>(pantryWorkerZones.size());
    limits.foodWorkerZones = static_cast<int>(foodWorkerZones.size());
    limits.upgradeSteps = static_cast<int>(config->prisonUpgradeChains.size());
    // Each pass adds one value to singleCells and one to bedsPerCell, which keeps both lists
    // aligned with the cell ids.
    for (size_t i = 0; i < unlockPrisonCells.size(); ++i) {
        limits.singleCells.push_back(IsSingleCell(i));
        int beds = 0;
        engine::GameObject* zone = unlockPrisonCells[i].Get();
        auto* unlock = zone ? zone->GetComponent<UnlockPrisonComponent>() : nullptr;
        // From the scene tree: a cell not bought yet has not woken, so its
        // prisonItems list is still empty.
        if (PrisonComponent* cell = unlock ? unlock->prison.Get() : nullptr) {
            std::vector<PrisonItemComponent*> items;
            cell->gameObject().GetComponentsInChildren<PrisonItemComponent>(items, true);
            for (PrisonItemComponent* item : items)
                if (item->itemData.itemType <= EPrisonInventory::bed_3) ++beds;
        }
        // A cell that was not found, or has no counted bed, still gets a limit of 1; a cell with
        // three gets 3.
        limits.bedsPerCell.push_back(std::max(beds, 1));
    }
    const std::vector<std::string> repairs = RepairPlayerData(*player, limits);
    if (repairs.empty()) return;
    std::string text = "the saved record was out of range and is repaired:";
    for (const std::string& line : repairs) text += "\n  " + line;
    world().log.Warn(text);
    SaveGame();
}

// Rebuilds prisoners from a saved count alone, so each one's template is drawn anew. Without an
// entry for the cell's saveID, or without templates, the cell is left as it is.
void LoadingSystem::CreatePrisoner(PrisonComponent& prison) {
    const PrisonData* data = FindPrisonData(*player, prison.saveID);
    if (!data || config->prisoners.empty()) return;
    engine::GameObject* entry = prison.prisonerPoint.Get();
    const glm::vec3 point = entry ? entry->transform.position() : prison.transform().position();
    for (int n = 0; n < data->prisonerCount; ++n) {
        const int pick = world().random.Range(0, static_cast<int>(config->prisoners.size()));
        engine::GameObject* source = config->prisoners[static_cast<size_t>(pick)].Get();
        // An empty template slot uses up its turn, so the cell can end up with fewer prisoners
        // than the saved count.
        if (!source) continue;
        engine::GameObject* object = world().Instantiate(*source, point, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        PrisonerComponent* p = object->GetComponent<PrisonerComponent>();
        // The copy already stands in the world, so one without a PrisonerComponent has to be
        // destroyed, not just skipped.
        if (!p) {
            world().Destroy(object);
            continue;
        }
        if (prisonerSystem) prisonerSystem->allPrisoners.emplace_back(p);
        prison.prisoners.emplace_back(p);
        p->prison = &prison;
        // The in-cell form, as a prisoner has it once he has walked in.
        if (engine::CapsuleCollider* trigger = p->capsuleColliderTrigger.Get()) trigger->SetEnabled(false);
        if (engine::CapsuleCollider* body = p->capsuleCollider.Get()) body->SetEnabled(false);
        if (engine::GameObject* civil = p->currentModel.Get()) civil->SetActive(false);
        // The animator is taken from the outfit here, ahead of the kInPrison flag set further
        // down, because the outfit is now the model on show.
        if (engine::GameObject* outfit = p->prisonerModel.Get()) {
            outfit->SetActive(true);
            p->animator = outfit->GetComponent<engine::Animator>();
        }
        p->movePos = point;
        p->SetAnimBool(engine::anim::kInPrison, true);
        if (engine::NavMeshAgent* agent = p->agent.Get()) {
            agent->speed = config->inPrisonSpeed;
            agent->radius = kPrisonerInCellRadius;
        }
        p->state = ECharacterState::inPrison;
        if (engine::GameObject* bar = p->radialProgressbar.Get()) bar->SetActive(true);
        // Runs after each prisoner has been added to the cell; a saved count of 0 does not get
        // here.
        prison.RefreshPrisonerCountText(data->unlockedBedCount);
    }
}
// A hired cleaner's marker is switched off as a whole object, while the other three kinds of zone
// apply their own hired state.
void LoadingSystem::GetCleanerSaves() {
    RestoreHelperZones<LockCleanerZone>(cleanerZones, config->cleanerPrices, player->unlockedCleaners,
                                        [](LockCleanerZone& z) { z.gameObject().SetActive(false); });
}
void LoadingSystem::GetAdminsSaves() {
    RestoreHelperZones<LockAdminZone>(adminZones, config->adminPrices, player->unlockedAdmins,
                                      [](LockAdminZone& z) { z.ApplyHired(); });
}
void LoadingSystem::GetPantryWorkersSaves() {
    RestoreHelperZones<LockPantryWorker>(pantryWorkerZones, config->pantryWorkerPrices,
                                         player->unlockedPantryWorkers,
                                         [](LockPantryWorker& z) { z.ApplyHired(); });
}
void LoadingSystem::GetFoodWorkersSaves() {
    RestoreHelperZones<LockFoodWorker>(foodWorkerZones, config->foodWorkerPrices, player->unlockedFoodWorkers,
                                       [](LockFoodWorker& z) { z.ApplyHired(); });
}

// The base class declares its own slots first. The five pointers start as null, and OnInit checks
// each before use, so a system that was not supplied is passed over.
void LoadingSystem::DeclareInjections(Velden::InjectionSlots& slots) {
    GameSystem::DeclareInjections(slots);
    slots.Add(prisonerSystem);
    slots.Add(playerMove);
    slots.Add(cleaners);
    slots.Add(pantryWorkers);
    slots.Add(foodWorkers);
}
