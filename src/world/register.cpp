/*
 * Makes the world set-up system and the away window known to the component registry, tying each
 * field name to the member it fills.
 */
#include "world/register.h"
#include "engine/core/world.h"

#include "engine/ui/joystick.h"
#include "engine/ui/widgets.h"
#include "framework/register_system.h"
#include "world/away_window.h"
#include "world/loading_system.h"

// LoadingSystem goes through RegisterGameSystem, while the away window is registered as an
// ordinary component.
void RegisterWorldComponents(engine::ComponentRegistry& r) {
    Velden::RegisterGameSystem<LoadingSystem>(r, "LoadingSystem")
        .Field("prisoner", &LoadingSystem::prisoner)
        .Field("unlockPrisonCells", &LoadingSystem::unlockPrisonCells)
        .Field("unlockZones", &LoadingSystem::unlockZones)
        .Field("cleanerZones", &LoadingSystem::cleanerZones)
        .Field("adminZones", &LoadingSystem::adminZones)
        .Field("pantryWorkerZones", &LoadingSystem::pantryWorkerZones)
        .Field("foodWorkerZones", &LoadingSystem::foodWorkerZones)
        .Field("joystick", &LoadingSystem::joystick)
        .Field("tutorial", &LoadingSystem::tutorial)
        .Field("startMoney", &LoadingSystem::startMoney)
        .Field("openZones", &LoadingSystem::openZones);
    // hidePosition and showAndHideTime are inherited from GameWindow, and the range of 0 to 60 is
    // chained to the latter. The stocks and queue pointers have no field here because the host
    // hands them over at run time; a new designer reference, by contrast, needs its own line.
    r.Register<AwayWindowComponent>("AwayWindowComponent")
        .Field("hidePosition", &AwayWindowComponent::hidePosition)
        .Field("showAndHideTime", &AwayWindowComponent::showAndHideTime)
        .Range(0, 60)
        .Field("progressGroup", &AwayWindowComponent::progressGroup)
        .Field("progressBar", &AwayWindowComponent::progressBar)
        .Field("resultGroup", &AwayWindowComponent::resultGroup)
        .Field("timeText", &AwayWindowComponent::timeText)
        .Field("moneyText", &AwayWindowComponent::moneyText)
        .Field("servedText", &AwayWindowComponent::servedText)
        .Field("brokenText", &AwayWindowComponent::brokenText)
        .Field("guardsText", &AwayWindowComponent::guardsText)
        .Field("collectButton", &AwayWindowComponent::collectButton);
}
