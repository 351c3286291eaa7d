#pragma once
// What the benchmarks share: a data directory of their own for each game
// they start (never one named after the process, which two benchmarks of
// one run would share), the process's CPU time, and the full prison as a
// player grows it.
#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "host/game_host.h"
#include "sim/autoplay.h"

namespace bench {

// A fresh directory under the system's temporary one, removed with it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "cellblock-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
        dir = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return dir; }
    std::string str() const { return dir.string(); }

private:
    std::filesystem::path dir;
};

// CPU seconds (user and system) of every thread of the process so far.
inline double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline double WallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The calendar time the full prison is closed at, so that a game started
// from it at kFullPrisonClosed finds no time away (or, later, that much).
inline constexpr double kFullPrisonOpened = 1.8e9;
inline constexpr double kFullPrisonSeconds = 9000.0;
inline constexpr double kFullPrisonClosed = kFullPrisonOpened + kFullPrisonSeconds;

// The default prison with every cell, zone, helper and upgrade, as the
// autoplay player buys them in 9,000 s from a fresh start (seed 21), saved
// into a directory of its own: made once a run, and copied for each game
// that starts from it, so that no game sees another's saves.
inline const std::filesystem::path& FullPrison() {
    static TempDir dir;
    static const bool made = [] {
        HostOptions o;
        o.dataDir = dir.str();
        o.seed = 21;
        o.wallClockStart = kFullPrisonOpened;
        GameHost host(o);
        std::string errors;
        if (!host.Start(errors)) throw std::runtime_error(errors);
        AutoPlayer player(host, 60);
        player.MoveOnWhenDone(false);  // it would pay for the second prison at about 7,400 s
        player.Play(kFullPrisonSeconds);
        host.Flush();
        return true;
    }();
    (void)made;
    return dir.path();
}

// A copy of the full prison in `into`.
inline void CopyFullPrison(const TempDir& into) {
    std::filesystem::copy(
        FullPrison(), into.path(),
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

}  // namespace bench
