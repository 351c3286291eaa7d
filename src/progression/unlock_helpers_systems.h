/*
 * Declares one hiring system per kind of helper, each binding the shared template to its own
 * marker and window types. The base runs the dwell, the window and the payment, then calls
 * UnlockZone followed by AfterUnlock; ShowUnlockEffects is a step of UnlockZone.
 */
#pragma once
// The four hiring systems (see UnlockHelperSystem for what they share).
#include "progression/unlock_helper_system.h"
#include "workers/lock_zones.h"

class CleanerSystem;
class FoodWorkersSystem;
class PantryWorkersSystem;

// Needs no worker system of its own, so the base's injections are enough: the admin's figure is
// revealed by his marker.
class UnlockAdminSystem : public UnlockHelperSystem<LockAdminZone, UnlockAdminWindow> {
public:
    void OnInit() override;
    void UnlockZone(LockAdminZone* zone) override;
    void ShowUnlockEffects(LockAdminZone* zone);

protected:
    void AfterUnlock() override;
};

class UnlockCleanerSystem : public UnlockHelperSystem<LockCleanerZone, UnlockCleanerWindow> {
public:
    void DeclareInjections(Velden::InjectionSlots& slots) override;
    void OnInit() override;
    void UnlockZone(LockCleanerZone* zone) override;
    void ShowUnlockEffects(LockCleanerZone* zone);

protected:
    void AfterUnlock() override;

private:
    // Filled through DeclareInjections. UnlockZone tests it for null and then skips only the
    // spawning.
    CleanerSystem* cleaners = nullptr;
};

class UnlockFoodWorkersSystem : public UnlockHelperSystem<LockFoodWorker, UnlockFoodWorkerWindow> {
public:
    void DeclareInjections(Velden::InjectionSlots& slots) override;
    void OnInit() override;
    void UnlockZone(LockFoodWorker* zone) override;
    void ShowUnlockEffects(LockFoodWorker* zone);

private:
    FoodWorkersSystem* foodWorkers = nullptr;
};

class UnlockPantryWorkersSystem : public UnlockHelperSystem<LockPantryWorker, UnlockPantryWorkerWindow> {
public:
    void DeclareInjections(Velden::InjectionSlots& slots) override;
    void OnInit() override;
    void UnlockZone(LockPantryWorker* zone) override;
    void ShowUnlockEffects(LockPantryWorker* zone);

private:
    PantryWorkersSystem* pantryWorkers = nullptr;
};
