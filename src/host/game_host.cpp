#include "host/game_host.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "data/save_codec.h"
#include "data/save_time.h"
#include "engine/io/scene_loader.h"
#include "engine/nav/nav_world.h"
#include "engine/scene/scene_parts.h"
#include "engine/services/data_dir_lock.h"
#include "engine/services/file_preferences.h"
#include "engine/services/json_lines_analytics.h"
#include "engine/services/recording_services.h"
#include "engine/ui/joystick.h"
#include "framework/bootstrap.h"
#include "host/content_check.h"
#include "host/tick_order.h"
#include "intake/prisoner_queue_system.h"
#include "logistics/stock_system.h"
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
    std::optional<std::string> GetPreviousString(std::string_view key) const override {
        return store.GetPreviousString(key);
    }
    void KeepPreviousGeneration() override { store.KeepPreviousGeneration(); }
    std::string WriteProblem() const override { return store.WriteProblem(); }

private:
    engine::Preferences& store;
};

std::string GameHost::ContentDir() {
    // A variable that is set but empty counts as unset. The fallback order is environment,
    // build-time directory, then a path relative to the working directory.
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

std::string GameHost::DefaultDataDir(std::string* note) {
    std::string why;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is not valid and is ignored; it would move
    // the saves with the working directory.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "cellblock").string();
    if (xdg && *xdg) why = "XDG_DATA_HOME (" + std::string(xdg) + ") is not an absolute path and is ignored";
    if (const char* home = std::getenv("HOME"); home && *home) {
        std::string dir = (fs::path(home) / ".local" / "share" / "cellblock").string();
        if (note && !why.empty()) *note = why + "; the game saves in " + dir;
        return dir;
    }
    std::error_code ec;
    fs::path here = fs::current_path(ec);
    std::string dir = ((ec ? fs::path(".") : here) / "cellblock-data").string();
    if (note)
        *note = (why.empty() ? std::string("HOME is not set") : why + ", and HOME is not set") +
                "; the game saves in " + dir;
    return dir;
}

GameHost::GameHost(HostOptions options) : opts(std::move(options)) {
    if (opts.scenePath.empty()) opts.scenePath = DefaultScenePath();
    secondScenePath = (fs::path(opts.scenePath).parent_path() / "second" / "prison.json").string();
    if (opts.dataDir.empty()) opts.dataDir = DefaultDataDir(&opts.dataDirNote);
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
        // Needed before ClearScene: the pending player record is written by a scene component at
        // the end of a frame, and that component is about to go. The second Flush stores what the
        // teardown itself may have written.
        Flush();
        gameWorld->ClearScene();
        Flush();
        gameWorld.reset();
    }
}

bool GameHost::Start(std::string& errors) {
    gameWorld = std::make_unique<engine::World>(*clock, engine::AddSceneParts);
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
        if (!opts.dataDirNote.empty()) gameWorld->log.Warn(opts.dataDirNote);
        // Before anything in the directory is read: a second game on it
        // would overwrite the first one's saves.
        std::string lockProblem;
        dataLock = engine::DataDirLock::Acquire(opts.dataDir, lockProblem);
        if (!dataLock) {
            errors = lockProblem + "\n";
            return false;
        }
        if (!lockProblem.empty()) gameWorld->log.Warn(lockProblem);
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
    // The time away has already passed on the calendar; until the catch-up
    // has replayed it, a save (the start-up's own among them) carries the
    // moment the game has reached, so one cut short is taken up again from
    // there at the next start.
    clock->HoldCalendarBack(awaySeconds);
    if (!LoadContent(errors)) return false;
    // A zero-length first frame runs the start-up, so the game is up (and its
    // record loaded) before the caller's first real frame.
    gameWorld->Frame(0.0f);
    // A scene the framework refuses (a system out of the tick order, a
    // duplicate system) starts nothing; say so rather than run an empty game.
    for (const Velden::Bootstrap* b : gameWorld->FindObjectsOfType<Velden::Bootstrap>()) {
        if (b->StartupFailed()) {
            errors = opts.scenePath + ": the game cannot start: " + b->StartupError() + "\n";
            return false;
        }
    }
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
    const SaveCodec::StoredRecord stored =
        SaveCodec::ReadStoredRecord(*prefs, SaveCodec::SaveKeyOf(currentPrison));
    if (!stored.record || stored.record->firstStart) return;
    const double from = AwayCountsFrom(*stored.record);
    const double now = clock->WallSeconds();
    if (from <= 0.0 || !IsCalendarTime(now)) return;
    if (now < from - kClockSlackSeconds) {
        // Set back, or a device whose clock was lost: nothing is credited
        // until the clock has passed the last save again.
        const long behind = std::lround(from - now);
        gameWorld->log.Warn("the clock reads " + std::to_string(behind / 60) + " min " +
                            std::to_string(behind % 60) +
                            " s before the last save; time away counts again once it has passed that save");
        return;
    }
    const double away = now - from;
    if (away >= kMinAwaySeconds) awaySeconds = std::min(away, kMaxAwaySeconds);
}

void GameHost::CatchUp(const std::function<void()>& draw) {
    if (!BeginCatchUp()) return;
    const auto started = std::chrono::steady_clock::now();
    double drawnAt = 0.0;
    // Look at the wall clock now and then, not every frame; draw the bar at
    // most kProgressFps times a second, as each drawing costs more than
    // hundreds of these frames.
    while (AdvanceCatchUp(64)) {
        const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (real < kProgressAfter || real - drawnAt < 1.0 / kProgressFps) continue;
        drawnAt = real;
        ShowCatchUpProgress();
        if (draw) draw();
    }
}

bool GameHost::BeginCatchUp() {
    if (awaySeconds <= 0.0 || !gameWorld) return false;
    catchUp = CatchUpRun{};
    catchUp.total = awaySeconds;
    awaySeconds = 0.0;
    catchUp.window = gameWorld->FindObjectOfType<AwayWindowComponent>();
    if (catchUp.window) {
        catchUp.window->stocks = gameWorld->FindObjectOfType<StockSystem>();
        catchUp.window->queue = gameWorld->FindObjectOfType<PrisonerQueueSystem>();
        catchUp.window->Begin(catchUp.total);
    }
    catchUp.stick = joystick();
    // The window's clock steps with the frames meanwhile: waits in real
    // milliseconds (a prisoner changing, a raid) would otherwise last whole
    // simulated minutes while the frames race by, and freeze the helpers.
    catchUp.wasStepping = realClock && realClock->Stepping();
    SetScriptTime(true);
    heldPrefs->held = true;
    // Nobody watches: walkers walk coarsely and the physics steps once a
    // frame (see SetCoarse, SetMaxPhysicsStepsPerFrame). The frames stay
    // short, as timed routines and once-a-frame passes go at their pace.
    engine::Navigation(*gameWorld).SetCoarse(true);
    gameWorld->SetMaxPhysicsStepsPerFrame(1);
    catchUp.running = true;
    return true;
}

bool GameHost::AdvanceCatchUp(int steps) {
    if (!catchUp.running) return false;
    for (int i = 0; i < steps && catchUp.done < catchUp.total; ++i) {
        if (catchUp.stick) catchUp.stick->SetInput({0, 0});
        const float step = static_cast<float>(std::min<double>(kCatchUpStep, catchUp.total - catchUp.done));
        gameWorld->Frame(step);
        catchUp.done += step;
    }
    if (catchUp.done < catchUp.total) return true;
    catchUp.running = false;
    SetScriptTime(catchUp.wasStepping);
    heldPrefs->held = false;
    engine::Navigation(*gameWorld).SetCoarse(false);
    gameWorld->SetMaxPhysicsStepsPerFrame(0);
    if (catchUp.window) catchUp.window->Finish();
    // Saved at once, stamped with the present the catch-up has reached.
    if (auto* boot = gameWorld->FindObjectOfType<Velden::Bootstrap>()) boot->SaveGame();
    gameWorld->EndOfFrame();
    if (prefs) prefs->Flush();
    return false;
}

void GameHost::ShowCatchUpProgress() {
    if (catchUp.running && catchUp.window)
        catchUp.window->ShowProgress(static_cast<float>(catchUp.done / catchUp.total));
}

void GameHost::Frame(float dt) {
    gameWorld->Frame(dt);
}

void GameHost::SetScriptTime(bool on) {
    if (realClock) realClock->SetStepping(on);
}

std::string GameHost::SaveProblem() const {
    return prefs ? prefs->WriteProblem() : std::string();
}

void GameHost::Flush() {
    // A save asked for since the last frame is written first.
    if (gameWorld) gameWorld->EndOfFrame();
    // The order matters: EndOfFrame puts the pending record into the preferences, Flush hands them
    // on for writing, and WaitForWrites waits for that to finish.
    if (prefs) {
        prefs->Flush();
        prefs->WaitForWrites();
    }
}

engine::Joystick* GameHost::joystick() const {
    return gameWorld ? gameWorld->FindObjectOfType<engine::Joystick>() : nullptr;
}
