#pragma once
// Camera showcases: a system that shows a point of interest takes the
// joystick away, moves the follow camera's target (PlayerComponent's
// cameraTarget) off the avatar and later brings it back.
#include <functional>

#include <glm/glm.hpp>

#include "engine/tween/tween.h"

class PlayerMoveSystem;
namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace CameraShowcase {

// The follow camera's target, or null without an avatar.
engine::GameObject* Target(const PlayerMoveSystem* moves);
void DeactivateJoystick(const PlayerMoveSystem* moves);
void ActivateJoystick(const PlayerMoveSystem* moves);
// Unparents the target, keeping where it is.
void Detach(const PlayerMoveSystem* moves);
// Tweens the target's world position; `done` runs when it arrives.
engine::Tween MoveTarget(engine::World& world, const PlayerMoveSystem* moves, const glm::vec3& to, float time,
                         std::function<void()> done = {});
// Tweens the target back to the avatar; on arrival the joystick works again
// and the target rides on the avatar at local (0, 0, 0). Then `done`.
void ReturnToPlayer(engine::World& world, const PlayerMoveSystem* moves, float time,
                    std::function<void()> done = {});
// Makes the target a child of `parent` at local (0, 0, 0).
void Attach(const PlayerMoveSystem* moves, engine::GameObject& parent);

}  // namespace CameraShowcase
