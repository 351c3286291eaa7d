/*
 * Moves the follow camera's target between the avatar and other places in the scene. A showcase
 * typically takes the joystick away, detaches the target, tweens it to its goal, may attach it to
 * something that moves, and ends with ReturnToPlayer. Nothing is stored here: each call looks the
 * avatar or joystick up again through the movement system.
 */
#include "prison/camera_showcase.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/joystick.h"
#include "player/player_component.h"
#include "player/player_move_system.h"

namespace CameraShowcase {

engine::GameObject* Target(const PlayerMoveSystem* moves) {
    PlayerComponent* avatar = PlayerMoveSystem::AvatarOf(moves);
    return avatar ? avatar->cameraTarget.Get() : nullptr;
}

void DeactivateJoystick(const PlayerMoveSystem* moves) {
    if (engine::Joystick* j = PlayerMoveSystem::JoystickOf(moves)) j->DeactivateJoystick();
}

void ActivateJoystick(const PlayerMoveSystem* moves) {
    if (engine::Joystick* j = PlayerMoveSystem::JoystickOf(moves)) j->ActivateJoystick();
}

void Detach(const PlayerMoveSystem* moves) {
    if (engine::GameObject* target = Target(moves)) target->SetParent(nullptr, true);
}

engine::Tween MoveTarget(engine::World& world, const PlayerMoveSystem* moves, const glm::vec3& to, float time,
                         std::function<void()> done) {
    engine::GameObject* target = Target(moves);
    // Without a target `done` runs at once, inside this call, so a caller's sequence still goes
    // on.
    if (!target) {
        if (done) done();
        return {};
    }
    engine::Tween t = engine::Tweens(world).Move(target->transform, to, time);
    if (done) t.OnComplete(std::move(done));
    return t;
}

void Attach(const PlayerMoveSystem* moves, engine::GameObject& parent) {
    engine::GameObject* target = Target(moves);
    if (!target) return;
    target->SetParent(&parent, true);
    // SetParent kept the world position, so zeroing the local one is what snaps the target onto
    // the parent.
    target->transform.SetLocalPosition(glm::vec3(0.0f));
}

void ReturnToPlayer(engine::World& world, const PlayerMoveSystem* moves, float time,
                    std::function<void()> done) {
    PlayerComponent* avatar = PlayerMoveSystem::AvatarOf(moves);
    // With no avatar to return to, the joystick must still come back and `done` must still run.
    if (!avatar) {
        ActivateJoystick(moves);
        if (done) done();
        return;
    }
    // The avatar may be gone when the tween ends, so the callback holds a Ref and tests it.
    engine::Ref<PlayerComponent> avatarRef = avatar;
    MoveTarget(world, moves, avatar->transform().position(), time,
               [moves, avatarRef, done = std::move(done)] {
                   ActivateJoystick(moves);
                   if (PlayerComponent* a = avatarRef.Get()) Attach(moves, a->gameObject());
                   if (done) done();
               });
}

}  // namespace CameraShowcase
