/*
 * Binds the security components and the security system to the component registry by name. Each
 * component gets a type name and a list of field names paired with member pointers. The guard, the
 * police call button and SecuritySystem list the objects they work with, while the bandit lists
 * just his state.
 */
#include "security/register.h"

#include "engine/core/game_object.h"
#include "engine/look/look.h"
#include "engine/ui/widgets.h"
#include "framework/register_system.h"
#include "intake/policeman_component.h"
#include "security/bandit_component.h"
#include "security/security_person_component.h"
#include "security/security_system.h"
#include "security/stop_raid_button_component.h"
#include "ui/windows.h"

void RegisterSecurityComponents(engine::ComponentRegistry& r) {
    // The cell he raids and movePos stay out because they are set while a raid runs:
    // SecuritySystem::SendToCell assigns the one, GoTo the other.
    r.Register<BanditComponent>("BanditComponent").Field("state", &BanditComponent::state);
    // The animator is not listed, since the guard looks it up himself in Awake and Start.
    r.Register<SecurityPersonComponent>("SecurityPersonComponent")
        .Field("upgradeModels", &SecurityPersonComponent::upgradeModels)
        .Field("angryFX", &SecurityPersonComponent::angryFX)
        .Field("weaknessFX", &SecurityPersonComponent::weaknessFX)
        .Field("upgradeFX", &SecurityPersonComponent::upgradeFX);
    r.Register<StopRaidButtonComponent>("StopRaidButtonComponent")
        .Field("stopRaidButton", &StopRaidButtonComponent::stopRaidButton)
        .Field("costText", &StopRaidButtonComponent::costText)
        .Field("noMoneyButton", &StopRaidButtonComponent::noMoneyButton);
    using S = SecuritySystem;
    // The other systems that SecuritySystem uses are missing here on purpose: they arrive through
    // its DeclareInjections, not as fields.
    Velden::RegisterGameSystem<S>(r, "SecuritySystem")
        .Field("securityLevelText", &S::securityLevelText)
        .Field("stopRaidButton", &S::stopRaidButton)
        .Field("showStopRaidWindowButton", &S::showStopRaidWindowButton)
        .Field("stopRaidWindow", &S::stopRaidWindow)
        .Field("stopRaidCar", &S::stopRaidCar)
        .Field("policeman", &S::policeman)
        .Field("policemanStartPoint", &S::policemanStartPoint)
        .Field("jailbreakScreen", &S::jailbreakScreen)
        .Field("progressbar", &S::progressbar)
        .Field("securityPersons", &S::securityPersons)
        .Field("signalizationFXs", &S::signalizationFXs)
        .Field("alarmLamps", &S::alarmLamps)
        .Field("bandit", &S::bandit)
        .Field("raidSpawnPoint", &S::raidSpawnPoint)
        .Field("securityCheckPoints", &S::securityCheckPoints)
        .Field("pbColors", &S::pbColors)
        .Range(0, 1)
        .Field("securityPB", &S::securityPB);
}
