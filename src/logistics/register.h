#pragma once
#include "engine/core/registry.h"

// ItemComponent, StockComponent, StackTextComponent, TrashComponent and the
// logistics game systems, with their designer fields.
void RegisterLogisticsComponents(engine::ComponentRegistry& r);
