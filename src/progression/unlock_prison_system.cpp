#include "progression/unlock_prison_system.h"

#include <string>

#include "data/wallet.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/look/look.h"
#include "engine/ui/widgets.h"
#include "events/player_trigger_listener_component.h"
#include "events/signals.h"
#include "intake/signals.h"
#include "logistics/signals.h"
#include "player/player_component.h"
#include "player/player_move_system.h"
#include "prison/prison_component.h"
#include "prison/prison_item_component.h"
#include "prison/prisoner_system.h"
#include "progression/unlock_zones_system.h"
#include "security/signals.h"
#include "ui/haptic_system.h"
#include "ui/windows.h"
#include "workers/signals.h"

namespace {
constexpr float kSecurityBarTime = 0.3f;
}

void UnlockPrisonSystem::OnInit() {
    updateMoneySignal = &engine::Signals::Get<UpdateMoneySignal>();
    buildNavMeshSignal = &engine::Signals::Get<BuildNavMeshSignal>();
    updateSecuritySignal = &engine::Signals::Get<UpdateSecuritySignal>();
    tutorSignal = &engine::Signals::Get<TutorSignal>();
    if (PlayerComponent* avatar = PlayerMoveSystem::AvatarOf(playerMove)) {
        if (PlayerTriggerListenerComponent* l = avatar->triggerListener.Get()) {
            connections.Add(l->OnUnlockPrisonZoneEnterEvent.Listen(
                [this](engine::Transform& t) { OnUnlockPrisonEnter(t); }));
            connections.Add(l->OnUnlockPrisonZoneExitEvent.Listen([this] { OnUnlockPrisonExit(); }));
        }
    }
    connections.Add(engine::Signals::Get<CreatePrisonerSignal>().Listen(
        [this](const std::vector<int32_t>& /*prisoners*/) { OfferWaitingCells(); }));
    if (BuyPrisonCellWindowComponent* w = buyWindow.Get()) {
        if (engine::ButtonWidget* b = w->buyButton.Get())
            connections.Add(b->onClick.Listen([this] { BuyPrisonCellButtonClicked(); }));
        if (engine::ButtonWidget* b = w->exitButton.Get())
            connections.Add(b->onClick.Listen([this] { OnExitUnlockWindowButtonClicked(); }));
    }
}

// A marker held back for the prisoner count shows once the count is reached.
// Prisoners come in every few seconds at most, so the walk over the scene
// (held markers are inactive, so found among the inactive too) is cheap.
void UnlockPrisonSystem::OfferWaitingCells() {
    markers.clear();
    for (engine::GameObject* root : world().roots()) root->GetComponentsInChildren(markers, true);
    for (UnlockPrisonComponent* marker : markers)
        if (marker->waiting && marker->Offer(player->prisonerCount))
            HapticSystem::Play(world(), player->haptic, EHapticType::unlockZone);
}

void UnlockPrisonSystem::OnUnlockPrisonEnter(engine::Transform& other) {
    if (RaidOn()) return;
    if (auto* marker = other.gameObject().GetComponent<UnlockPrisonComponent>()) dwell.Enter(marker);
}

void UnlockPrisonSystem::OnUnlockPrisonExit() {
    dwell.Leave(buyWindow.Get());
}

// The window has hidden itself through its own exit wiring.
void UnlockPrisonSystem::OnExitUnlockWindowButtonClicked() {
    dwell.Leave(buyWindow.Get());
}

void UnlockPrisonSystem::OnUpdate() {
    BuyPrisonCellWindowComponent* w = buyWindow.Get();
    if (dwell.Tick(world().time.deltaTime, config->timeToOpenWindow, (w && w->show) || RaidOn()))
        OpenWindow();
}

void UnlockPrisonSystem::OpenWindow() {
    BuyPrisonCellWindowComponent* w = buyWindow.Get();
    UnlockPrisonComponent* marker = dwell.Current();
    if (!w || !marker) return;
    w->ShowPrice(marker->cost, player->money);
    w->ShowName("CELL " + std::to_string(marker->saveID + 1));
    w->ShowWindow();
}

void UnlockPrisonSystem::BuyPrisonCellButtonClicked() {
    UnlockPrisonComponent* marker = dwell.Current();
    if (!marker || RaidOn() || !Wallet::CanAfford(*player, marker->cost)) return;
    // A marker without a saved cell entry cannot be bought: charging for it
    // would take the money and unlock nothing.
    if (!FindPrisonData(*player, marker->saveID)) {
        world().log.Error("cell sale \"" + marker->gameObject().name + "\" (save id " +
                          std::to_string(marker->saveID) + ") has no saved cell entry; nothing is charged");
        return;
    }
    updateMoneySignal->Dispatch(-marker->cost, glm::vec3(0.0f), false);
    UnlockPrison();
    dwell.Close(buyWindow.Get());
}

void UnlockPrisonSystem::UnlockPrison() {
    UnlockPrisonComponent* m = dwell.Current();
    if (!m) return;
    PrisonData* found = FindPrisonData(*player, m->saveID);
    if (!found) return;  // not a cell of this prison's list
    PrisonData& d = *found;
    PrisonComponent* cell = m->prison.Get();

    world().analytics().DesignEvent("buy_cell_" + std::to_string(m->saveID + 1), 0.0f);
    if (player->tutorState == ETutorState::unlockSecondPrisonCell) tutorSignal->Dispatch();
    if (BuyPrisonCellWindowComponent* w = buyWindow.Get()) w->HideWindow();
    d.prisonUnlocked = true;
    if (cell && cell->single)
        d.prisonUpgrades.emplace_back(EPrisonInventory::single, EPrisonUpgradeType::bed_1);
    if (cell) {
        cell->gameObject().SetActive(true);
        // A newly shown cell starts with its first bed only; a single cell's
        // sleeping place is installed furniture and shows with it.
        for (const PrisonUpgrade& piece : d.prisonUpgrades)
            for (auto& ref : cell->prisonItems)
                if (PrisonItemComponent* item = ref.Get(); item && item->itemData.itemType == piece.itemType)
                    item->InstallModel(piece.modelType);
    }
    if (UnlockPrisonComponent* next = m->nextPrisonUnlock.Get())
        if (next->Offer(player->prisonerCount))
            HapticSystem::Play(world(), player->haptic, EHapticType::unlockZone);
    if (cell)
        if (engine::ParticleBurst* fx = cell->unlockFX.Get()) fx->Play(world().time.time);
    // Once the tutorial has taught cell upgrades, every bought cell can be furnished.
    if (cell && player->tutorState >= ETutorState::prisonUpgrade && !d.maximumUpgrades)
        if (engine::GameObject* zone = cell->unlockZone.Get()) zone->SetActive(true);
    m->gameObject().SetActive(false);
    if (prisonerSystem) prisonerSystem->RefreshPrisons();
    if (UnlockZoneComponent* zone = m->unlockFreeZone.Get(); zone && unlockZoneSystem) {
        // A zone that is open already is not recorded twice.
        if (!unlockZoneSystem->IsUnlocked(zone)) unlockZoneSystem->UnlockFreeZone(zone);
    }
    buildNavMeshSignal->Dispatch();
    SaveGame();
    updateSecuritySignal->Dispatch(kSecurityBarTime);
}

void UnlockPrisonSystem::DeclareInjections(Velden::InjectionSlots& slots) {
    GameSystem::DeclareInjections(slots);
    slots.Add(prisonerSystem);
    slots.Add(playerMove);
    slots.Add(unlockZoneSystem);
}
