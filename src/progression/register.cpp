/*
 * Enters the progression components and game systems in the component registry: unlock zones, cell
 * purchases, transfer pads, upgrade buttons and the systems that work with them. Each chain pairs
 * a string name with a member pointer, and a Range limits the field just before it. Components and
 * systems are mixed in one function; components call Register on the registry, while systems pass
 * it to RegisterGameSystem and then take the same kind of Field chain. Members that running code
 * fills, such as cached button lists and signal connections, are kept out.
 */
#include "progression/register.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/look/look.h"
#include "engine/physics/collider.h"
#include "engine/ui/widgets.h"
#include "framework/register_system.h"
#include "prison/prison_component.h"
#include "progression/player_upgrade_system.h"
#include "progression/prison_upgrade_component.h"
#include "progression/room_life_component.h"
#include "progression/transfer_pad_component.h"
#include "progression/transfer_system.h"
#include "progression/unlock_helpers_systems.h"
#include "progression/unlock_prison_component.h"
#include "progression/unlock_prison_system.h"
#include "progression/unlock_zone_component.h"
#include "progression/unlock_zones_system.h"
#include "progression/upgrade_button_component.h"
#include "progression/upgrade_prisons_system.h"
#include "progression/upgrade_security_system.h"
#include "security/security_person_component.h"
#include "ui/windows.h"

// The strings are not tied to the C++ names by the compiler, so a renamed member still compiles
// under its old field name. A new type needs its header included above as well as a chain here.
void RegisterProgressionComponents(engine::ComponentRegistry& r) {
    r.Register<RoomLifeComponent>("RoomLifeComponent")
        .Field("workers", &RoomLifeComponent::workers)
        .Field("bursts", &RoomLifeComponent::bursts)
        .Field("period", &RoomLifeComponent::period);
    // The limit of 0 to 1e+06 belongs to cost. A field inserted between cost and Range would take
    // the limit in its place.
    r.Register<UnlockZoneComponent>("UnlockZoneComponent")
        .Field("showUnlockedZone", &UnlockZoneComponent::showUnlockedZone)
        .Field("cameraPoint", &UnlockZoneComponent::cameraPoint)
        .Field("unlockZone", &UnlockZoneComponent::unlockZone)
        .Field("triggerImage", &UnlockZoneComponent::triggerImage)
        .Field("unlockFX", &UnlockZoneComponent::unlockFX)
        .Field("showZones", &UnlockZoneComponent::showZones)
        .Field("hideZones", &UnlockZoneComponent::hideZones)
        .Field("boxCollider", &UnlockZoneComponent::boxCollider)
        .Field("costText", &UnlockZoneComponent::costText)
        .Field("cost", &UnlockZoneComponent::cost)
        .Range(0, 1e+06)
        .Field("displayName", &UnlockZoneComponent::displayName);
    // The cost limit repeats the one for zones as a separate literal, so raising the highest price
    // for both means changing both chains.
    r.Register<UnlockPrisonComponent>("UnlockPrisonComponent")
        .Field("unlockFreeZone", &UnlockPrisonComponent::unlockFreeZone)
        .Field("cost", &UnlockPrisonComponent::cost)
        .Range(0, 1e+06)
        .Field("costText", &UnlockPrisonComponent::costText)
        .Field("triggerImage", &UnlockPrisonComponent::triggerImage)
        .Field("nextPrisonUnlock", &UnlockPrisonComponent::nextPrisonUnlock)
        .Field("prison", &UnlockPrisonComponent::prison)
        .Field("unlockZone", &UnlockPrisonComponent::unlockZone)
        .Field("trigger", &UnlockPrisonComponent::trigger);
    // Its cost has no Range, so the limit on zone and cell prices does not carry over to a pad.
    r.Register<TransferPadComponent>("TransferPadComponent")
        .Field("targetPrison", &TransferPadComponent::targetPrison)
        .Field("cost", &TransferPadComponent::cost)
        .Field("requiresComplete", &TransferPadComponent::requiresComplete)
        .Field("displayName", &TransferPadComponent::displayName)
        .Field("costText", &TransferPadComponent::costText)
        .Field("triggerImage", &TransferPadComponent::triggerImage)
        .Field("trigger", &TransferPadComponent::trigger)
        .Field("unlockZone", &TransferPadComponent::unlockZone);
    Velden::RegisterGameSystem<TransferSystem>(r, "TransferSystem")
        .Field("window", &TransferSystem::window)
        .Field("pad", &TransferSystem::pad);
    // The five rooms are separate named fields and not a list, so one more room needs a new member
    // and a new line here.
    Velden::RegisterGameSystem<UnlockZonesSystem>(r, "UnlockZonesSystem")
        .Field("buyWindow", &UnlockZonesSystem::buyWindow)
        .Field("dinningRoom", &UnlockZonesSystem::dinningRoom)
        .Field("cleanerRoom", &UnlockZonesSystem::cleanerRoom)
        .Field("adminRoom", &UnlockZonesSystem::adminRoom)
        .Field("workerRoom", &UnlockZonesSystem::workerRoom)
        .Field("deliverRoom", &UnlockZonesSystem::deliverRoom);
    Velden::RegisterGameSystem<UnlockPrisonSystem>(r, "UnlockPrisonSystem")
        .Field("buyWindow", &UnlockPrisonSystem::buyWindow);
    // This system and the three after it each register a buyWindow through their own type. They
    // are separate members that share a name, so setting the window on one system does not set it
    // on the others.
    Velden::RegisterGameSystem<UnlockAdminSystem>(r, "UnlockAdminSystem")
        .Field("buyWindow", &UnlockAdminSystem::buyWindow);
    Velden::RegisterGameSystem<UnlockCleanerSystem>(r, "UnlockCleanerSystem")
        .Field("buyWindow", &UnlockCleanerSystem::buyWindow);
    Velden::RegisterGameSystem<UnlockFoodWorkersSystem>(r, "UnlockFoodWorkersSystem")
        .Field("buyWindow", &UnlockFoodWorkersSystem::buyWindow);
    Velden::RegisterGameSystem<UnlockPantryWorkersSystem>(r, "UnlockPantryWorkersSystem")
        .Field("buyWindow", &UnlockPantryWorkersSystem::buyWindow);
    // The upgrade system overwrites upgradeData on every refresh, so a designer value there lasts
    // only until the first one. The press signal is left out because its listeners are connected
    // at run time.
    r.Register<PrisonUpgradeComponent>("PrisonUpgradeComponent")
        .Field("upgradeData", &PrisonUpgradeComponent::upgradeData)
        .Field("upgradeButton", &PrisonUpgradeComponent::upgradeButton)
        .Field("noMoneyButton", &PrisonUpgradeComponent::noMoneyButton)
        .Field("maxButton", &PrisonUpgradeComponent::maxButton)
        .Field("upgradeImage", &PrisonUpgradeComponent::upgradeImage)
        .Field("costText", &PrisonUpgradeComponent::costText)
        .Field("modificatorText", &PrisonUpgradeComponent::modificatorText);
    Velden::RegisterGameSystem<UpgradePrisonsSystem>(r, "UpgradePrisonsSystem")
        .Field("upgradeWindow", &UpgradePrisonsSystem::upgradeWindow)
        .Field("upgrades", &UpgradePrisonsSystem::upgrades);
    // The value of upgrade picks the track: speed reads the speed table, anything else the stack
    // table. The order of upgradeIndicators matters too, since a button at level 2 lights the
    // first two entries.
    r.Register<UpgradeButtonComponent>("UpgradeButtonComponent")
        .Field("upgrade", &UpgradeButtonComponent::upgrade)
        .Field("costText", &UpgradeButtonComponent::costText)
        .Field("levelText", &UpgradeButtonComponent::levelText)
        .Field("maxButton", &UpgradeButtonComponent::maxButton)
        .Field("noMoneyButton", &UpgradeButtonComponent::noMoneyButton)
        .Field("upgradeIndicators", &UpgradeButtonComponent::upgradeIndicators);
    // Only the window is set by a designer. The system's upgradeButtons list is public but not a
    // field, because OnInit replaces it with the buttons found under that window.
    Velden::RegisterGameSystem<PlayerUpgradeSystem>(r, "PlayerUpgradeSystem")
        .Field("upgradeWindow", &PlayerUpgradeSystem::upgradeWindow);
    // The window field is called securityWindow here, not upgradeWindow as in the two upgrade
    // systems above.
    Velden::RegisterGameSystem<UpgradeSecuritySystem>(r, "UpgradeSecuritySystem")
        .Field("securityPersons", &UpgradeSecuritySystem::securityPersons)
        .Field("upgradeSecurityPoint", &UpgradeSecuritySystem::upgradeSecurityPoint)
        .Field("securityWindow", &UpgradeSecuritySystem::securityWindow);
}
