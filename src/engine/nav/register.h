#pragma once
// Registers NavMeshSurface, NavMeshFloor, NavMeshObstacle and NavMeshAgent
// with their designer fields.
#include "engine/core/registry.h"

namespace engine {

void RegisterNavComponents(ComponentRegistry& registry);

}  // namespace engine
