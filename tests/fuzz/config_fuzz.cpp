// The configuration asset on an arbitrary file: it loads or is refused with
// errors, never crashes; an accepted configuration holds only finite,
// non-negative prices and durations.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/game_config.h"

namespace {
// Writes the fuzz input to a file and loads it as the game configuration. A refused file ends the
// run normally; an accepted one that holds a value out of range aborts, which the fuzzer reports
// as a crash. The path is built once and contains the process id, so parallel fuzzing processes do
// not overwrite each other's file.
const std::string& Path() {
    static const std::string path = [] {
        auto d = std::filesystem::temp_directory_path() / ("cellblock-config-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return (d / "config.json").string();
    }();
    return path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        // The inner scope closes and flushes the stream before the loader opens the file.
        std::ofstream out(Path(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    GameConfig config;
    std::vector<engine::LoadError> errors;
    std::vector<engine::PendingRef> pending;
    if (!LoadGameConfig(Path(), config, errors, pending)) return 0;
    // The isfinite test is needed beside the sign test: NaN < 0 is false, so NaN would otherwise
    // pass.
    for (const float v : {config.stopRaidCost, config.timeToOpenWindow, config.timeToSendItem, config.inPrisonSpeed,
                          config.normalSpeed, config.timeOfImprisonment, config.escapeCheckTime})
        if (!std::isfinite(v) || v < 0.0f) std::abort();
    for (const auto& cell : config.prisonUpgrades)
        if (!std::isfinite(cell.unlockCost) || cell.unlockCost < 0.0f) std::abort();
    return 0;
}
