#pragma once
// The camera return that ends a showcase: wait `delayMs` of real time, move
// the follow camera's target back to the avatar over `moveTime` s (at once
// when 0), give the joystick back and let the target ride on the avatar at
// local (0, 0, 0). Started on the system that owns the showcase.
#include "engine/time/routine.h"

class PlayerMoveSystem;
namespace engine {
class World;
}

engine::Routine CameraReturnRoutine(engine::World* world, const PlayerMoveSystem* moves, int delayMs,
                                    float moveTime);
