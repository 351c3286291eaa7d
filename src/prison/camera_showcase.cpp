#include "prison/camera_showcase.h"

#include "data/game_data.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/joystick.h"
#include "player/player_component.h"

namespace CameraShowcase {

engine::GameObject* Target(const GameData& game) {
    PlayerComponent* avatar = game.player.Get();
    return avatar ? avatar->cameraTarget.Get() : nullptr;
}

void DeactivateJoystick(const GameData& game) {
    if (engine::Joystick* j = game.joystick.Get()) j->DeactivateJoystick();
}

void ActivateJoystick(const GameData& game) {
    if (engine::Joystick* j = game.joystick.Get()) j->ActivateJoystick();
}

void Detach(const GameData& game) {
    if (engine::GameObject* target = Target(game)) target->SetParent(nullptr, true);
}

engine::Tween MoveTarget(engine::World& world, const GameData& game, const glm::vec3& to, float time,
                         std::function<void()> done) {
    engine::GameObject* target = Target(game);
    if (!target) {
        if (done) done();
        return {};
    }
    engine::Tween t = engine::Tweens(world).Move(target->transform, to, time);
    if (done) t.OnComplete(std::move(done));
    return t;
}

void Attach(const GameData& game, engine::GameObject& parent) {
    engine::GameObject* target = Target(game);
    if (!target) return;
    target->SetParent(&parent, true);
    target->transform.SetLocalPosition(glm::vec3(0.0f));
}

void ReturnToPlayer(engine::World& world, const GameData& game, float time, std::function<void()> done) {
    PlayerComponent* avatar = game.player.Get();
    if (!avatar) {
        ActivateJoystick(game);
        if (done) done();
        return;
    }
    const GameData* g = &game;
    engine::Ref<PlayerComponent> avatarRef = avatar;
    MoveTarget(world, game, avatar->transform().position(), time, [g, avatarRef, done = std::move(done)] {
        ActivateJoystick(*g);
        if (PlayerComponent* a = avatarRef.Get()) Attach(*g, a->gameObject());
        if (done) done();
    });
}

}  // namespace CameraShowcase
