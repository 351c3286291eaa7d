#pragma once
// GameHost: the game without its front end. It builds the world and its
// services, registers every component class, loads the scene (with its
// templates and configuration), and runs frames. The windowed game, the
// headless simulator and the integration tests all drive the game through it,
// so they execute one code path.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/game_config.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace engine {
class Joystick;
class FilePreferences;
}  // namespace engine

struct HostOptions {
    std::string scenePath;  // empty: the default prison
    std::string dataDir;    // empty: the default data directory
    uint64_t seed = 1;
    bool realClock = false;  // the window uses real time; the simulator and tests the virtual clock
    // The screen until the front end says otherwise (the window sets its own).
    glm::vec2 screenSize = engine::Viewport::kDefaultPortrait;
    bool persist = true;  // false: preferences in memory only (unit tests)
    // Receives the game's log stream (the executables print warnings and errors).
    std::function<void(std::string_view, engine::LogType)> logSink;
};

class GameHost {
public:
    explicit GameHost(HostOptions options);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Loads the content. On a validation error returns false and fills
    // `errors` with one line per error; nothing has started then.
    bool Start(std::string& errors);
    // One frame of dt game seconds.
    void Frame(float dt);
    // Writes pending preferences (also done by the destructor).
    void Flush();
    // While on, a real-time host steps its clock with the frames, as the
    // simulator does: a script then runs exactly as in cellblock-sim.
    void SetScriptTime(bool on);

    engine::World& world() { return *gameWorld; }
    const engine::ComponentRegistry& registry() const { return components; }
    GameConfig& config() { return gameConfig; }
    engine::Joystick* joystick() const;
    const HostOptions& options() const { return opts; }

    static std::string DefaultDataDir();
    static std::string DefaultScenePath();
    static std::string ContentDir();

private:
    bool LoadContent(std::string& errors);

    HostOptions opts;
    std::unique_ptr<engine::Clock> clock;
    engine::SteppableRealClock* realClock = nullptr;
    engine::ComponentRegistry components;
    std::unique_ptr<engine::Preferences> prefs;
    std::unique_ptr<engine::Analytics> analytics;
    std::unique_ptr<engine::Haptics> haptics;
    std::unique_ptr<engine::World> gameWorld;
    GameConfig gameConfig;
    engine::Connection logConnection;
};

// Registers every component class of the engine and the game.
void RegisterAllComponents(engine::ComponentRegistry& registry);
