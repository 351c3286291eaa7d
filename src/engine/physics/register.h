#pragma once
// Registers BoxCollider, CapsuleCollider, SphereCollider and Rigidbody with
// their designer fields.
#include "engine/core/registry.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
