#pragma once
// GameHost: the game without its front end. It builds the world and its
// services, registers every component class, loads the scene (with its
// templates and configuration), and runs frames. The windowed game, the
// headless simulator and the integration tests all drive the game through it,
// so they execute one code path.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/game_config.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace engine {
class Joystick;
class FilePreferences;
class DataDirLock;
}  // namespace engine
class AwayWindowComponent;

struct HostOptions {
    std::string scenePath;  // empty: the default prison
    std::string dataDir;    // empty: the default data directory
    // Said once in the log at start: why the data directory is where it is,
    // when that is not where the player would look (see DefaultDataDir).
    std::string dataDirNote{};
    uint64_t seed = 1;
    bool realClock = false;  // the window uses real time; the simulator and tests the virtual clock
    // The screen until the front end says otherwise (the window sets its own).
    glm::vec2 screenSize = engine::Viewport::kDefaultPortrait;
    bool persist = true;  // false: preferences in memory only (unit tests)
    // Receives the game's log stream (the executables print warnings and errors).
    std::function<void(std::string_view, engine::LogType)> logSink;
    // Calendar time (Unix seconds) at which the virtual clock starts; unset:
    // the system's time. Tests set it to stand "an hour after" a save.
    std::optional<double> wallClockStart;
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

    // Seconds the saved game was closed, capped at kMaxAwaySeconds, when
    // that was at least kMinAwaySeconds; 0 otherwise. Known after Start.
    double AwaySeconds() const { return awaySeconds; }
    // Simulates the time away headlessly, with the avatar standing still,
    // then shows the "While you were away" window. When it takes longer
    // than kProgressAfter seconds of real time the window shows a progress
    // bar, and `draw` is called between chunks so that a front end can
    // show it. Does nothing when there is no time away.
    void CatchUp(const std::function<void()>& draw = {});
    // The same in slices, for a front end whose frames the browser drives:
    // BeginCatchUp() once (false: no time away), then AdvanceCatchUp(steps of
    // kCatchUpStep) each frame until it returns false, when the window shows
    // what came in and the game is saved. ShowCatchUpProgress() moves the
    // window's bar to where it stands.
    bool BeginCatchUp();
    bool AdvanceCatchUp(int steps);
    void ShowCatchUpProgress();
    static constexpr double kMinAwaySeconds = 60.0;
    static constexpr double kMaxAwaySeconds = 2.0 * 3600.0;
    static constexpr double kProgressAfter = 0.5;
    // A clock this far behind the last save is taken as the same moment.
    static constexpr double kClockSlackSeconds = 2.0;
    static constexpr double kProgressFps = 30.0;
    static constexpr float kCatchUpStep = 0.1f;
    // Writes pending preferences (also done by the destructor).
    void Flush();
    // Why the last write of the saved game failed; empty while saves are
    // written. The store keeps trying with every frame.
    std::string SaveProblem() const;
    // While on, a real-time host steps its clock with the frames, as the
    // simulator does: a script then runs exactly as in cellblock-sim.
    void SetScriptTime(bool on);

    engine::World& world() { return *gameWorld; }
    const engine::ComponentRegistry& registry() const { return components; }
    GameConfig& config() { return gameConfig; }
    engine::Joystick* joystick() const;
    const HostOptions& options() const { return opts; }

    // $XDG_DATA_HOME/cellblock, else ~/.local/share/cellblock, else
    // cellblock-data in the working directory; `note` says so when the
    // variables were unusable.
    static std::string DefaultDataDir(std::string* note = nullptr);
    static std::string DefaultScenePath();
    static std::string ContentDir();

private:
    bool LoadContent(std::string& errors);
    void MeasureTimeAway();

    HostOptions opts;
    std::unique_ptr<engine::Clock> clock;
    engine::SteppableRealClock* realClock = nullptr;
    engine::ComponentRegistry components;
    std::unique_ptr<engine::DataDirLock> dataLock;  // released after the store's last write
    std::unique_ptr<engine::Preferences> prefs;
    // What the world writes through: the store, with its disk writes held
    // back during a catch-up (see CatchUp).
    class HeldPreferences;
    std::unique_ptr<HeldPreferences> heldPrefs;
    std::unique_ptr<engine::Analytics> analytics;
    std::unique_ptr<engine::Haptics> haptics;
    std::unique_ptr<engine::World> gameWorld;
    GameConfig gameConfig;
    engine::Connection logConnection;
    double awaySeconds = 0.0;
    // A catch-up under way (the objects are the scene's own and outlive it).
    struct CatchUpRun {
        double total = 0.0, done = 0.0;
        AwayWindowComponent* window = nullptr;
        engine::Joystick* stick = nullptr;
        bool wasStepping = false, running = false;
    } catchUp;
};

// Registers every component class of the engine and the game.
void RegisterAllComponents(engine::ComponentRegistry& registry);
