#pragma once
#include "engine/core/registry.h"

// PlayerComponent, PlayerMoveSystem, CameraBillboard and FollowCamera.
void RegisterPlayerComponents(engine::ComponentRegistry& r);
