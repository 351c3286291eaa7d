#pragma once
// The world's random source: uniform choices, seeded by the host so that a
// simulator run with --seed N repeats exactly.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) : gen(seed) {}
    void Seed(uint64_t seed) { gen.seed(seed); }
    // Uniform integer in [minInclusive, maxExclusive); min when the range is empty.
    int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(gen);
    }
    // Uniform float in [min, max].
    float Range(float min, float max) {
        if (max <= min) return min;
        return std::uniform_real_distribution<float>(min, max)(gen);
    }
    // Uniform in [0, 1).
    float Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(gen); }

private:
    std::mt19937_64 gen;
};

}  // namespace engine
