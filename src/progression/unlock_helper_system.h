#pragma once
// Hiring helpers at their markers in the helper rooms. Four like systems,
// one per kind of helper (admin, cleaner, food deliverer, clothes
// deliverer), share the dwell-to-open cycle and the buy button here; each
// says in UnlockZone what a hire does. A hire pays at once, saves, and
// brings the helper in (the admin's figure is shown; the others are spawned
// by their worker systems, which drive them from then on).
#include <string>

#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/signals/connection_list.h"
#include "engine/ui/widgets.h"
#include "events/player_trigger_listener_component.h"
#include "framework/game_system.h"
#include "logistics/signals.h"
#include "player/player_component.h"
#include "player/player_move_system.h"
#include "ui/dwell_zone.h"
#include "ui/windows.h"
#include "workers/signals.h"

template <class Zone, class Window>
class UnlockHelperSystem : public Velden::GameSystem {
public:
    using Event = PlayerTriggerListenerComponent::EnterEvent PlayerTriggerListenerComponent::*;
    using ExitEvent = PlayerTriggerListenerComponent::ExitEvent PlayerTriggerListenerComponent::*;

    engine::Ref<Window> buyWindow;

    void DeclareInjections(Velden::InjectionSlots& slots) override {
        GameSystem::DeclareInjections(slots);
        slots.Add(playerMove);
    }

    void OnUpdate() override {
        Window* w = buyWindow.Get();
        if (dwell.Tick(world().time.deltaTime, config->timeToOpenWindow, (w && w->show) || RaidOn()))
            OpenWindow();
    }

    // The marker is on the parent of the entered trigger.
    void OnUnlockItemEnter(engine::Transform& other) {
        engine::GameObject* parent = other.gameObject().parent();
        Zone* zone = parent ? parent->GetComponent<Zone>() : nullptr;
        if (!zone || RaidOn()) return;
        dwell.Enter(zone);
    }
    // Markers of a room stand close: the avatar stepping from one into the
    // next may leave the first after entering the second, which keeps its
    // window coming.
    void OnUnlockItemExit(const engine::Transform* volume) {
        const Zone* current = dwell.Current();
        if (volume && current && volume->gameObject().parent() != &current->gameObject()) return;
        dwell.Leave(buyWindow.Get());
    }
    void OnExitButtonClicked() { dwell.Leave(buyWindow.Get()); }

    void OpenWindow() {
        Window* w = buyWindow.Get();
        Zone* zone = dwell.Current();
        if (!w || !zone) return;
        w->ShowPrice(zone->cost, player->money);
        w->ShowName(zone->displayName);
        w->ShowWindow();
    }

    // Buys the current marker when the balance covers its price.
    void BuyPrisonCellButtonClicked() {
        Zone* zone = dwell.Current();
        if (!zone || RaidOn() || player->money < zone->cost) return;
        updateMoneySignal->Dispatch(-zone->cost, glm::vec3(0.0f), false);
        UnlockZone(zone);
        AfterUnlock();
        dwell.Close(buyWindow.Get());
    }

    virtual void UnlockZone(Zone* zone) = 0;

    Zone* currentUnlockZone() const { return dwell.Current(); }
    float currentTime() const { return dwell.currentTime; }

protected:
    // Subscribes the marker events of this kind and the window's buttons.
    void Wire(Event enter, ExitEvent exit) {
        updateMoneySignal = &engine::Signals::Get<UpdateMoneySignal>();
        buildNavMeshSignal = &engine::Signals::Get<BuildNavMeshSignal>();
        if (PlayerComponent* avatar = PlayerMoveSystem::AvatarOf(playerMove)) {
            if (PlayerTriggerListenerComponent* l = avatar->triggerListener.Get()) {
                connections.Add((l->*enter).Listen([this](engine::Transform& t) { OnUnlockItemEnter(t); }));
                connections.Add((l->*exit).Listen([this, l] { OnUnlockItemExit(l->exitedVolume); }));
            }
        }
        if (Window* w = buyWindow.Get()) {
            if (engine::ButtonWidget* b = w->buyButton.Get())
                connections.Add(b->onClick.Listen([this] { BuyPrisonCellButtonClicked(); }));
            if (engine::ButtonWidget* b = w->exitButton.Get())
                connections.Add(b->onClick.Listen([this] { OnExitButtonClicked(); }));
        }
    }
    // What the buy button does after UnlockZone (the admin's and the
    // cleaner's design events are sent there).
    virtual void AfterUnlock() {}

    void HideWindow() {
        if (Window* w = buyWindow.Get()) w->HideWindow();
    }
    void DesignEvent(const std::string& name) { world().analytics().DesignEvent(name, 0.0f); }
    // The hire changed what stands on the floor.
    void RebuildNavigation() { buildNavMeshSignal->Dispatch(); }

    DwellZone<Zone> dwell;
    UpdateMoneySignal* updateMoneySignal = nullptr;
    BuildNavMeshSignal* buildNavMeshSignal = nullptr;
    engine::ConnectionList connections;
    PlayerMoveSystem* playerMove = nullptr;
};
