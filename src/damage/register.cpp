/*
 * Binds the system and its arrow reference to string names in the registry, so renaming the C++
 * members leaves those names unchanged.
 */
#include "damage/register.h"

#include "damage/prison_items_destroy_system.h"
#include "engine/core/game_object.h"
#include "framework/register_system.h"
#include "prison/prison_component.h"
#include "prison/prison_item_component.h"

void RegisterDamageComponents(engine::ComponentRegistry& r) {
    Velden::RegisterGameSystem<PrisonItemsDestroySystem>(r, "PrisonItemsDestroySystem")
        .Field("cleanArrow", &PrisonItemsDestroySystem::cleanArrow);
}
