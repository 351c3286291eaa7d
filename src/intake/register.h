#pragma once
#include "engine/core/registry.h"

// The intake's scene components (selection zone, queue, spawn and exit
// points, policeman) and its game systems, with their designer fields.
void RegisterIntakeComponents(engine::ComponentRegistry& r);
