/*
 * Feeds the hungry prisoners of the cell whose feeding zone the avatar enters. The enter event
 * stores the cell and starts a loop; each pass takes at most one meal from the stack system's pile
 * and sends it flying, and the landing callback starts the eating pause and destroys the meal. The
 * exit event clears currentPrison, which the loop tests after each wait.
 */
#include "prison/prisoner_need_food_system.h"

#include "data/game_config.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "events/player_trigger_listener_component.h"
#include "events/signals.h"
#include "logistics/item_component.h"
#include "logistics/signals.h"
#include "logistics/stack_system.h"
#include "player/player_component.h"
#include "player/player_move_system.h"
#include "prison/prison_component.h"
#include "prison/prisoner_component.h"

void PrisonerNeedFoodSystem::OnInit() {
    removeItemInStackSignal = &engine::Signals::Get<RemoveItemInStackSignal>();
    tutorSignal = &engine::Signals::Get<TutorSignal>();
    PlayerComponent* avatar = PlayerMoveSystem::AvatarOf(playerMove);
    PlayerTriggerListenerComponent* listener = avatar ? avatar->triggerListener.Get() : nullptr;
    // Without an avatar or its listener no zone events are connected, so no feeding starts.
    if (!listener) return;
    connections.Add(listener->OnNeedFoodZoneEnterEvent.Listen(
        [this](engine::Transform& other) { OnCheckFoodEnter(other); }));
    connections.Add(listener->OnNeedFoodZoneExitEvent.Listen([this] { OnCheckFoodExit(); }));
}

void PrisonerNeedFoodSystem::OnCheckFoodEnter(engine::Transform& other) {
    // The zone is a direct child of the cell's root, so one step up must find the PrisonComponent.
    engine::GameObject* parent = other.gameObject().parent();
    PrisonComponent* cell = parent ? parent->GetComponent<PrisonComponent>() : nullptr;
    if (!cell) return;
    currentPrison = cell;
    StartRoutine(TimeToCheckPrisoners(cell));
    // Entering completes the lesson, whether or not a meal is handed over.
    if (player->tutorState == ETutorState::feedPrisoner && tutorSignal) tutorSignal->Dispatch();
}

void PrisonerNeedFoodSystem::OnCheckFoodExit() {
    currentPrison = nullptr;
}

engine::Routine PrisonerNeedFoodSystem::TimeToCheckPrisoners(engine::Ref<PrisonComponent> prison) {
    while (true) {
        // The first pass runs without waiting, so a meal leaves as soon as the zone is entered.
        if (PrisonComponent* cell = prison.Get()) FeedOnce(*cell);
        co_await engine::WaitSeconds(kPassInterval);
        if (!currentPrison || !prison) co_return;
    }
}

bool PrisonerNeedFoodSystem::FeedOnce(PrisonComponent& prison) {
    if (!stackSystem || stackSystem->pile.empty()) return false;
    auto& stack = stackSystem->pile;
    for (auto& ref : prison.prisoners) {
        PrisonerComponent* prisoner = ref.Get();
        if (!prisoner || !prisoner->foodNeeded) continue;
        // The highest meal of the pile.
        for (size_t i = stack.size(); i-- > 0;) {
            ItemComponent* meal = stack[i].Get();
            if (!meal || meal->itemType != EItemType::food) continue;
            MoveItemToPrisoner(meal, prisoner, 0.5f, 1.0f);
            // Erasing keeps the order of the rest: from food, clothes, food the last entry goes,
            // and the next pass skips the clothes and takes the first.
            stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(i));
            if (removeItemInStackSignal) removeItemInStackSignal->Dispatch();
            // Cleared at hand-over, not on landing: the flight lasts 0.5 s and the next pass comes
            // after 0.1 s, so he would otherwise be given a second meal. It also lets his term
            // clock run again.
            prisoner->foodNeeded = false;
            // Puts the clock at half the configured term, 30 s of 60. He is not asked again at
            // that mark, because eatCheck stays set.
            prisoner->currentTimeInPrison = config->timeOfImprisonment * 0.5f;
            return true;
        }
        // No meal on the pile: nobody else can be fed either.
        return false;
    }
    return false;
}

void PrisonerNeedFoodSystem::MoveItemToPrisoner(ItemComponent* item, PrisonerComponent* prisoner, float time,
                                                float height) {
    // It no longer rests in the pile, so the sway must leave it alone.
    item->animate = false;
    item->ScaleLooksTo(1.0f, time);
    item->gameObject().SetParent(nullptr, true);
    engine::GameObject* anchor = prisoner->itemPoint.Get();
    if (!anchor) anchor = &prisoner->gameObject();
    // Either of them may be destroyed during the flight, so the callback holds Refs. The meal is
    // destroyed on landing even when the eater is gone.
    engine::Ref<PrisonerComponent> eater = prisoner;
    engine::Ref<ItemComponent> meal = item;
    item->Fly(FlightTarget::Follow(*anchor), time, height, [this, eater, meal] {
        if (PrisonerComponent* p = eater.Get()) {
            StartRoutine(EatingEffect(eater));
            if (engine::GameObject* icon = p->foodNeedImage.Get()) icon->SetActive(false);
        }
        if (ItemComponent* m = meal.Get()) world().Destroy(&m->gameObject());
    });
}

engine::Routine PrisonerNeedFoodSystem::EatingEffect(engine::Ref<PrisonerComponent> prisoner) {
    PrisonerComponent* p = prisoner.Get();
    if (!p) co_return;
    p->SetAnimTrigger(engine::anim::kEating);
    // A Ref of its own, because the prisoner and his agent may disappear during the pause.
    engine::Ref<engine::NavMeshAgent> agent = p->agent;
    if (!agent) co_return;
    const float speed = agent->speed;
    agent->speed = 0.0f;
    co_await engine::WaitMs(kEatingMs);
    // A release meanwhile has set a speed of its own; keep that one.
    if (agent && agent->speed == 0.0f) agent->speed = speed;
}

void PrisonerNeedFoodSystem::DeclareInjections(Velden::InjectionSlots& slots) {
    // OnInit already uses playerMove, so these slots must be filled before it runs.
    GameSystem::DeclareInjections(slots);
    slots.Add(stackSystem);
    slots.Add(playerMove);
}
