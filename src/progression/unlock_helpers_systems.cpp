/*
 * Carries out a hire once the shared base has dispatched the payment. Each UnlockZone switches the
 * marker's trigger off, hides the window, plays the effect, records the marker's id, saves and
 * asks for the navigation to be rebuilt. The admin's effect plays in place and his figure is
 * revealed, while the other kinds detach the effect and have their worker system spawn the helper.
 * The admin and cleaner systems send their analytics event from AfterUnlock, the two deliverer
 * systems from UnlockZone itself.
 */
#include "progression/unlock_helpers_systems.h"

#include "data/player_data.h"
#include "engine/look/look.h"
#include "engine/physics/collider.h"
#include "workers/cleaner_system.h"
#include "workers/food_workers_system.h"
#include "workers/pantry_workers_system.h"

namespace {
// Detached first, so that the effect outlives the marker's objects.
void PlayDetached(engine::World& world, engine::ParticleBurst* fx) {
    if (!fx) return;
    fx->gameObject().SetParent(nullptr, true);
    fx->gameObject().SetActive(true);
    fx->Play(world.time.time);
}

// A hired marker must not be entered again, or the same id could be paid for and recorded twice.
void DisableTrigger(LockZoneBase& zone) {
    if (engine::BoxCollider* trigger = zone.boxCollider.Get()) trigger->SetEnabled(false);
}

// The list is created by the first hire. Append does not look for duplicates; it relies on the
// trigger being off after a purchase.
void Append(std::optional<std::vector<int>>& list, int id) {
    if (!list) list.emplace();
    list->push_back(id);
}
}  // namespace

// --- the admin -----------------------------------------------------------

void UnlockAdminSystem::OnInit() {
    Wire(&PlayerTriggerListenerComponent::OnUnlockAdminEnterEvent,
         &PlayerTriggerListenerComponent::OnUnlockAdminExitEvent);
}

void UnlockAdminSystem::UnlockZone(LockAdminZone* zone) {
    if (!zone) return;
    DisableTrigger(*zone);
    HideWindow();
    ShowUnlockEffects(zone);
    // Recorded before SaveGame so that the save includes the hire.
    Append(player->unlockedAdmins, zone->saveID);
    zone->ApplyHired();  // the admin himself is among the shown objects
    SaveGame();
    // Comes after ApplyHired, so the rebuild is requested with the shown objects already in place.
    RebuildNavigation();
}

void UnlockAdminSystem::ShowUnlockEffects(LockAdminZone* zone) {
    // Played in place: the admin's room stays as it is.
    if (engine::ParticleBurst* fx = zone ? zone->unlockFX.Get() : nullptr) {
        fx->gameObject().SetActive(true);
        fx->Play(world().time.time);
    }
}

void UnlockAdminSystem::AfterUnlock() {
    DesignEvent("buy_helper_admin");
}

// --- cleaners ------------------------------------------------------------

void UnlockCleanerSystem::DeclareInjections(Velden::InjectionSlots& slots) {
    // The base call registers the player's move system, through which Wire finds the avatar.
    // Without it the marker events would not be subscribed.
    UnlockHelperSystem<LockCleanerZone, UnlockCleanerWindow>::DeclareInjections(slots);
    slots.Add(cleaners);
}

void UnlockCleanerSystem::OnInit() {
    Wire(&PlayerTriggerListenerComponent::OnUnlockCleanerEnterEvent,
         &PlayerTriggerListenerComponent::OnUnlockCleanerExitEvent);
}

void UnlockCleanerSystem::UnlockZone(LockCleanerZone* zone) {
    if (!zone) return;
    // Spawned while the marker is still active, since it is switched off further down. Without a
    // cleaner system the hire is still recorded.
    if (cleaners) cleaners->SpawnCleaner(*zone);
    DisableTrigger(*zone);
    HideWindow();
    // Has to run before the marker is deactivated, because an effect still attached to it would be
    // hidden along with it.
    ShowUnlockEffects(zone);
    Append(player->unlockedCleaners, zone->saveID);
    zone->gameObject().SetActive(false);
    SaveGame();
    RebuildNavigation();
}

void UnlockCleanerSystem::ShowUnlockEffects(LockCleanerZone* zone) {
    if (zone) PlayDetached(world(), zone->unlockFX.Get());
}

void UnlockCleanerSystem::AfterUnlock() {
    DesignEvent("buy_helper_cleaner");
}

// --- food deliverers -----------------------------------------------------

void UnlockFoodWorkersSystem::DeclareInjections(Velden::InjectionSlots& slots) {
    UnlockHelperSystem<LockFoodWorker, UnlockFoodWorkerWindow>::DeclareInjections(slots);
    slots.Add(foodWorkers);
}

void UnlockFoodWorkersSystem::OnInit() {
    Wire(&PlayerTriggerListenerComponent::OnUnlockFoodWorkerEnterEvent,
         &PlayerTriggerListenerComponent::OnUnlockFoodWorkerExitEvent);
}

void UnlockFoodWorkersSystem::UnlockZone(LockFoodWorker* zone) {
    if (!zone) return;
    DisableTrigger(*zone);
    HideWindow();
    ShowUnlockEffects(zone);
    Append(player->unlockedFoodWorkers, zone->saveID);
    zone->ApplyHired();
    SaveGame();
    // Saved before he exists: a crash in between brings him back at start.
    if (foodWorkers) foodWorkers->SpawnFoodWorker(*zone);
    RebuildNavigation();
    // Sent here because this system leaves AfterUnlock empty, so each hire reports once.
    DesignEvent("buy_helper_foodDeliver");
}

void UnlockFoodWorkersSystem::ShowUnlockEffects(LockFoodWorker* zone) {
    if (zone) PlayDetached(world(), zone->unlockFX.Get());
}

// --- clothes deliverers --------------------------------------------------

void UnlockPantryWorkersSystem::DeclareInjections(Velden::InjectionSlots& slots) {
    UnlockHelperSystem<LockPantryWorker, UnlockPantryWorkerWindow>::DeclareInjections(slots);
    slots.Add(pantryWorkers);
}

void UnlockPantryWorkersSystem::OnInit() {
    Wire(&PlayerTriggerListenerComponent::OnUnlockPantryWorkerEnterEvent,
         &PlayerTriggerListenerComponent::OnUnlockPantryWorkerExitEvent);
}

// Keeps the food deliverer's order: the id is recorded and the marker put into its hired form
// before the save, and the worker is spawned only after it.
void UnlockPantryWorkersSystem::UnlockZone(LockPantryWorker* zone) {
    if (!zone) return;
    DisableTrigger(*zone);
    HideWindow();
    ShowUnlockEffects(zone);
    Append(player->unlockedPantryWorkers, zone->saveID);
    zone->ApplyHired();
    SaveGame();
    if (pantryWorkers) pantryWorkers->SpawnPantryWorker(*zone);
    RebuildNavigation();
    DesignEvent("buy_helper_clothesDeliver");
}

void UnlockPantryWorkersSystem::ShowUnlockEffects(LockPantryWorker* zone) {
    if (zone) PlayDetached(world(), zone->unlockFX.Get());
}
