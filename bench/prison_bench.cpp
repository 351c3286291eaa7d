// The default prison as the game runs it: one simulated frame, and a full
// rebuild of its navigation mesh (done whenever the prison grows). Each
// benchmark starts a game of its own.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/nav/nav_world.h"
#include "host/game_host.h"

namespace {

std::unique_ptr<GameHost> Prison() {
    HostOptions o;
    o.persist = false;
    auto host = std::make_unique<GameHost>(o);
    std::string errors;
    if (!host->Start(errors)) return nullptr;
    return host;
}

void BM_DefaultPrisonFrame(benchmark::State& state) {
    std::unique_ptr<GameHost> host = Prison();
    if (!host) {
        state.SkipWithError("the default prison did not start");
        return;
    }
    for (int i = 0; i < 60; ++i) host->Frame(1.0f / 60.0f);
    for (auto _ : state) host->Frame(1.0f / 60.0f);
}
BENCHMARK(BM_DefaultPrisonFrame)->Unit(benchmark::kMicrosecond);

void BM_DefaultPrisonNavRebuild(benchmark::State& state) {
    std::unique_ptr<GameHost> host = Prison();
    if (!host) {
        state.SkipWithError("the default prison did not start");
        return;
    }
    for (auto _ : state) engine::Navigation(host->world()).Rebuild();
}
BENCHMARK(BM_DefaultPrisonNavRebuild)->Unit(benchmark::kMillisecond);

}  // namespace
