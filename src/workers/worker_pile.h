#pragma once
// The small pile a deliverer carries on his back: loading it from a stock,
// the flight of an item onto it and its sway while he walks. The clothes and
// the food deliverers share it; it follows the avatar's own pile.
#include <vector>

#include "engine/core/ref.h"
#include "engine/time/routine.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class ItemComponent;
class StockComponent;
class WorkerComponent;

using WorkerStack = std::vector<engine::Ref<ItemComponent>>;

namespace WorkerPile {

// Takes the stock's top item for a helper's pile: out of the stock's list
// (its label refreshed), marked as carried, detached from its parent where it
// stands. Null when the stock is empty.
ItemComponent* TakeFromStock(StockComponent& stock);

// Appends `item` to the pile and flies it onto the pile's top over 0.5 s with
// an arc of 2, turning it to the worker's orientation; it sways from landing on.
void AddToPile(WorkerStack& stack, ItemComponent& item, WorkerComponent& worker,
               engine::GameObject* stackPoint);

// Flight onto a moving anchor raised by `itemOffsetY`; on landing the item is
// placed exactly and starts to sway.
void MoveItemToPoint(ItemComponent& item, engine::GameObject* point, float itemOffsetY, float time,
                     float height, const engine::Transform& worker);

// One frame of sway: every item still there is shown; resting items turn with
// the worker and follow the one below, the higher the slower.
void Animate(WorkerStack& stack, const engine::Transform& worker, engine::GameObject* stackPoint, float speed,
             float dt);

void SetVisible(WorkerStack& stack, bool visible);

// The top item, removed from the pile; null when the pile is empty.
ItemComponent* PopTop(WorkerStack& stack);

}  // namespace WorkerPile
