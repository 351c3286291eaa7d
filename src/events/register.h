#pragma once
#include "engine/core/registry.h"

// Registers the scene components of the events folder with their designer fields.
void RegisterEventsComponents(engine::ComponentRegistry& registry);
