// The scene loader with every component class of the game on an arbitrary
// scene file: it loads or refuses with errors, never crashes, and a refused
// scene leaves nothing behind. The file sits in a directory of its own, so
// an include of "scene.json" is an include of itself.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/game_config.h"
#include "engine/core/world.h"
#include "engine/io/scene_loader.h"
#include "engine/scene/scene_parts.h"
#include "host/game_host.h"

namespace {
const std::filesystem::path& Dir() {
    static const std::filesystem::path dir = [] {
        auto d =
            std::filesystem::temp_directory_path() / ("cellblock-scene-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}
const engine::ComponentRegistry& Registry() {
    static const engine::ComponentRegistry registry = [] {
        engine::ComponentRegistry r;
        RegisterAllComponents(r);
        return r;
    }();
    return registry;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = (Dir() / "scene.json").string();
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::VirtualClock clock;
    engine::World world(clock, engine::AddSceneParts);
    world.registry = &Registry();
    engine::SceneLoader loader(world, Registry());
    loader.LoadScene(path);
    GameConfig config;
    if (!loader.ConfigPath().empty())
        LoadGameConfig(loader.ConfigPath(), config, loader.errors(), loader.pending());
    if (!loader.Finish()) {
        if (world.ObjectCount() != 0) std::abort();
        (void)loader.ErrorText();
    }
    world.ClearScene();
    return 0;
}
