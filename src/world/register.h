#pragma once
#include "engine/core/registry.h"

// LoadingSystem with its designer arrays.
void RegisterWorldComponents(engine::ComponentRegistry& r);
