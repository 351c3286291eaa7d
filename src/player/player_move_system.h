#pragma once
// PlayerMoveSystem: turns the avatar toward the joystick direction and pushes
// it forward at the bought speed, once per physics step, through its body so
// that walls still stop it.
#include <cstdint>

#include "engine/anim/anim_params.h"
#include "engine/anim/animator.h"
#include "framework/game_system.h"

class PlayerMoveSystem : public Velden::GameSystem {
public:
    std::uint32_t moveHash = engine::anim::kMove.hash;
    bool isMoving = false;  // the value last written to "Move"

    void OnInit() override;
    void OnFixedUpdate() override;

    // Squared stick deflection below which the stick counts as idle.
    static constexpr float kIdleInputSquared = 9.9999994e-11f;
};
