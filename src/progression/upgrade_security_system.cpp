/*
 * Sells the security levels: stepping into the zone opens the window, and its button buys the next
 * level. player->securityLevel is the state behind it all, read for the price, the indicators and
 * the guards' models. A purchase pays, raises the level and saves at once; the show follows in
 * delayed steps, first the flight to the guards, then the model change and the stay, then the
 * return, after which the window opens again. OnInit has to run first, as it fetches the signals
 * and connects the handlers.
 */
#include "progression/upgrade_security_system.h"

#include <algorithm>
#include <string>

#include "data/wallet.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "events/player_trigger_listener_component.h"
#include "events/signals.h"
#include "logistics/signals.h"
#include "player/player_component.h"
#include "player/player_move_system.h"
#include "prison/camera_showcase.h"
#include "security/security_person_component.h"
#include "security/signals.h"
#include "ui/haptic_system.h"
#include "ui/windows.h"
#include "ui/windows_text.h"

// The trigger events are reached through playerMove, so it must be injected by now. A listener,
// window or button absent at this moment leaves its handler unconnected, as nothing here tries
// again.
void UpgradeSecuritySystem::OnInit() {
    updateMoneySignal = &engine::Signals::Get<UpdateMoneySignal>();
    updateSecuritySignal = &engine::Signals::Get<UpdateSecuritySignal>();
    tutorSignal = &engine::Signals::Get<TutorSignal>();
    if (PlayerComponent* avatar = PlayerMoveSystem::AvatarOf(playerMove)) {
        if (PlayerTriggerListenerComponent* l = avatar->triggerListener.Get()) {
            connections.Add(l->OnSecurityUpgradeEnterEvent.Listen(
                [this](engine::Transform& t) { OnUpradeZoneEnter(t); }));
            connections.Add(l->OnSecurityUpgradeExitEvent.Listen([this] { OnUpgradeZoneExit(); }));
        }
    }
    if (UpgradeSecurityWindowComponent* w = securityWindow.Get())
        if (engine::ButtonWidget* b = w->upgradeButton.Get())
            connections.Add(b->onClick.Listen([this] { OnUpgradeButtonClicked(); }));
    // Dresses the guards for the saved level at start, without effects or haptics.
    UpgradeSecurityModels(false);
}

void UpgradeSecuritySystem::OnUpradeZoneEnter(engine::Transform&) {
    // The zone does nothing until the tutorial is past waitingRaid, nor while a raid is on.
    if (player->tutorState <= ETutorState::waitingRaid || RaidOn()) return;
    UpgradeSecurityWindowComponent* w = securityWindow.Get();
    if (!w) return;
    w->ShowWindow();
    RefreshWindow();
}

void UpgradeSecuritySystem::OnUpgradeZoneExit() {
    if (UpgradeSecurityWindowComponent* w = securityWindow.Get()) w->HideWindow();
}

void UpgradeSecuritySystem::RefreshWindow() {
    UpgradeSecurityWindowComponent* w = securityWindow.Get();
    if (!w) return;
    const int levels = static_cast<int>(config->securityUpgrades.size());
    // A negative saved level counts as 0, so the index L + 1 below is at least 1.
    const int L = std::max(player->securityLevel, 0);
    // Entry L + 1 is the next purchase. With four entries, level 2 offers entry 3 and level 3 is
    // the maximum. An empty table gives 0 >= -1, also the maximum, so no entry is read.
    const bool max = L >= levels - 1;
    if (!max) {
        const float cost = config->securityUpgrades[static_cast<size_t>(L) + 1].cost;
        if (engine::TextWidget* t = w->levelText.Get()) t->text = "LVL " + std::to_string(L);
        if (engine::TextWidget* t = w->moneyText.Get()) t->text = PriceText(cost);
        if (engine::GameObject* o = w->noMoneyButton.Get()) o->SetActive(!Wallet::CanAfford(*player, cost));
    } else if (engine::GameObject* o = w->noMoneyButton.Get()) {
        o->SetActive(false);
    }
    for (size_t i = 0; i < w->upgradeIndicators.size(); ++i) {
        engine::GameObject* indicator = w->upgradeIndicators[i].Get();
        if (!indicator || indicator->childCount() == 0) continue;
        // Level 2 lights indicators 0 and 1. Only the first child is switched; the indicator
        // itself stays as it is.
        indicator->child(0)->SetActive(static_cast<int>(i) < L);
    }
    if (engine::GameObject* o = w->maxButton.Get()) o->SetActive(max);
    if (max) {
        if (engine::TextWidget* t = w->levelText.Get()) t->text = "MAX";
        // Nothing is for sale any more; the last price would read as one.
        if (engine::TextWidget* t = w->moneyText.Get()) t->text.clear();
    }
}

void UpgradeSecuritySystem::OnUpgradeButtonClicked() {
    const int levels = static_cast<int>(config->securityUpgrades.size());
    const int L = std::max(player->securityLevel, 0);
    // Level, raid and money are tested again here, because they can change after the window was
    // filled.
    if (L >= levels - 1 || RaidOn()) return;
    const float cost = config->securityUpgrades[static_cast<size_t>(L) + 1].cost;
    if (!Wallet::CanAfford(*player, cost)) return;
    // Dispatched after the checks, so a refused purchase does not move the tutorial on.
    if (player->tutorState == ETutorState::upgradeSecurity) tutorSignal->Dispatch();
    UpgradeSecurityWindowComponent* w = securityWindow.Get();
    if (w) w->HideWindow();
    updateMoneySignal->Dispatch(-cost, glm::vec3(0.0f), false);
    // Raised before RefreshWindow, which reads it, and before SaveGame, which follows both payment
    // and level.
    player->securityLevel = L + 1;
    world().analytics().DesignEvent("security_lvl" + std::to_string(L + 1), 0.0f);
    updateSecuritySignal->Dispatch(kSecurityBarTime);
    // Filled while hidden, so that the return flight only has to show it.
    RefreshWindow();
    SaveGame();

    CameraShowcase::Detach(playerMove);
    CameraShowcase::DeactivateJoystick(playerMove);
    engine::GameObject* point = upgradeSecurityPoint.Get();
    const glm::vec3 to = point ? point->transform.position() : glm::vec3(0.0f);
    // The flight ends later, when this system may be gone; the reference then yields null and the
    // callback does nothing.
    engine::Ref<UpgradeSecuritySystem> self = this;
    CameraShowcase::MoveTarget(world(), playerMove, to, kShowcaseFlight, [self] {
        if (UpgradeSecuritySystem* s = self.Get()) {
            // The models change on arrival, in view of the camera. The level is already saved, so
            // a flight cut short loses only the show.
            s->UpgradeSecurityModels(true);
            s->StartRoutine(s->MoveCameraToPlayer(kShowcaseStayMs, kShowcaseReturn));
        }
    });
}

void UpgradeSecuritySystem::UpgradeSecurityModels(bool FX) {
    for (auto& ref : securityPersons) {
        SecurityPersonComponent* guard = ref.Get();
        if (!guard) continue;
        if (FX) {
            guard->PlayFX(guard->upgradeFX);
            HapticSystem::Play(world(), player->haptic, EHapticType::upgrade);
        }
        guard->ShowModel(player->securityLevel);
    }
}

engine::Routine UpgradeSecuritySystem::MoveCameraToPlayer(int delayTime, float moveToPlayerTime) {
    co_await engine::WaitMs(delayTime);
    engine::Ref<UpgradeSecuritySystem> self = this;
    CameraShowcase::ReturnToPlayer(world(), playerMove, moveToPlayerTime, [self] {
        UpgradeSecuritySystem* s = self.Get();
        if (!s) return;
        // The window comes back with what step 8 put in it, unless a raid has
        // started in the meantime.
        if (UpgradeSecurityWindowComponent* w = s->securityWindow.Get(); w && !s->RaidOn()) w->ShowWindow();
    });
}

void UpgradeSecuritySystem::DeclareInjections(Velden::InjectionSlots& slots) {
    GameSystem::DeclareInjections(slots);
    slots.Add(playerMove);
}
