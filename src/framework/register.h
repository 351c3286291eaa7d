#pragma once
#include "engine/core/registry.h"

// Registers the framework's scene components with their designer fields.
void RegisterFrameworkComponents(engine::ComponentRegistry& registry);
