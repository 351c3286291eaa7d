// Buying a cell in the default prison as a player does: the avatar walks
// into the next cell's sale zone, the window opens, and its Buy button is
// tapped; the cell appears and the prison's navigation mesh is rebuilt off
// the main thread. Reported, from the tap until twenty frames after the new
// mesh is in: the longest frame on the wall clock (what the player sees,
// the main thread's waits included), the tap's own frame, and the CPU time
// of the whole process over the purchase (the builder thread's included).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench_support.h"
#include "data/player_data.h"
#include "data/save_codec.h"
#include "engine/core/world.h"
#include "engine/nav/nav_world.h"
#include "engine/services/file_preferences.h"
#include "engine/signals/signal_hub.h"
#include "host/game_host.h"
#include "sim/script.h"
#include "ui/game_window.h"
#include "workers/signals.h"

namespace {

// After the tutorial, with the first cell and every zone bought and money
// for every other cell.
nlohmann::json FirstCellRecord() {
    nlohmann::json cells = nlohmann::json::object();
    cells["0"] = {{"prisonUnlocked", true}, {"unlockedBedCount", 1}, {"freeBedCount", 1}};
    for (int i = 1; i < 8; ++i) cells[std::to_string(i)] = {{"prisonUnlocked", false}};
    return {{"tutorState", "tutorialEnd"},
            {"firstStart", false},
            {"money", 1e7},
            {"unlockedZones", nlohmann::json::array({0, 1, 2, 3, 4, 5, 6})},
            {"unlockedPrisonSaves", cells}};
}

std::unique_ptr<GameHost> StartWithFirstCell(const bench::TempDir& dir, std::string& errors) {
    const std::optional<PlayerData> record = PlayerDataFromJson(FirstCellRecord());
    if (!record) {
        errors = "the record does not read";
        return nullptr;
    }
    {
        engine::FilePreferences prefs(dir.path());
        prefs.SetString(SaveCodec::kSaveKey, SaveCodec::Serialize(*record));
        prefs.Flush();
    }
    HostOptions o;
    o.dataDir = dir.str();
    auto host = std::make_unique<GameHost>(o);
    if (!host->Start(errors)) return nullptr;
    return host;
}

bool WindowShown(engine::World& world, const std::string& name) {
    engine::GameObject* o = world.Find(name);
    const GameWindow* w = o ? o->GetComponent<GameWindow>() : nullptr;
    return w && w->show;
}

bool RunScript(GameHost& host, const std::string& text, std::string& error) {
    std::vector<ScriptCommand> commands;
    if (!ParseScript(text, commands, error)) return false;
    std::ostringstream out, err;
    ScriptRunner runner(host, out, err, 60);
    if (runner.Run(commands) == 0) return true;
    error = err.str();
    return false;
}

void BM_FramesWhenACellIsBought(benchmark::State& state) {
    bench::TempDir dir;
    std::string errors;
    std::unique_ptr<GameHost> host = StartWithFirstCell(dir, errors);
    if (!host) {
        state.SkipWithError(errors.c_str());
        return;
    }
    engine::World& world = host->world();
    // As in the window: frames never wait for a mesh being built.
    engine::Navigation(world).SetWaitForBackgroundBuilds(false);
    double worst = 0.0, purchaseFrame = 0.0, cpu = 0.0;
    int bought = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++bought;
        // Off the clock: walk to the next cell's sale zone and stand there
        // until its window opens; if it does not (the zone came up under
        // the avatar's feet), walk off and in again.
        const std::string sale = "goto Cell" + std::to_string(bought) + "Sale\nwait 2\n";
        for (int tries = 0; tries < 5 && !WindowShown(world, "CellWindow"); ++tries) {
            if (!RunScript(*host, (tries > 0 ? "goto SelectZone\n" : "") + sale, errors)) {
                state.SkipWithError(errors.c_str());
                return;
            }
        }
        state.ResumeTiming();
        const double cpuStart = bench::ProcessCpuSeconds();
        // The tap, then frames until the new mesh is in (the virtual clock
        // does not wait for it), and twenty more.
        int after = 0;
        for (int f = 0; f < 100000 && after <= 20; ++f) {
            const double start = bench::WallSeconds();
            if (f == 0 && !RunScript(*host, "click CellWindow/Buy\n", errors)) {
                state.SkipWithError(errors.c_str());
                return;
            }
            host->Frame(1.0f / 60.0f);
            const double ms = (bench::WallSeconds() - start) * 1e3;
            worst = std::max(worst, ms);
            if (f == 0) purchaseFrame = std::max(purchaseFrame, ms);
            if (!engine::Navigation(world).BuildPending()) ++after;
        }
        cpu += bench::ProcessCpuSeconds() - cpuStart;
    }
    state.counters["worstFrameMs"] = worst;
    state.counters["purchaseFrameMs"] = purchaseFrame;
    state.counters["cpuMsPerPurchase"] = bought > 0 ? cpu * 1e3 / bought : 0.0;
}
// Seven cells to buy after the first.
BENCHMARK(BM_FramesWhenACellIsBought)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
