#pragma once
// The calendar times a saved record carries, and how a save is stamped.
//
// lastSaveTime is the clock's calendar time when the save was written, never
// later. latestSaveTime is the latest calendar time the progress is known to
// have reached: a clock set back does not move it back, and the real time
// played while the clock read earlier still moves it on. Time away counts
// from the later of the two, so no series of starts, whatever the clock
// says, credits more time than really passed outside the game.
#include <algorithm>
#include <cmath>

#include "data/player_data.h"

// Calendar times are Unix seconds from 1970 to the year 3000.
inline constexpr double kLatestCalendarSeconds = 32503680000.0;

inline bool IsCalendarTime(double t) {
    return std::isfinite(t) && t >= 0.0 && t <= kLatestCalendarSeconds;
}

// From when the time away of a stored record counts; 0: never saved.
inline double AwayCountsFrom(const PlayerData& record) {
    const double from = std::max(record.lastSaveTime, record.latestSaveTime);
    return std::isfinite(from) ? std::clamp(from, 0.0, kLatestCalendarSeconds) : 0.0;
}

class SaveStamp {
public:
    // The record as it was loaded, at real time `realNow` (seconds of the
    // clock that never jumps).
    void Loaded(const PlayerData& record, double realNow) {
        reachedAtLoad = AwayCountsFrom(record);
        realAtLoad = realNow;
    }
    // Stamps `record` for a save written at calendar time `now`; a clock
    // reading that is no calendar time leaves the last stamp as it was.
    void Stamp(PlayerData& record, double now, double realNow) const {
        if (IsCalendarTime(now)) record.lastSaveTime = now;
        const double played = std::isfinite(realNow - realAtLoad) ? std::max(0.0, realNow - realAtLoad) : 0.0;
        const double reached = std::max({AwayCountsFrom(record), reachedAtLoad + played});
        record.latestSaveTime = std::min(reached, kLatestCalendarSeconds);
    }

private:
    double reachedAtLoad = 0.0;
    double realAtLoad = 0.0;
};
