#pragma once
#include "engine/core/registry.h"

// Registers the popup windows and GameWindowsSystem with their designer fields.
void RegisterWindowComponents(engine::ComponentRegistry& registry);
