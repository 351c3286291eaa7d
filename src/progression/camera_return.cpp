/*
 * Waits, then gives the camera back to the avatar, gliding for a positive moveTime and jumping
 * otherwise. The world and game pointers are used after the wait, so both must outlive it.
 */
#include "progression/camera_return.h"

#include "data/game_data.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "player/player_component.h"
#include "prison/camera_showcase.h"

engine::Routine CameraReturnRoutine(engine::World* world, const GameData* game, int delayMs, float moveTime) {
    co_await engine::WaitMs(delayMs);
    if (moveTime > 0.0f) {
        CameraShowcase::ReturnToPlayer(*world, *game, moveTime);
        co_return;
    }
    // A zero return time jumps the target back.
    CameraShowcase::ActivateJoystick(*game);
    if (PlayerComponent* avatar = game->player.Get()) CameraShowcase::Attach(*game, avatar->gameObject());
}
