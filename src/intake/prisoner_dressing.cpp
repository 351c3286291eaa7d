/*
 * Passes a clothes item from the avatar's pile to a prisoner he touches. Connect stores the
 * systems and subscribes to the avatar's touch event; a touch then runs OnPrisonerEnter, which
 * moves the item from the pile to the prisoner, tells the listeners and starts the flight into his
 * hand. Until Connect has stored its pointers, OnPrisonerEnter does nothing.
 */
#include "intake/prisoner_dressing.h"

#include "engine/anim/anim_params.h"
#include "engine/anim/animator.h"
#include "events/player_trigger_listener_component.h"
#include "events/signals.h"
#include "framework/game_system.h"
#include "intake/signals.h"
#include "logistics/item_component.h"
#include "logistics/signals.h"
#include "logistics/stack_system.h"
#include "player/player_component.h"
#include "player/player_move_system.h"
#include "prison/prisoner_component.h"

void PrisonerDressing::Connect(Velden::GameSystem& system, StackSystem* stack,
                               const PlayerMoveSystem* moves) {
    owner = &system;
    stackSystem = stack;
    connections.Clear();
    PlayerComponent* p = PlayerMoveSystem::AvatarOf(moves);
    PlayerTriggerListenerComponent* listener = p ? p->triggerListener.Get() : nullptr;
    if (!listener) return;
    connections.Add(
        listener->OnPrisonerEnterEvent.Listen([this](engine::Transform& other) { OnPrisonerEnter(other); }));
}

void PrisonerDressing::OnPrisonerEnter(engine::Transform& other) {
    // The touch volume may sit on a part of the prisoner.
    PrisonerComponent* prisoner = other.gameObject().GetComponentInParent<PrisonerComponent>();
    if (!prisoner || prisoner->item || !owner || !stackSystem) return;
    auto& stack = stackSystem->pile;
    size_t found = stack.size();
    // Searches from the top down: with clothes at indices 1 and 3 of a pile of five, it tests 4,
    // then 3, and stops. If found still equals the size, the pile holds no clothes.
    for (size_t i = stack.size(); i-- > 0;) {
        ItemComponent* s = stack[i].Get();
        if (s && s->itemType == EItemType::prisonCloth) {
            found = i;
            break;
        }
    }
    if (found == stack.size()) return;
    ItemComponent* item = stack[found].Get();
    prisoner->item = item;
    if (prisoner->animator) prisoner->animator->SetBool(engine::anim::kStack, true);
    // The item leaves the pile, and the prisoner already holds it, before either signal goes out,
    // so handlers see the finished hand-over.
    stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(found));
    engine::Signals::Get<RemoveItemInStackSignal>().Dispatch();
    engine::Signals::Get<PrisonerTakeItemSignal>().Dispatch(prisoner);
    MoveClothToPrisoner(item, prisoner, 0.5f, 1.0f);
    if (owner->player->tutorState == ETutorState::moveToPrisoner)
        engine::Signals::Get<TutorSignal>().Dispatch();
}

void PrisonerDressing::MoveClothToPrisoner(ItemComponent* item, PrisonerComponent* prisoner, float time,
                                           float height) {
    prisoner->item = item;
    FlyIntoHand(*item, prisoner->itemPoint.Get(), time, height);
}
