#pragma once
// Clocks. The game runs on the real clock; the simulator and tests use the
// virtual clock, on which game time and real time advance together by the
// frame step, so waits in real milliseconds are deterministic.
#include <algorithm>
#include <chrono>
#include <cstdint>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds of real time since an arbitrary origin.
    virtual double RealSeconds() const = 0;
    // Calendar time in seconds since the Unix epoch: what a save is stamped
    // with, so that the next start knows how long the game was closed.
    virtual double WallSeconds() const = 0;
    // Called by the world at the start of each frame of dt game seconds.
    virtual void FrameStep(double /*dt*/) {}
    // The next `seconds` of frames replay time that already passed (the
    // catch-up on time away): meanwhile the calendar reads that far behind,
    // less what the frames have replayed, so a save made then is stamped with
    // the moment it stands for and never with one still to come.
    virtual void HoldCalendarBack(double /*seconds*/) {}
};

inline double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

class RealClock final : public Clock {
public:
    double RealSeconds() const override { return SteadySeconds(); }
    double WallSeconds() const override { return SystemWallSeconds(); }

    static double SystemWallSeconds() {
        using namespace std::chrono;
        return duration<double>(system_clock::now().time_since_epoch()).count();
    }
};

// Its calendar time starts where it is set (the system's time unless a test
// picks another) and advances with the virtual seconds.
class VirtualClock final : public Clock {
public:
    VirtualClock() : wallOrigin(RealClock::SystemWallSeconds()) {}
    explicit VirtualClock(double wallStart) : wallOrigin(wallStart) {}
    double RealSeconds() const override { return seconds; }
    double WallSeconds() const override { return wallOrigin + seconds; }
    void Advance(double dt) { seconds += dt; }
    // Moves the calendar time without touching game time.
    void ShiftWall(double by) { wallOrigin += by; }
    void FrameStep(double dt) override { Advance(dt); }
    // The calendar advances with the frames here, so it only starts behind.
    void HoldCalendarBack(double by) override { wallOrigin -= by; }

private:
    double seconds = 0.0;
    double wallOrigin;
};

// The window's clock: real time, except while a script drives the game. Then
// it steps with the frames as the virtual clock does, so a script runs as in
// the simulator however fast its frames go by; afterwards real time goes on
// from there. It never runs backwards.
class SteppableRealClock final : public Clock {
public:
    double RealSeconds() const override { return stepping ? seconds : SteadySeconds() + offset; }
    double WallSeconds() const override { return RealClock::SystemWallSeconds() - calendarBehind; }
    void FrameStep(double dt) override {
        if (stepping) seconds += dt;
        calendarBehind = std::max(0.0, calendarBehind - dt);
    }
    void HoldCalendarBack(double by) override { calendarBehind = std::max(0.0, by); }
    void SetStepping(bool on) {
        if (on == stepping) return;
        if (on) {
            seconds = RealSeconds();
        } else {
            offset = seconds - SteadySeconds();
        }
        stepping = on;
    }
    bool Stepping() const { return stepping; }

private:
    bool stepping = false;
    double seconds = 0.0;
    double offset = 0.0;
    double calendarBehind = 0.0;
};

// Frame timing as the game reads it.
struct Time {
    static constexpr float fixedDeltaTime = 0.02f;
    float deltaTime = 0.0f;  // seconds of game time in the current frame
    double time = 0.0;       // game seconds since start, at the start of this frame
    double realTime = 0.0;   // real seconds since start (clock-based)
    // Real seconds since the previous frame: interface motion that must go on
    // while game time stands still (a paused game runs frames of zero length).
    float unscaledDeltaTime = 0.0f;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace engine
