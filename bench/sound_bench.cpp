// The sound's costs: opening it (the device, every effect decoded into the
// device's format, the music's headers; on SDL's dummy driver), opening the
// music alone, one mixer callback's worth of music decoded and resampled to
// the device (what the audio thread pays, 1024 frames at 44.1 kHz every
// 23 ms), and, for comparison, decoding the whole piece at once (what a
// load-time decode would cost the start).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "render/audio.h"
#include "render/music_stream.h"

namespace {

std::string MusicFile() {
    return std::string(CELLBLOCK_CONTENT_DIR) + "/sounds/music.ogg";
}

void BM_SoundOpen(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (auto _ : state) {
        render::Audio audio;
        std::string message;
        if (!audio.Open(std::string(CELLBLOCK_CONTENT_DIR) + "/sounds", message) || !message.empty())
            state.SkipWithError(message.c_str());
        state.PauseTiming();
        audio.Close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SoundOpen)->Unit(benchmark::kMillisecond);

void BM_MusicOpen(benchmark::State& state) {
    for (auto _ : state) {
        render::MusicStream m;
        std::string error;
        if (!m.Open(MusicFile(), error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(m.frames());
    }
}
BENCHMARK(BM_MusicOpen)->Unit(benchmark::kMillisecond);

void BM_MusicCallback(benchmark::State& state) {
    render::MusicStream m;
    std::string error;
    if (!m.Open(MusicFile(), error)) state.SkipWithError(error.c_str());
    constexpr int kFrames = 1024;
    std::vector<int16_t> out(2 * kFrames);
    for (auto _ : state) {
        m.Fill(out.data(), kFrames, 2, 44100);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_MusicCallback)->Unit(benchmark::kMicrosecond);

void BM_MusicDecodeWhole(benchmark::State& state) {
    render::MusicStream m;
    std::string error;
    if (!m.Open(MusicFile(), error)) state.SkipWithError(error.c_str());
    std::vector<int16_t> out(2 * m.frames());
    for (auto _ : state) {
        m.Fill(out.data(), static_cast<int>(m.frames()), 2, m.rate());
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MusicDecodeWhole)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
