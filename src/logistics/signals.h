#pragma once
// The signals of the item logistics: the pile, the stocks and the money. Each
// signal is one process-wide instance reached through
// engine::Signals::Get<T>(); listeners keep their connections as members
// (events/signals.h says more).
#include <glm/glm.hpp>

#include "engine/signals/signal_hub.h"

class ItemComponent;

// An item has been handed from a stock to the avatar.
class AddToStackSignal : public engine::Signal<ItemComponent*> {};
// An item has been taken out of the avatar's stack.
class RemoveItemInStackSignal : public engine::Signal<> {};
// Change the balance by `value`; collected money flies from `spawnPoint`
// when `animate` is set.
class UpdateMoneySignal : public engine::Signal<float, glm::vec3, bool> {};
