#pragma once
#include "engine/core/registry.h"

// The helpers: their components, their hiring markers and the systems that
// drive them.
void RegisterWorkersComponents(engine::ComponentRegistry& r);
