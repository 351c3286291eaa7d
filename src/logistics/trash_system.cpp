/*
 * Empties the avatar's pile from the top while it stands in a bin. Entering stores the bin and
 * starts a routine; leaving only clears the stored bin, which the routine notices after a wait.
 * Each thrown item leaves the pile first, then flies on its own and is destroyed on landing.
 */
#include "logistics/trash_system.h"

#include "engine/core/world.h"
#include "events/player_trigger_listener_component.h"
#include "logistics/item_component.h"
#include "logistics/signals.h"
#include "logistics/stack_system.h"
#include "player/player_component.h"
#include "player/player_move_system.h"

// Without an avatar or its listener nothing is connected, and the bins stay idle.
void TrashSystem::OnInit() {
    removeItemInStackSignal = &engine::Signals::Get<RemoveItemInStackSignal>();
    if (PlayerComponent* p = PlayerMoveSystem::AvatarOf(playerMove)) {
        if (auto* listener = p->triggerListener.Get()) {
            connections.Add(listener->OnTrashEnterEvent.Listen(
                [this](engine::Transform& other) { OnTrashEnter(other); }));
            connections.Add(listener->OnTrashExitEvent.Listen([this] { OnTrashExit(); }));
        }
    }
}

void TrashSystem::OnTrashEnter(engine::Transform& other) {
    TrashComponent* trash = other.gameObject().GetComponent<TrashComponent>();
    if (!trash) return;
    currentTrash = trash;
    // Every entry starts its own chain; a chain left behind ends at its next step.
    sendRoutine = StartRoutine(SendItemToTrash());
}

// The routine is not stopped here; it ends at the first wake-up that finds no bin.
void TrashSystem::OnTrashExit() {
    currentTrash = nullptr;
}

engine::Routine TrashSystem::SendItemToTrash() {
    while (true) {
        co_await engine::WaitSeconds(config->timeToSendItem);
        TrashComponent* trash = currentTrash.Get();
        if (!trash) co_return;
        // An empty pile does not end the routine, so items that reach the pile later are still
        // thrown.
        if (stackSystem && !stackSystem->pile.empty()) {
            auto& pile = stackSystem->pile;
            ItemComponent* item = pile.back().Get();
            pile.pop_back();
            if (item) MoveItemToTrash(item, trash->destroyItemPoint.Get(), 0.5f, 2.0f);
            // Also sent when the popped entry was dead, because the pile has become shorter either
            // way.
            if (removeItemInStackSignal) removeItemInStackSignal->Dispatch();
        }
    }
}

// item must not be null. The rotation of endPoint is read once at the start, while the flight is
// given the object itself to follow.
void TrashSystem::MoveItemToTrash(ItemComponent* item, engine::GameObject* endPoint, float time,
                                  float height) {
    item->StopFlight();
    FlightTarget target;
    target.follows = true;
    if (endPoint) {
        item->RotateTo(endPoint->transform.rotation(), time);
        target = FlightTarget::Follow(*endPoint);
    }
    // A Ref, because the item may already be gone when the flight ends.
    engine::Ref<ItemComponent> itemRef = item;
    item->Fly(target, time, height, [itemRef] {
        if (ItemComponent* it = itemRef.Get()) it->world().Destroy(&it->gameObject());
    });
}

void TrashSystem::DeclareInjections(Velden::InjectionSlots& slots) {
    GameSystem::DeclareInjections(slots);
    slots.Add(stackSystem);
    slots.Add(playerMove);
}
