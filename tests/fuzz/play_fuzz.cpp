// The game itself on arbitrary content: the default prison with its main
// scene file or its configuration replaced by the input (a configuration
// starts with 'C'), started and played for a few hundred frames. Content is
// refused with errors or plays; it never crashes, hangs or fills memory.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/game_host.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFrames = 300;
constexpr float kFrame = 1.0f / 30.0f;

// A copy of the content's layout whose files link to the real ones, so that
// the main scene's relative includes and configuration path resolve; the
// two files the input may replace are written afresh for each run.
const fs::path& Dir() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("cellblock-play-fuzz-" + std::to_string(::getpid()));
        const fs::path content = GameHost::ContentDir();
        for (const char* sub : {"scenes", "config"}) {
            fs::create_directories(d / sub);
            for (const auto& entry : fs::directory_iterator(content / sub)) {
                std::error_code ec;
                fs::create_symlink(fs::absolute(entry.path()), d / sub / entry.path().filename(), ec);
            }
        }
        return d;
    }();
    return dir;
}

void Replace(const fs::path& file, const char* data, std::size_t size) {
    std::error_code ec;
    fs::remove(file, ec);
    std::ofstream out(file, std::ios::binary);
    out.write(data, static_cast<std::streamsize>(size));
}

void Restore(const fs::path& file, const fs::path& original) {
    std::error_code ec;
    fs::remove(file, ec);
    fs::create_symlink(fs::absolute(original), file, ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path content = GameHost::ContentDir();
    const fs::path scene = Dir() / "scenes" / "main.json";
    const fs::path config = Dir() / "config" / "game_config.json";
    const char* bytes = reinterpret_cast<const char*>(data);
    if (size > 0 && bytes[0] == 'C') {
        Replace(config, bytes + 1, size - 1);
        Restore(scene, content / "scenes" / "prison.json");
    } else {
        Replace(scene, bytes, size);
        Restore(config, content / "config" / "game_config.json");
    }
    HostOptions options;
    options.scenePath = scene.string();
    options.persist = false;
    GameHost host(options);
    std::string errors;
    if (!host.Start(errors)) {
        if (errors.empty()) std::abort();  // refused without a word
        return 0;
    }
    host.CatchUp();
    for (int i = 0; i < kFrames; ++i) host.Frame(kFrame);
    return 0;
}
