#pragma once
// BehindScenePoint: an off-stage point. Leaving characters walk to one before
// they are removed; the world set-up collects them all.
#include "engine/core/component.h"

class BehindScenePoint : public engine::Component {};
