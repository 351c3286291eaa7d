#pragma once
// PlayerTriggerListenerComponent: sits on the avatar and turns the trigger
// volumes it touches into zone events, by the volume's tag. Each tag field
// that equals the tag raises its row's event, in the order of the fields, so
// a tag configured twice raises two events. Exit events carry no argument;
// while they are dispatched, `exitedVolume` names the volume left.
#include <string>

#include "engine/core/component.h"
#include "engine/signals/signal_hub.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

class PlayerTriggerListenerComponent : public engine::Component {
public:
    using EnterEvent = engine::Signal<engine::Transform&>;  // the entered volume's node
    using ExitEvent = engine::Signal<>;

    PlayerTriggerListenerComponent() = default;
    // A copy takes the tags, not the handlers.
    PlayerTriggerListenerComponent(const PlayerTriggerListenerComponent& o);

    // Tags, in table order.
    std::string clothTag;
    std::string stockTag;
    std::string collectorZoneTag;
    std::string lockPrisonZoneTag;
    std::string unlockZoneTag;
    std::string selectPrisonerZoneTag;
    std::string upgradePrisonTag;
    std::string prisonItemTag;
    std::string securityUpgradeTag;
    std::string playerUpgradeTag;
    std::string unlockCleanerTag;
    std::string unlockAdminTag;
    std::string unlockPantryWorkerTag;
    std::string needFoodTag;
    std::string unlockFoodDeliverTag;
    std::string trashTag;
    std::string prisonerTag;

    // Events, in their declared order.
    EnterEvent OnClothEnterEvent;
    EnterEvent OnWorkersZoneEnterEvent;
    ExitEvent OnWorkersZoneExitEvent;
    EnterEvent OnStockEnterEvent;
    ExitEvent OnStockExitEvent;
    EnterEvent OnUnlockPrisonZoneEnterEvent;
    ExitEvent OnUnlockPrisonZoneExitEvent;
    EnterEvent OnUnlockZoneEnterEvent;
    ExitEvent OnUnlockZoneExitEvent;
    EnterEvent OnSelectPrisonerZoneEnterEvent;
    ExitEvent OnSelectPrisonerZoneExitEvent;
    EnterEvent OnUpgradePrisonZoneEnterEvent;
    ExitEvent OnUpgradePrisonZoneExitEvent;
    EnterEvent OnPrisonItemEnterEvent;
    ExitEvent OnPrisonItemExitEvent;
    EnterEvent OnSecurityUpgradeEnterEvent;
    ExitEvent OnSecurityUpgradeExitEvent;
    EnterEvent OnPlayerUpgradeEnterEvent;
    ExitEvent OnPlayerUpgradeExitEvent;
    EnterEvent OnUnlockCleanerEnterEvent;
    ExitEvent OnUnlockCleanerExitEvent;
    EnterEvent OnUnlockAdminEnterEvent;
    ExitEvent OnUnlockAdminExitEvent;
    EnterEvent OnUnlockPantryWorkerEnterEvent;
    ExitEvent OnUnlockPantryWorkerExitEvent;
    EnterEvent OnNeedFoodZoneEnterEvent;
    ExitEvent OnNeedFoodZoneExitEvent;
    EnterEvent OnUnlockFoodWorkerEnterEvent;
    ExitEvent OnUnlockFoodWorkerExitEvent;
    EnterEvent OnTrashEnterEvent;
    ExitEvent OnTrashExitEvent;
    EnterEvent OnPrisonerEnterEvent;

    // The volume whose exit events are being dispatched (null when not known
    // and between dispatches): a listener that stands in one of several
    // volumes of a tag tells which one the avatar left.
    engine::Transform* exitedVolume = nullptr;

    void OnTriggerEnter(engine::Component& other) override;
    void OnTriggerExit(engine::Component& other) override;

    // The same, by tag and node (the physics callbacks end here).
    void VolumeEntered(const std::string& tag, engine::Transform& volume);
    void VolumeExited(const std::string& tag, engine::Transform* volume = nullptr);
};
