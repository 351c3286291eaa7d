#pragma once
#include <algorithm>

#include <glm/glm.hpp>

struct MathExtension {
    // The arc every item flight follows: a straight line from start to end,
    // lifted by a parabola that is 0 at both ends and `height` half way. The
    // line clamps t; the lift does not, so an overshooting ease still arcs.
    static glm::vec3 Parabola(const glm::vec3& start, const glm::vec3& end, float height, float t) {
        const float lift = 4.0f * height * t - 4.0f * height * t * t;
        const glm::vec3 line = glm::mix(start, end, std::clamp(t, 0.0f, 1.0f));
        return {line.x, line.y + lift, line.z};
    }
};
