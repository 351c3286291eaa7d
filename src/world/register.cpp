#include "world/register.h"
#include "engine/core/world.h"

#include "engine/ui/joystick.h"
#include "world/loading_system.h"

void RegisterWorldComponents(engine::ComponentRegistry& r) {
    Velden::RegisterGameSystem<LoadingSystem>(r, "LoadingSystem")
        .Field("prisoner", &LoadingSystem::prisoner)
        .Field("unlockPrisonCells", &LoadingSystem::unlockPrisonCells)
        .Field("unlockZones", &LoadingSystem::unlockZones)
        .Field("cleanerZones", &LoadingSystem::cleanerZones)
        .Field("adminZones", &LoadingSystem::adminZones)
        .Field("pantryWorkerZones", &LoadingSystem::pantryWorkerZones)
        .Field("foodWorkerZones", &LoadingSystem::foodWorkerZones)
        .Field("joystick", &LoadingSystem::joystick);
}
