#pragma once
#include "engine/core/registry.h"

// The prison scene model (prisoners, cells, doors, furniture, bubbles, feeding
// zones) and the prison-life game systems, with their designer fields.
void RegisterPrisonComponents(engine::ComponentRegistry& r);
