// The frames around buying a cell in the default prison: the cell appears
// and the prison asks for its navigation mesh to be rebuilt. Reported is the
// longest frame of main-thread time from the purchase until twenty frames
// after the new mesh is in.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>

#include "engine/core/world.h"
#include "engine/nav/nav_world.h"
#include "engine/signals/signal_hub.h"
#include "host/game_host.h"
#include "workers/signals.h"

namespace {

// The main thread's own time: a frame is not charged for the builder
// thread, nor for being put aside by the system while it runs.
double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void BM_FramesWhenACellIsBought(benchmark::State& state) {
    HostOptions options;
    options.persist = false;
    GameHost host(options);
    std::string errors;
    if (!host.Start(errors)) {
        state.SkipWithError(errors.c_str());
        return;
    }
    engine::World& world = host.world();
    // As in the window: frames never wait for a mesh being built.
    world.navigation().SetWaitForBackgroundBuilds(false);
    for (int i = 0; i < 60; ++i) host.Frame(1.0f / 60.0f);
    double worst = 0.0, purchaseFrame = 0.0;
    int bought = 0;
    for (auto _ : state) {
        const int n = 1 + bought % 7;
        engine::GameObject* cell = world.Find("Cells/Cell" + std::to_string(n));
        if (!cell) {
            state.SkipWithError("no cell to buy");
            break;
        }
        if (n == 1) {
            // Every cell bought: close them all again, off the clock.
            state.PauseTiming();
            for (int k = 1; k <= 7; ++k)
                if (engine::GameObject* c = world.Find("Cells/Cell" + std::to_string(k))) c->SetActive(false);
            world.navigation().Rebuild();
            state.ResumeTiming();
        }
        ++bought;
        // Frames run on until the new mesh is in (it is built off the main
        // thread, which the virtual clock does not wait for), and twenty more.
        int after = 0;
        for (int f = 0; f < 100000 && after <= 20; ++f) {
            if (!world.navigation().BuildPending()) ++after;
            const double start = ThreadMs();
            if (f == 0) {
                cell->SetActive(true);
                engine::Signals::Get<BuildNavMeshSignal>().Dispatch();
            }
            host.Frame(1.0f / 60.0f);
            const double ms = ThreadMs() - start;
            worst = std::max(worst, ms);
            if (f == 0) purchaseFrame = std::max(purchaseFrame, ms);
        }
    }
    state.counters["worstFrameMs"] = worst;
    state.counters["purchaseFrameMs"] = purchaseFrame;
}
BENCHMARK(BM_FramesWhenACellIsBought)->Unit(benchmark::kMillisecond)->Iterations(14);

}  // namespace
