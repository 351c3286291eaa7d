#pragma once
// The sway of a carried pile (the avatar's and the helpers'): each resting
// item turns with its carrier and follows the one below it in x and z, the
// higher the slower; the second rests rigidly on the first.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ref.h"

namespace engine {
class GameObject;
}
class ItemComponent;

// One step of `dt` seconds; items still flying (animate false) are left alone.
void SwayPile(const std::vector<engine::Ref<ItemComponent>>& stack, const glm::quat& carrierRotation,
              const engine::GameObject* stackPoint, float speed, float dt);
