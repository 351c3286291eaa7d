/*
 * Links the zone to the cell on its direct parent, null without one.
 */
#include "prison/need_food_check_component.h"

#include "engine/core/game_object.h"
#include "prison/prison_component.h"

void NeedFoodCheckComponent::Awake() {
    engine::GameObject* parent = gameObject().parent();
    prison = parent ? parent->GetComponent<PrisonComponent>() : nullptr;
}
