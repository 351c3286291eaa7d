#pragma once
#include "engine/core/registry.h"

// Registers the security components: bandits, guards, the police call and the
// security system.
void RegisterSecurityComponents(engine::ComponentRegistry& registry);
