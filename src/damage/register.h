#pragma once
#include "engine/core/registry.h"

// Registers the cell damage and repair system.
void RegisterDamageComponents(engine::ComponentRegistry& registry);
