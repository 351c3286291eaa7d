#include "host/game_host.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "data/save_codec.h"
#include "engine/io/scene_loader.h"
#include "engine/services/file_preferences.h"
#include "engine/services/json_lines_analytics.h"
#include "engine/services/recording_services.h"
#include "engine/ui/joystick.h"
#include "framework/bootstrap.h"
#include "host/content_check.h"
#include "host/tick_order.h"
#include "world/away_window.h"

namespace fs = std::filesystem;

std::string GameHost::ContentDir() {
    if (const char* env = std::getenv("CELLBLOCK_CONTENT"); env && *env) return env;
#ifdef CELLBLOCK_CONTENT_DIR
    return CELLBLOCK_CONTENT_DIR;
#else
    return "content";
#endif
}

std::string GameHost::DefaultScenePath() {
    return (fs::path(ContentDir()) / "scenes" / "prison.json").string();
}

const std::string& GameHost::PrisonScene(int prison) const {
    return prison == 1 ? secondScenePath : opts.scenePath;
}

std::string GameHost::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (fs::path(xdg) / "cellblock").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "cellblock").string();
    return "cellblock-data";
}

GameHost::GameHost(HostOptions options) : opts(std::move(options)) {
    if (opts.scenePath.empty()) opts.scenePath = DefaultScenePath();
    secondScenePath = (fs::path(opts.scenePath).parent_path() / "second" / "prison.json").string();
    if (opts.dataDir.empty()) opts.dataDir = DefaultDataDir();
    if (opts.realClock) {
        auto real = std::make_unique<engine::SteppableRealClock>();
        realClock = real.get();
        clock = std::move(real);
    } else {
        clock = opts.wallClockStart ? std::make_unique<engine::VirtualClock>(*opts.wallClockStart)
                                    : std::make_unique<engine::VirtualClock>();
    }
    RegisterAllComponents(components);
}

GameHost::~GameHost() {
    if (gameWorld) {
        Flush();
        gameWorld->ClearScene();
        Flush();
        gameWorld.reset();
    }
}

bool GameHost::Start(std::string& errors) {
    gameWorld = std::make_unique<engine::World>(*clock);
    gameWorld->registry = &components;
    gameWorld->random.Seed(opts.seed);
    gameWorld->viewport.SetSize(opts.screenSize);
    if (opts.logSink) logConnection = gameWorld->log.Subscribe(opts.logSink);
    if (opts.persist) {
        std::error_code ec;
        fs::create_directories(opts.dataDir, ec);
        if (ec) {
            errors = "cannot create the data directory " + opts.dataDir + ": " + ec.message() + "\n";
            return false;
        }
        try {
            prefs = std::make_unique<engine::FilePreferences>(opts.dataDir, "prefs.json", &gameWorld->log);
        } catch (const std::exception& e) {
            errors = std::string("cannot use the data directory: ") + e.what() + "\n";
            return false;
        }
        analytics = std::make_unique<engine::JsonLinesAnalytics>(
            opts.dataDir, engine::JsonLinesAnalytics::kDefaultFileName, &gameWorld->log);
    } else {
        prefs = std::make_unique<engine::MemoryPreferences>();
        analytics = std::make_unique<engine::RecordingAnalytics>();
    }
    haptics = std::make_unique<engine::NullHaptics>();
    gameWorld->services = {prefs.get(), analytics.get(), haptics.get()};
    // A restart loads the prison of that index: the transfer pads move the
    // player this way, after writing the current-prison record.
    gameWorld->sceneLoader = [this](engine::World&, int index) {
        if (index >= 0 && index < SaveCodec::kPrisonCount) currentPrison = index;
        ++sceneLoads;
        std::string reloadErrors;
        if (!LoadContent(reloadErrors)) gameWorld->log.Error("scene reload failed:\n" + reloadErrors);
    };
    ReadCurrentPrison();
    MeasureTimeAway();
    if (!LoadContent(errors)) return false;
    // A zero-length first frame runs the start-up, so the game is up (and its
    // record loaded) before the caller's first real frame.
    gameWorld->Frame(0.0f);
    return true;
}

// The small record naming the prison being played; a value out of range
// (a damaged or hand-edited store) plays the first prison, whose record
// holds the way on.
void GameHost::ReadCurrentPrison() {
    currentPrison = 0;
    if (!prefs->HasKey(SaveCodec::kPrisonKey)) return;
    const int stored = prefs->GetInt(SaveCodec::kPrisonKey, -1);
    if (stored >= 0 && stored < SaveCodec::kPrisonCount) {
        // Content without the second prison plays the first.
        if (stored > 0 && !fs::exists(PrisonScene(stored))) return;
        currentPrison = stored;
        return;
    }
    gameWorld->log.Warn("the record of the prison being played is out of range; the first prison is played");
    prefs->SetInt(SaveCodec::kPrisonKey, 0);
}

bool GameHost::LoadContent(std::string& errors) {
    engine::SceneLoader loader(*gameWorld, components);
    const std::string& scenePath = PrisonScene(currentPrison);
    loader.LoadScene(scenePath);
    gameConfig = GameConfig{};
    if (!loader.ConfigPath().empty()) {
        LoadGameConfig(loader.ConfigPath(), gameConfig, loader.errors(), loader.pending());
    }
    const auto check = [&](std::vector<engine::LoadError>& found) {
        CheckGameContent(*gameWorld, gameConfig, scenePath, loader.ConfigPath(), found);
    };
    if (!loader.Finish(check)) {
        errors = loader.ErrorText();
        return false;
    }
    // The bootstrap's designer reference to the configuration asset.
    for (Velden::Bootstrap* b : gameWorld->FindObjectsOfType<Velden::Bootstrap>()) {
        b->config = &gameConfig;
        b->prison = currentPrison;
        b->tickOrder = kTickOrder;
    }
    return true;
}

// Read from the stored record before the game starts: the start-up saves,
// and that save would stamp the record with the present.
void GameHost::MeasureTimeAway() {
    awaySeconds = 0.0;
    // Only the prison the player was in is caught up (see the README).
    const std::string key = SaveCodec::SaveKeyOf(currentPrison);
    if (!prefs->HasKey(key)) return;
    const std::optional<PlayerData> saved = SaveCodec::Deserialize(prefs->GetString(key, ""));
    if (!saved || saved->firstStart || saved->lastSaveTime <= 0.0) return;
    const double away = clock->WallSeconds() - saved->lastSaveTime;
    if (away >= kMinAwaySeconds) awaySeconds = std::min(away, kMaxAwaySeconds);
}

void GameHost::CatchUp(const std::function<void()>& draw) {
    if (awaySeconds <= 0.0 || !gameWorld) return;
    const double total = awaySeconds;
    awaySeconds = 0.0;
    AwayWindowComponent* window = gameWorld->FindObjectOfType<AwayWindowComponent>();
    if (window) window->Begin(total);
    engine::Joystick* stick = joystick();
    // The window's clock steps with the frames meanwhile: waits in real
    // milliseconds (a prisoner changing, a raid) would otherwise last whole
    // simulated minutes while the frames race by, and freeze the helpers.
    const bool wasStepping = realClock && realClock->Stepping();
    SetScriptTime(true);
    const auto started = std::chrono::steady_clock::now();
    double done = 0.0;
    long frames = 0;
    while (done < total) {
        if (stick) stick->SetInput({0, 0});
        const float step = static_cast<float>(std::min<double>(kCatchUpStep, total - done));
        gameWorld->Frame(step);
        done += step;
        // Look at the wall clock now and then, not every frame.
        if (++frames % 64 != 0) continue;
        const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (real < kProgressAfter) continue;
        if (window) window->ShowProgress(static_cast<float>(done / total));
        if (draw) draw();
    }
    SetScriptTime(wasStepping);
    // The simulated seconds already passed on the calendar.
    if (auto* virtualClock = dynamic_cast<engine::VirtualClock*>(clock.get()))
        virtualClock->ShiftWall(-total);
    if (window) window->Finish();
    if (auto* boot = gameWorld->FindObjectOfType<Velden::Bootstrap>()) boot->SaveGame();
}

void GameHost::Frame(float dt) {
    gameWorld->Frame(dt);
}

void GameHost::SetScriptTime(bool on) {
    if (realClock) realClock->SetStepping(on);
}

void GameHost::Flush() {
    // A save asked for since the last frame is written first.
    if (gameWorld) gameWorld->EndOfFrame();
    if (prefs) {
        prefs->Flush();
        prefs->WaitForWrites();
    }
}

engine::Joystick* GameHost::joystick() const {
    return gameWorld ? gameWorld->FindObjectOfType<engine::Joystick>() : nullptr;
}
