// The preferences store on an arbitrary file: it opens without crashing,
// and a store it opened writes back a file that opens cleanly.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/services/file_preferences.h"

namespace {
const std::filesystem::path& Dir() {
    // In memory where the system has it: every store writes with fsync.
    static const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    static const std::filesystem::path dir = base / ("cellblock-prefs-fuzz-" + std::to_string(::getpid()));
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& dir = Dir();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    {
        std::ofstream out(dir / "prefs.json", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        engine::FilePreferences prefs(dir);
        (void)prefs.GetString("saveKey");
        (void)prefs.GetInt("game.sound.state", 1);
        prefs.SetInt("fuzz.touched", 1);  // forces a write of what was kept
    }
    engine::FilePreferences reread(dir);
    if (!reread.CorruptFileMovedTo().empty() || reread.GetInt("fuzz.touched") != 1) std::abort();
    return 0;
}
