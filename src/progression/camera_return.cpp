/*
 * Waits, then picks between a timed camera return and an instant one, leaving the camera work
 * itself to CameraShowcase.
 */
#include "progression/camera_return.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "player/player_component.h"
#include "player/player_move_system.h"
#include "prison/camera_showcase.h"

engine::Routine CameraReturnRoutine(engine::World* world, const PlayerMoveSystem* moves, int delayMs,
                                    float moveTime) {
    // world and moves are raw pointers used after this wait, so both must outlive the routine.
    co_await engine::WaitMs(delayMs);
    if (moveTime > 0.0f) {
        CameraShowcase::ReturnToPlayer(*world, moves, moveTime);
        co_return;
    }
    // A zero return time jumps the target back.
    CameraShowcase::ActivateJoystick(moves);
    if (PlayerComponent* avatar = PlayerMoveSystem::AvatarOf(moves))
        CameraShowcase::Attach(moves, avatar->gameObject());
}
