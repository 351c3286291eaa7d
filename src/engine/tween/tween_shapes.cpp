/*
 * Computes the offset of a punch or shake for a given progress, keeping nothing between calls.
 * Locate finds the segment the progress falls in, and the result is eased between the turning
 * points at its two ends. Shake directions come from a hash of the seed, so equal arguments give
 * equal offsets in whatever order they are asked for.
 */
#include "engine/tween/tween_shapes.h"

#include <algorithm>
#include <cmath>

namespace engine::tween_shapes {

namespace {

// Start of segment i in [0, 1]. Growing segments: segment i lasts in
// proportion to i + 1, so the swing slows as it fades.
float Boundary(int i, int swings, bool growing) {
    if (!growing) return static_cast<float>(i) / static_cast<float>(swings);
    // Four growing segments start at 0, 0.1, 0.3 and 0.6, and the last ends at 1.
    return static_cast<float>(i * (i + 1)) / static_cast<float>(swings * (swings + 1));
}

struct Segment {
    int index;
    float local;  // progress inside the segment, 0..1
};

Segment Locate(int swings, bool growing, float progress) {
    // With those four segments, progress 0.45 gives index 2 and local 0.5. The search stops at the
    // last segment.
    int i = 0;
    while (i < swings - 1 && Boundary(i + 1, swings, growing) <= progress) ++i;
    const float b0 = Boundary(i, swings, growing);
    const float b1 = Boundary(i + 1, swings, growing);
    const float local = b1 > b0 ? (progress - b0) / (b1 - b0) : 1.0f;
    return {i, std::clamp(local, 0.0f, 1.0f)};
}

// Turning point at the end of segment i; the start (i = -1) and the last point are zero. Four
// swings at elasticity 0.5 give 1, -0.375, 0.5 and 0 times the punch.
glm::vec4 PunchPoint(const glm::vec4& punch, int swings, float elasticity, int i) {
    if (i < 0 || i >= swings - 1) return glm::vec4(0.0f);
    if (i == 0) return punch;
    // Linear decay of the swing strength, as a fraction of the punch.
    const float strength = 1.0f - static_cast<float>(i) / static_cast<float>(swings);
    return (i % 2 != 0) ? -punch * (strength * elasticity) : punch * strength;
}

uint32_t Hash(uint32_t seed, uint32_t k) {
    uint32_t x = seed ^ (k * 0x9E3779B9u);
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

float Unit(uint32_t seed, uint32_t k) {
    // 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(Hash(seed, k) >> 8) * (1.0f / 16777216.0f);
}
float Signed(uint32_t seed, uint32_t k, float range) {
    return (Unit(seed, k) * 2.0f - 1.0f) * range;
}

}  // namespace

// Vibrato 10 over 0.35 s gives 3. A single segment would start and end at zero and show no
// movement.
int Swings(int vibrato, float duration) {
    return std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
}

glm::vec4 PunchOffset(const glm::vec4& punch, int swings, float elasticity, Ease ease, float progress) {
    if (progress >= 1.0f) return glm::vec4(0.0f);
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    const Segment seg = Locate(swings, true, std::max(progress, 0.0f));
    const glm::vec4 a = PunchPoint(punch, swings, elasticity, seg.index - 1);
    const glm::vec4 b = PunchPoint(punch, swings, elasticity, seg.index);
    return a + (b - a) * Evaluate(ease, seg.local);
}

glm::vec4 ShakeOffset(const glm::vec3& strength, int swings, float randomness, bool fadeOut, uint32_t seed,
                      Ease ease, float progress) {
    if (progress >= 1.0f) return glm::vec4(0.0f);
    const Segment seg = Locate(swings, fadeOut, std::max(progress, 0.0f));
    constexpr float kDegToRad = 3.14159265358979f / 180.0f;
    const bool flat = strength.z == 0.0f;
    glm::vec4 prev(0.0f), next(0.0f);
    float angle = Unit(seed, 0) * 360.0f;
    // Directions depend on the ones before, so walk them up to this segment.
    for (int i = 0; i <= seg.index && i < swings - 1; ++i) {
        // Draw 0 sets the first angle, odd draws the turns and even ones the yaw, so no two share
        // a value.
        if (i > 0) angle = angle - 180.0f + Signed(seed, 2u * i + 1u, randomness);
        glm::vec3 dir(std::cos(angle * kDegToRad), std::sin(angle * kDegToRad), 0.0f);
        if (!flat) {
            // Turns the direction about the y axis to give it depth.
            const float yaw = Signed(seed, 2u * i + 2u, randomness) * kDegToRad;
            dir = glm::vec3(dir.x * std::cos(yaw), dir.y, -dir.x * std::sin(yaw));
        }
        const float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(swings) : 1.0f;
        prev = next;
        next = glm::vec4(dir * strength * fade, 0.0f);
    }
    // The walk stopped one point earlier, so `next` still holds the last swing, from which this
    // segment returns to zero.
    if (seg.index >= swings - 1) {
        prev = next;
        next = glm::vec4(0.0f);
    }
    return prev + (next - prev) * Evaluate(ease, seg.local);
}

}  // namespace engine::tween_shapes
