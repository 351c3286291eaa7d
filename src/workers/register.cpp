/*
 * Tells the component registry which fields of the helpers, their hiring markers and their systems
 * can be set from data. The templates in front hold the fields that several types share, and
 * RegisterWorkersComponents combines them with each type's own. What is left out gets its value in
 * code, such as the walk target and post that SpawnWorker fills in.
 */
#include "workers/register.h"

#include "engine/core/game_object.h"
#include "engine/look/look.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/collider.h"
#include "engine/ui/widgets.h"
#include "framework/game_system.h"
#include "framework/register_system.h"
#include "logistics/stock_component.h"
#include "workers/cleaner_system.h"
#include "workers/food_workers_system.h"
#include "workers/lock_zones.h"
#include "workers/nav_mesh_system.h"
#include "workers/pantry_workers_system.h"

namespace {
// Works for each marker type because the member pointers are taken through T, which inherits them
// from LockZoneBase. A new field there has to be added here once to reach all the markers.
template <class T>
void LockZoneFields(engine::ComponentRegistry::Builder<T>& b) {
    b.Field("cost", &T::cost)
        .Range(0, 1e+06)
        .Field("triggerImage", &T::triggerImage)
        .Field("unlockFX", &T::unlockFX)
        .Field("saveID", &T::saveID)
        .Field("boxCollider", &T::boxCollider)
        .Field("costText", &T::costText)
        .Field("displayName", &T::displayName);
}

// Fits only markers derived from LockZoneWithObjects; T must have both lists or this does not
// compile.
template <class T>
void ObjectListFields(engine::ComponentRegistry::Builder<T>& b) {
    b.Field("showObjects", &T::showObjects).Field("hideObjects", &T::hideObjects);
}

// The post rotation is the one shared field offered. The pantry deliverers overwrite theirs at
// spawning with the copy's actual rotation.
template <class T>
void WorkerFields(engine::ComponentRegistry::Builder<T>& b) {
    b.Field("startRotation", &T::startRotation);
}
}  // namespace

void RegisterWorkersComponents(engine::ComponentRegistry& r) {
    {
        auto b = r.Register<LockAdminZone>("LockAdminZone");
        LockZoneFields(b);
        ObjectListFields(b);
    }
    {
        // No object lists here: this marker derives straight from LockZoneBase and has none.
        auto b = r.Register<LockCleanerZone>("LockCleanerZone");
        LockZoneFields(b);
        b.Field("cleanerPos", &LockCleanerZone::cleanerPos);
    }
    {
        auto b = r.Register<LockFoodWorker>("LockFoodWorker");
        LockZoneFields(b);
        ObjectListFields(b);
        b.Field("workerPos", &LockFoodWorker::workerPos);
    }
    {
        auto b = r.Register<LockPantryWorker>("LockPantryWorker");
        LockZoneFields(b);
        ObjectListFields(b);
        b.Field("workerPos", &LockPantryWorker::workerPos);
    }
    {
        // `state`, `prisoner`, `stack` and `loadRun` are left out because they change in play and
        // a copy starts them afresh.
        auto b = r.Register<PantryWorkerComponent>("PantryWorkerComponent");
        b.Field("stackMaxCount", &PantryWorkerComponent::stackMaxCount)
            .Range(0, 1000)
            .Field("stackPoint", &PantryWorkerComponent::stackPoint);
        WorkerFields(b);
    }
    {
        auto b = r.Register<FoodWorkerComponent>("FoodWorkerComponent");
        b.Field("stackMaxCount", &FoodWorkerComponent::stackMaxCount)
            .Range(0, 1000)
            .Field("stackPoint", &FoodWorkerComponent::stackPoint);
        WorkerFields(b);
    }
    {
        auto b = r.Register<CleanerComponent>("CleanerComponent");
        WorkerFields(b);
    }
    // The marker list is not a field, since the world set-up hands it over, and the intake arrives
    // through DeclareInjections.
    Velden::RegisterGameSystem<PantryWorkersSystem>(r, "PantryWorkersSystem")
        .Field("stackAnimateSpeed", &PantryWorkersSystem::stackAnimateSpeed)
        .Range(0, 1000)
        .Field("pantryWorker", &PantryWorkersSystem::pantryWorker)
        .Field("clothesStock", &PantryWorkersSystem::clothesStock);
    Velden::RegisterGameSystem<FoodWorkersSystem>(r, "FoodWorkersSystem")
        .Field("stackAnimateSpeed", &FoodWorkersSystem::stackAnimateSpeed)
        .Range(0, 1000)
        .Field("foodWorker", &FoodWorkersSystem::foodWorker)
        .Field("foodStock", &FoodWorkersSystem::foodStock);
    Velden::RegisterGameSystem<CleanerSystem>(r, "CleanerSystem").Field("cleaner", &CleanerSystem::cleaner);
    Velden::RegisterGameSystem<NavMeshSystem>(r, "NavMeshSystem").Field("nav", &NavMeshSystem::nav);
}
