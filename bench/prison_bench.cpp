// The default prison as the game runs it: one simulated frame, and a full
// rebuild of its navigation mesh (done whenever the prison grows).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/nav/nav_world.h"
#include "host/game_host.h"

namespace {

GameHost& Prison() {
    static GameHost host([] {
        HostOptions o;
        o.persist = false;
        return o;
    }());
    static bool started = [] {
        std::string errors;
        return host.Start(errors);
    }();
    (void)started;
    return host;
}

void BM_DefaultPrisonFrame(benchmark::State& state) {
    GameHost& host = Prison();
    for (int i = 0; i < 60; ++i) host.Frame(1.0f / 60.0f);
    for (auto _ : state) host.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_DefaultPrisonFrame)->Unit(benchmark::kMicrosecond);

void BM_DefaultPrisonNavRebuild(benchmark::State& state) {
    GameHost& host = Prison();
    for (auto _ : state) host.world().navigation().Rebuild();
}
BENCHMARK(BM_DefaultPrisonNavRebuild)->Unit(benchmark::kMillisecond);

}  // namespace
