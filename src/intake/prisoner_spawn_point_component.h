#pragma once
// PrisonerSpawnPointComponent: a point at the edge of the prison where called
// prisoners appear.
#include "engine/core/component.h"

class PrisonerSpawnPointComponent : public engine::Component {};
