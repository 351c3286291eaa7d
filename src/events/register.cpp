/*
 * Enters the zone listener and the debug system into the component registry, field by field. The
 * strings repeat the member names by hand, so a new tag needs a line here besides its header field
 * and its row in the listener's table.
 */
#include "events/register.h"

#include "engine/ui/widgets.h"
#include "events/debug_system.h"
#include "events/player_trigger_listener_component.h"
#include "framework/register_system.h"

void RegisterEventsComponents(engine::ComponentRegistry& r) {
    using C = PlayerTriggerListenerComponent;
    // Only the tags are listed; the signals and `exitedVolume` are run-time state that code fills
    // in.
    r.Register<C>("PlayerTriggerListenerComponent")
        .Field("clothTag", &C::clothTag)
        .Field("stockTag", &C::stockTag)
        .Field("collectorZoneTag", &C::collectorZoneTag)
        .Field("lockPrisonZoneTag", &C::lockPrisonZoneTag)
        .Field("unlockZoneTag", &C::unlockZoneTag)
        .Field("selectPrisonerZoneTag", &C::selectPrisonerZoneTag)
        .Field("upgradePrisonTag", &C::upgradePrisonTag)
        .Field("prisonItemTag", &C::prisonItemTag)
        .Field("securityUpgradeTag", &C::securityUpgradeTag)
        .Field("playerUpgradeTag", &C::playerUpgradeTag)
        .Field("unlockCleanerTag", &C::unlockCleanerTag)
        .Field("unlockAdminTag", &C::unlockAdminTag)
        .Field("unlockPantryWorkerTag", &C::unlockPantryWorkerTag)
        .Field("needFoodTag", &C::needFoodTag)
        .Field("unlockFoodDeliverTag", &C::unlockFoodDeliverTag)
        .Field("trashTag", &C::trashTag)
        .Field("prisonerTag", &C::prisonerTag);
    // A game system goes through RegisterGameSystem but takes the same Field chain. The collected
    // text, the record pointer and `debugShow` change at run time, and `developmentBuild` comes
    // from the build, so none of them is a field here.
    Velden::RegisterGameSystem<DebugSystem>(r, "DebugSystem")
        .Field("cellIndex", &DebugSystem::cellIndex)
        .Field("debugPanel", &DebugSystem::debugPanel)
        .Field("debugButton", &DebugSystem::debugButton)
        .Field("textField", &DebugSystem::textField)
        .Field("cellField", &DebugSystem::cellField);
}
