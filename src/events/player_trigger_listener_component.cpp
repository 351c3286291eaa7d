/*
 * Translates physics trigger callbacks into tag-specific signals through one table of member
 * pointers. A callback takes the tag and transform of the touched object and passes them to
 * VolumeEntered or VolumeExited, which scan the whole table and dispatch each matching row. The
 * copy constructor walks the same table, so a row governs both dispatch and copying.
 */
#include "events/player_trigger_listener_component.h"

#include <array>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace {

using Self = PlayerTriggerListenerComponent;

// Holds pointers to members rather than to objects, so one constant table serves every instance;
// `this->*` binds a row to a component.
struct Row {
    std::string Self::*tag;
    Self::EnterEvent Self::*enter;
    Self::ExitEvent Self::*exit;  // null for rows without an exit event
};

// The table order: tests run in it, and so do the raised events.
constexpr std::array<Row, 17> kRows{{
    {&Self::clothTag, &Self::OnClothEnterEvent, nullptr},
    {&Self::stockTag, &Self::OnStockEnterEvent, &Self::OnStockExitEvent},
    {&Self::collectorZoneTag, &Self::OnWorkersZoneEnterEvent, &Self::OnWorkersZoneExitEvent},
    {&Self::lockPrisonZoneTag, &Self::OnUnlockPrisonZoneEnterEvent, &Self::OnUnlockPrisonZoneExitEvent},
    {&Self::unlockZoneTag, &Self::OnUnlockZoneEnterEvent, &Self::OnUnlockZoneExitEvent},
    {&Self::selectPrisonerZoneTag, &Self::OnSelectPrisonerZoneEnterEvent,
     &Self::OnSelectPrisonerZoneExitEvent},
    {&Self::upgradePrisonTag, &Self::OnUpgradePrisonZoneEnterEvent, &Self::OnUpgradePrisonZoneExitEvent},
    {&Self::prisonItemTag, &Self::OnPrisonItemEnterEvent, &Self::OnPrisonItemExitEvent},
    {&Self::securityUpgradeTag, &Self::OnSecurityUpgradeEnterEvent, &Self::OnSecurityUpgradeExitEvent},
    {&Self::playerUpgradeTag, &Self::OnPlayerUpgradeEnterEvent, &Self::OnPlayerUpgradeExitEvent},
    {&Self::unlockCleanerTag, &Self::OnUnlockCleanerEnterEvent, &Self::OnUnlockCleanerExitEvent},
    {&Self::unlockAdminTag, &Self::OnUnlockAdminEnterEvent, &Self::OnUnlockAdminExitEvent},
    {&Self::unlockPantryWorkerTag, &Self::OnUnlockPantryWorkerEnterEvent,
     &Self::OnUnlockPantryWorkerExitEvent},
    {&Self::needFoodTag, &Self::OnNeedFoodZoneEnterEvent, &Self::OnNeedFoodZoneExitEvent},
    {&Self::unlockFoodDeliverTag, &Self::OnUnlockFoodWorkerEnterEvent, &Self::OnUnlockFoodWorkerExitEvent},
    {&Self::trashTag, &Self::OnTrashEnterEvent, &Self::OnTrashExitEvent},
    {&Self::prisonerTag, &Self::OnPrisonerEnterEvent, nullptr},
}};

}  // namespace

// Handlers and `exitedVolume` keep their defaults. A tag field without a row in the table would be
// missing from copies.
PlayerTriggerListenerComponent::PlayerTriggerListenerComponent(const PlayerTriggerListenerComponent& o)
    : Component(o) {
    for (const Row& r : kRows) this->*r.tag = o.*r.tag;
}

void PlayerTriggerListenerComponent::VolumeEntered(const std::string& tag, engine::Transform& volume) {
    // A tag field left empty is not configured and matches nothing.
    if (tag.empty()) return;
    // There is no break after a match: if stockTag and trashTag are both "Bin", the stock event
    // fires first, then the trash event.
    for (const Row& r : kRows)
        if (this->*r.tag == tag) (this->*r.enter).Dispatch(volume);
}

void PlayerTriggerListenerComponent::VolumeExited(const std::string& tag, engine::Transform* volume) {
    if (tag.empty()) return;
    // A handler may cause another exit before this dispatch ends. Saving the previous value lets
    // the inner call restore the outer volume, and the outermost call restore null.
    engine::Transform* const outer = exitedVolume;
    exitedVolume = volume;
    // Rows whose exit pointer is null, cloth and prisoner, are skipped before that pointer is
    // used.
    for (const Row& r : kRows)
        if (r.exit && this->*r.tag == tag) (this->*r.exit).Dispatch();
    exitedVolume = outer;
}

void PlayerTriggerListenerComponent::OnTriggerEnter(engine::Component& other) {
    engine::GameObject& volume = other.gameObject();
    VolumeEntered(volume.tag, volume.transform);
}

// Passes the node as well as the tag, so that listeners can read it from `exitedVolume` during the
// dispatch.
void PlayerTriggerListenerComponent::OnTriggerExit(engine::Component& other) {
    VolumeExited(other.gameObject().tag, &other.gameObject().transform);
}
