#include "host/game_host.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "data/save_codec.h"
#include "engine/io/scene_loader.h"
#include "engine/nav/nav_world.h"
#include "engine/services/file_preferences.h"
#include "engine/services/json_lines_analytics.h"
#include "engine/services/recording_services.h"
#include "engine/ui/joystick.h"
#include "framework/bootstrap.h"
#include "host/content_check.h"
#include "host/tick_order.h"
#include "world/away_window.h"

namespace fs = std::filesystem;

// The store as the world sees it. While held, the end of a frame hands
// nothing to the disk: a catch-up saves dozens of times a simulated
// minute, and each write is a file synced and renamed. What it changed is
// written once when it is done; a game closed halfway through keeps the
// record from before it, stamped as then, so the next start catches up
// on the whole time again rather than losing the rest of it.
class GameHost::HeldPreferences final : public engine::Preferences {
public:
    explicit HeldPreferences(engine::Preferences& s) : store(s) {}
    bool held = false;

    bool HasKey(std::string_view key) const override { return store.HasKey(key); }
    std::string GetString(std::string_view key, std::string_view fallback) const override {
        return store.GetString(key, fallback);
    }
    int32_t GetInt(std::string_view key, int32_t fallback) const override {
        return store.GetInt(key, fallback);
    }
    void SetString(std::string_view key, std::string_view value) override { store.SetString(key, value); }
    void SetInt(std::string_view key, int32_t value) override { store.SetInt(key, value); }
    void DeleteKey(std::string_view key) override { store.DeleteKey(key); }
    void Flush() override {
        if (!held) store.Flush();
    }
    void WaitForWrites() override { store.WaitForWrites(); }

private:
    engine::Preferences& store;
};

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

std::string GameHost::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (fs::path(xdg) / "cellblock").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "cellblock").string();
    return "cellblock-data";
}

GameHost::GameHost(HostOptions options) : opts(std::move(options)) {
    if (opts.scenePath.empty()) opts.scenePath = DefaultScenePath();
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
    heldPrefs = std::make_unique<HeldPreferences>(*prefs);
    gameWorld->services = {heldPrefs.get(), analytics.get(), haptics.get()};
    gameWorld->sceneLoader = [this](engine::World&, int) {
        std::string reloadErrors;
        if (!LoadContent(reloadErrors)) gameWorld->log.Error("scene reload failed:\n" + reloadErrors);
    };
    MeasureTimeAway();
    if (!LoadContent(errors)) return false;
    // A zero-length first frame runs the start-up, so the game is up (and its
    // record loaded) before the caller's first real frame.
    gameWorld->Frame(0.0f);
    return true;
}

bool GameHost::LoadContent(std::string& errors) {
    engine::SceneLoader loader(*gameWorld, components);
    loader.LoadScene(opts.scenePath);
    gameConfig = GameConfig{};
    if (!loader.ConfigPath().empty()) {
        LoadGameConfig(loader.ConfigPath(), gameConfig, loader.errors(), loader.pending());
    }
    const auto check = [&](std::vector<engine::LoadError>& found) {
        CheckGameContent(*gameWorld, gameConfig, opts.scenePath, loader.ConfigPath(), found);
    };
    if (!loader.Finish(check)) {
        errors = loader.ErrorText();
        return false;
    }
    // The bootstrap's designer reference to the configuration asset.
    for (Velden::Bootstrap* b : gameWorld->FindObjectsOfType<Velden::Bootstrap>()) {
        b->config = &gameConfig;
        b->tickOrder = kTickOrder;
    }
    return true;
}

// Read from the stored record before the game starts: the start-up saves,
// and that save would stamp the record with the present.
void GameHost::MeasureTimeAway() {
    awaySeconds = 0.0;
    if (!prefs->HasKey(SaveCodec::kSaveKey)) return;
    const std::optional<PlayerData> saved = SaveCodec::Deserialize(prefs->GetString(SaveCodec::kSaveKey, ""));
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
    heldPrefs->held = true;
    const auto started = std::chrono::steady_clock::now();
    // Nobody watches: walkers walk coarsely and the physics steps once a
    // frame (see SetCoarse, SetMaxPhysicsStepsPerFrame). The frames stay
    // short, as timed routines and once-a-frame passes go at their pace.
    gameWorld->navigation().SetCoarse(true);
    gameWorld->SetMaxPhysicsStepsPerFrame(1);
    double done = 0.0, drawnAt = 0.0;
    long frames = 0;
    while (done < total) {
        if (stick) stick->SetInput({0, 0});
        const float step = static_cast<float>(std::min<double>(kCatchUpStep, total - done));
        gameWorld->Frame(step);
        done += step;
        // Look at the wall clock now and then, not every frame; draw the bar
        // at most kProgressFps times a second, as each drawing costs more
        // than hundreds of these frames.
        if (++frames % 64 != 0) continue;
        const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (real < kProgressAfter || real - drawnAt < 1.0 / kProgressFps) continue;
        drawnAt = real;
        if (window) window->ShowProgress(static_cast<float>(done / total));
        if (draw) draw();
    }
    SetScriptTime(wasStepping);
    heldPrefs->held = false;
    gameWorld->navigation().SetCoarse(false);
    gameWorld->SetMaxPhysicsStepsPerFrame(0);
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
