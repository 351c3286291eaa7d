#pragma once
#include "engine/core/registry.h"

// Registers the tutorial system with its steps.
void RegisterTutorialComponents(engine::ComponentRegistry& registry);
