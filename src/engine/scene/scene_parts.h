#pragma once
// The engine's parts that run beside the scene, put together: every world
// the game, the simulator, the tests and the benchmarks make gets them here.
#include "engine/core/world.h"

namespace engine {

// Adds physics (at the fixed steps; it also watches transforms and trigger
// listeners), then, after the Update callbacks, navigation, routines and
// tweens, in that order: the frame's order (World::Frame).
void AddSceneParts(World& world);

}  // namespace engine
