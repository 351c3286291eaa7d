#pragma once
// Punch and shake offsets as pure functions of progress, so that a running
// punch or shake needs no stored waypoints: both swing through `swings`
// segments, each eased on its own, and end at offset zero.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/tween/ease.h"

namespace engine::tween_shapes {

// Segments in a punch or shake of `duration` seconds (at least two).
int Swings(int vibrato, float duration);

// Forward to `punch`, back by `elasticity` of it, forward again, each swing
// weaker and longer than the one before; `progress` in [0, 1].
glm::vec4 PunchOffset(const glm::vec4& punch, int swings, float elasticity, Ease ease, float progress);

// Each swing heads roughly opposite the previous one, turned by up to
// `randomness` degrees; directions come from `seed` alone. A zero z strength
// keeps the shake in the xy plane (interface elements).
glm::vec4 ShakeOffset(const glm::vec3& strength, int swings, float randomness, bool fadeOut, uint32_t seed,
                      Ease ease, float progress);

}  // namespace engine::tween_shapes
