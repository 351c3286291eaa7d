/*
 * Drives the avatar's body from the stick in each physics step. The stick's angle gives the
 * heading, the body turns part of the way to it, and it walks along its own facing rather than the
 * stick's, so sharp turns become curves.
 */
#include "player/player_move_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/joystick.h"
#include "player/player_component.h"

namespace {
constexpr float kRadToDeg = 57.29578f;

// Normalised linear interpolation along the shorter arc.
glm::quat Nlerp(const glm::quat& from, glm::quat to, float t) {
    // q and -q are the same rotation; the flip picks the nearer one.
    if (glm::dot(from, to) < 0.0f) to = -to;
    return glm::normalize(glm::quat(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t,
                                    from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t));
}
}  // namespace

void PlayerMoveSystem::OnInit() {
    PlayerComponent* p = avatar.Get();
    if (!p) return;
    const glm::quat facingSouth = engine::Transform::QuatFromEuler({0.0f, 180.0f, 0.0f});
    p->transform().SetRotation(facingSouth);
    // The body gets the same rotation, since OnFixedUpdate turns on from rb->rotation().
    if (engine::Rigidbody* rb = p->rb.Get()) rb->MoveRotation(facingSouth);
}

void PlayerMoveSystem::OnFixedUpdate() {
    PlayerComponent* p = avatar.Get();
    engine::Rigidbody* rb = p ? p->rb.Get() : nullptr;
    if (!rb) return;
    // Clears what collisions left, so only the moves below carry the avatar.
    rb->SetAngularVelocity(glm::vec3(0.0f));
    rb->SetVelocity(glm::vec3(0.0f));

    engine::Joystick* stick = joystick.Get();
    const glm::vec2 dir = stick ? stick->Direction() : glm::vec2(0.0f);
    const bool moving = glm::dot(dir, dir) >= kIdleInputSquared;
    if (moving) {
        const float dt = engine::Time::fixedDeltaTime;
        const glm::quat current = rb->rotation();
        // Stick up faces +Z, stick right faces +X.
        const float yaw = std::atan2(dir.x, dir.y) * kRadToDeg;
        const glm::vec3 euler = engine::Transform::EulerFromQuat(current);
        const glm::quat target = engine::Transform::QuatFromEuler({euler.x, yaw, euler.z});
        // With a turn speed of 10 and a step of 0.02, a fifth of the way is covered; the cap at 1
        // prevents overshooting.
        rb->MoveRotation(Nlerp(current, target, std::min(1.0f, config->playerTurnSpeed * dt)));

        // A level past the table (a damaged save) walks at the last bought speed.
        float speed = UpgradeAt(config->speedUpgrades, player->speedLevel).value;
        if (RaidOn()) speed *= 0.5f;
        const glm::vec3 forward = current * glm::vec3(0.0f, 0.0f, 1.0f);
        const glm::vec3 pos = rb->position();
        // Height is pinned to 0.
        rb->MovePosition({pos.x + dt * speed * forward.x, 0.0f, pos.z + dt * speed * forward.z});
    }
    // The animator is written only when the state changes.
    if (moving != isMoving) {
        isMoving = moving;
        if (engine::Animator* a = p->animator.Get()) a->SetBool(moveHash, isMoving);
    }
}

PlayerComponent* PlayerMoveSystem::AvatarOf(const PlayerMoveSystem* s) {
    return s ? s->avatar.Get() : nullptr;
}

engine::Joystick* PlayerMoveSystem::JoystickOf(const PlayerMoveSystem* s) {
    return s ? s->joystick.Get() : nullptr;
}
