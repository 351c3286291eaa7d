#pragma once
// Clocks. The game runs on the real clock; the simulator and tests use the
// virtual clock, on which game time and real time advance together by the
// frame step, so waits in real milliseconds are deterministic.
#include <chrono>
#include <cstdint>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds of real time since an arbitrary origin.
    virtual double RealSeconds() const = 0;
};

class RealClock final : public Clock {
public:
    double RealSeconds() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

class VirtualClock final : public Clock {
public:
    double RealSeconds() const override { return seconds; }
    void Advance(double dt) { seconds += dt; }

private:
    double seconds = 0.0;
};

// Frame timing as the game reads it.
struct Time {
    static constexpr float fixedDeltaTime = 0.02f;
    float deltaTime = 0.0f;    // seconds of game time in the current frame
    double time = 0.0;         // game seconds since start, at the start of this frame
    double realTime = 0.0;     // real seconds since start (clock-based)
    // Real seconds since the previous frame: interface motion that must go on
    // while game time stands still (a paused game runs frames of zero length).
    float unscaledDeltaTime = 0.0f;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace engine
