#pragma once
// PlayerMoveSystem: turns the avatar toward the joystick direction and pushes
// it forward at the bought speed, once per physics step, through its body so
// that walls still stop it.
#include <cstdint>

#include "engine/anim/anim_params.h"
#include "engine/anim/animator.h"
#include "engine/core/ref.h"
#include "framework/game_system.h"

namespace engine {
class Joystick;
}
class PlayerComponent;

class PlayerMoveSystem : public Velden::GameSystem {
public:
    // The avatar and the stick that steers it, handed over by the world
    // set-up; whoever needs them is handed this system at start.
    engine::Ref<PlayerComponent> avatar;
    engine::Ref<engine::Joystick> joystick;
    std::uint32_t moveHash = engine::anim::kMove.hash;
    bool isMoving = false;  // the value last written to "Move"

    void OnInit() override;
    void OnFixedUpdate() override;

    // The avatar and the stick of `s`; none without it.
    static PlayerComponent* AvatarOf(const PlayerMoveSystem* s);
    static engine::Joystick* JoystickOf(const PlayerMoveSystem* s);

    // Squared stick deflection below which the stick counts as idle.
    static constexpr float kIdleInputSquared = 9.9999994e-11f;
};
