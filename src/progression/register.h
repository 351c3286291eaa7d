#pragma once
#include "engine/core/registry.h"

// Registers the zone and cell purchase components and systems.
void RegisterProgressionComponents(engine::ComponentRegistry& registry);
