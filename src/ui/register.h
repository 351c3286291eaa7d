#pragma once
#include "engine/core/registry.h"

// Registers the game's own interface components with their designer fields.
void RegisterUiGameComponents(engine::ComponentRegistry& registry);
