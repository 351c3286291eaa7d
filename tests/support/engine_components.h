#pragma once
// The engine's scene components that the game-system fixtures build their
// scenes of (bodies and colliders, widgets, looks, animators, the walkable
// floor and its walkers), registered as the game registers them; each
// fixture adds its game folders' components after these.
#include "engine/core/registry.h"
#include "engine/nav/register.h"
#include "engine/physics/register.h"
#include "engine/ui/register.h"

namespace test_support {

inline void RegisterEngineComponents(engine::ComponentRegistry& registry) {
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterUiComponents(registry);
    engine::RegisterLookComponents(registry);
    engine::RegisterAnimComponents(registry);
    engine::RegisterNavComponents(registry);
}

}  // namespace test_support
