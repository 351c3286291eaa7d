// cellblock: the game in a window. The game itself runs through GameHost, the
// same path as the headless simulator; this file adds the window, the
// renderer, desktop input, the pause panel and screenshots.
//
// With --screenshot the run is deterministic: virtual clock, the script (if
// any), then --frames frames drawn off-screen at 540x960, one PNG, exit.
#include <SDL.h>
#include <CLI/CLI.hpp>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/signals/signal.h"
#include "events/signals.h"
#include "engine/ui/joystick.h"
#include "framework/camera_installer.h"
#include "logistics/money_system.h"
#include "render/audio.h"
#include "render/demo_scene.h"
#include "render/frame_timer.h"
#include "render/gamepad_haptics.h"
#include "render/input.h"
#include "render/pause_panel.h"
#include "render/renderer.h"
#include "render/screenshot.h"
#include "render/switches.h"
#include "render/window.h"
#include "cli_checks.h"
#include "sim/game_host.h"
#include "sim/script.h"

namespace fs = std::filesystem;

namespace {

constexpr int kScreenshotWidth = 540;
constexpr int kScreenshotHeight = 960;
constexpr float kFixedDt = 1.0f / 60.0f;

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The game, or the renderer's built-in demo scene, behind one face.
struct Game {
    std::unique_ptr<GameHost> host;
    std::unique_ptr<engine::VirtualClock> demoVirtual;
    std::unique_ptr<engine::RealClock> demoReal;
    std::unique_ptr<engine::World> demoWorld;

    engine::World& world() { return host ? host->world() : *demoWorld; }
    void Frame(float dt) {
        if (host) {
            host->Frame(dt);
        } else {
            demoWorld->Frame(dt);
        }
    }
};

void PrintStats(const char* what, const render::FrameTimer& timer) {
    std::printf("%s: median %.2f ms, 99th percentile %.2f ms over %zu frames\n", what, timer.Quantile(0.5),
                timer.Quantile(0.99), timer.size());
}

std::string ScreenshotName() {
    std::time_t t = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&t));
    return std::string("screenshot-") + stamp + ".png";
}

// The parts of the game that map between the world and the screen need the
// screen's size: the camera adapter keeps the designed horizontal view, the
// money system places flying coins.
struct ScreenSizeListeners {
    std::vector<Velden::CameraInstaller*> cameras;
    std::vector<MoneySystem*> money;
};

void ShareScreenSize(engine::World& world, glm::vec2 pixels, ScreenSizeListeners& found) {
    found.cameras.clear();
    found.money.clear();
    world.FindObjectsOfType(found.cameras);
    world.FindObjectsOfType(found.money);
    for (Velden::CameraInstaller* c : found.cameras) c->SetScreenSize(pixels);
    for (MoneySystem* m : found.money) m->screenPixels = pixels;
    world.viewport.SetSize(pixels);
}

// The engine's pointer, read by interface widgets such as the paged scroller.
void FeedPointer(engine::PointerInput& pointer, const SDL_Event& e, float pointScale) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT)
                pointer.Press(glm::vec2(e.button.x, e.button.y) * pointScale);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                pointer.Release(glm::vec2(e.button.x, e.button.y) * pointScale);
            break;
        case SDL_MOUSEMOTION:
            pointer.Move(glm::vec2(e.motion.x, e.motion.y) * pointScale);
            break;
        default:
            break;
    }
}

// The pause panel's pages live in the scene (a scroller the player drags);
// they show while the panel is open.
void ShowPausePages(engine::Ref<engine::GameObject>& pages, engine::World& world, bool open) {
    if (!pages) pages = world.Find("PausePages");
    if (pages) pages->SetActive(open);
}

// The window's sound and rumble stand in for the host's silent services while
// they live, and hand the world back before they go.
class FrontEndServices {
public:
    FrontEndServices(engine::World& world, engine::Sounds& sounds, engine::Haptics& haptics)
        : world(world), previous(world.services) {
        world.services.sounds = &sounds;
        world.services.haptics = &haptics;
    }
    ~FrontEndServices() { world.services = previous; }
    FrontEndServices(const FrontEndServices&) = delete;
    FrontEndServices& operator=(const FrontEndServices&) = delete;

private:
    engine::World& world;
    engine::Services previous;
};

bool SaveFramebuffer(const std::string& path, glm::ivec2 size, std::vector<uint8_t>& pixels) {
    render::ReadPixels(size.x, size.y, pixels);
    std::string error;
    if (!render::WritePng(path, size.x, size.y, pixels, error)) {
        std::cerr << "cellblock: " << error << "\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"cellblock: Cellblock in a window"};
    HostOptions options;
    std::string scriptPath, screenshotPath;
    int frames = 120;
    bool stats = false, demo = false, paused = false;
    app.add_option("--scene", options.scenePath, "scene file (default: the default prison)");
    app.add_option(
        "--data-dir", options.dataDir,
        "where the saved game lives (default: $XDG_DATA_HOME/cellblock, else ~/.local/share/cellblock)");
    app.add_option("--seed", options.seed, "random seed")->check(SeedValidator());
    app.add_option("--script", scriptPath,
                   "script of commands run first (wait, walk, goto, until, click, state)")
        ->check(CLI::ExistingFile);
    app.add_option("--screenshot", screenshotPath,
                   "run on the virtual clock, draw off-screen, write this PNG and exit");
    app.add_option("--frames", frames, "frames drawn after the script with --screenshot (default 120)")
        ->check(CLI::Range(1, 1000000));
    app.add_flag("--stats", stats, "print frame-time median and 99th percentile at exit");
    app.add_flag("--pause", paused, "with --screenshot: draw the pause panel open over the game");
    app.add_flag("--demo", demo, "show the renderer's built-in demo scene instead of the game");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    if (demo && !scriptPath.empty()) {
        std::cerr << "cellblock: --script drives the game and cannot be used with --demo\n";
        return 2;
    }

    std::vector<ScriptCommand> commands;
    if (std::string error; !scriptPath.empty() && !LoadScript(scriptPath, commands, error)) {
        std::cerr << error << "\n";
        return 2;
    }

    const bool offscreen = !screenshotPath.empty();
    options.realClock = !offscreen;
    options.logSink = [](std::string_view message, engine::LogType type) {
        if (type != engine::LogType::Log) std::cerr << "log: " << message << "\n";
    };
    Game game;
    if (demo) {
        engine::Clock* clock;
        if (offscreen) {
            game.demoVirtual = std::make_unique<engine::VirtualClock>();
            clock = game.demoVirtual.get();
        } else {
            game.demoReal = std::make_unique<engine::RealClock>();
            clock = game.demoReal.get();
        }
        game.demoWorld = std::make_unique<engine::World>(*clock);
        render::BuildDemoScene(*game.demoWorld);
    } else {
        // Content is checked before any window opens: bad content exits 2 with one line per error.
        game.host = std::make_unique<GameHost>(options);
        std::string errors;
        if (!game.host->Start(errors)) {
            std::cerr << errors;
            if (!errors.empty() && errors.back() != '\n') std::cerr << "\n";
            return 2;
        }
    }
    const std::string dataDir =
        game.host ? game.host->options().dataDir
                  : (options.dataDir.empty() ? GameHost::DefaultDataDir() : options.dataDir);

    std::string error;
    render::WindowOptions windowOptions;
    windowOptions.hidden = offscreen;
    auto window = render::Window::Open(windowOptions, error);
    if (!window) {
        std::cerr << "cellblock: " << error << "\n";
        return 1;
    }
    render::Renderer renderer;
    // The baked font is kept in the data directory: later starts skip the bake.
    if (!renderer.Init(error, (fs::path(dataDir) / "font-atlas.cache").string())) {
        std::cerr << "cellblock: " << error << "\n";
        return 1;
    }
    render::FrameTimer workTimer, intervalTimer;
    ScreenSizeListeners listeners;
    std::vector<uint8_t> pixels;

    if (offscreen) {
        render::OffscreenTarget target;
        if (!target.Create(kScreenshotWidth, kScreenshotHeight, error)) {
            std::cerr << "cellblock: " << error << "\n";
            return 1;
        }
        ShareScreenSize(game.world(), glm::vec2(kScreenshotWidth, kScreenshotHeight), listeners);
        if (game.host) game.host->CatchUp();
        int scriptErrors = 0;
        if (game.host && !commands.empty()) {
            ScriptRunner runner(*game.host, std::cout, std::cerr, 60);
            scriptErrors = runner.Run(commands);
        }
        const glm::ivec2 size(kScreenshotWidth, kScreenshotHeight);
        render::PausePanel pause;
        engine::Ref<engine::GameObject> pages;
        if (paused) {
            pause.open = true;
            ShowPausePages(pages, game.world(), true);
            pause.backdropInScene = static_cast<bool>(pages);
        }
        for (int i = 0; i < frames; ++i) {
            const double start = NowMs();
            game.Frame(kFixedDt);
            target.Bind();
            renderer.Begin(game.world(), size, kFixedDt, 1.0f);
            pause.Draw(renderer.batch(), renderer.painter(), game.world().prefs(), glm::vec2(size));
            renderer.Finish();
            // Off-screen nothing swaps buffers, so without a finish per frame
            // the driver queues every frame's commands and memory grows with N.
            glFinish();
            workTimer.Add(NowMs() - start);
        }
        target.Bind();
        if (!SaveFramebuffer(screenshotPath, size, pixels)) return 1;
        if (game.host) game.host->Flush();
        if (stats) {
            PrintStats("frame time", workTimer);
            const auto& s = renderer.stats();
            std::printf(
                "last frame: %d draw calls, %zu instances, %zu shadows, %zu culled, %zu interface quads\n",
                s.drawCalls, s.instances, s.shadows, s.culled, s.uiQuads);
        }
        return scriptErrors > 0 ? 1 : 0;
    }

    ShareScreenSize(game.world(), glm::vec2(window->DrawableSize()), listeners);
    if (game.host) {
        // The time the game was closed runs before the first frame; a long
        // catch-up draws its progress bar and keeps the window responsive.
        game.host->CatchUp([&] {
            SDL_Event pending;
            while (SDL_PollEvent(&pending)) {
            }
            render::OffscreenTarget::BindDefault();
            renderer.Begin(game.world(), window->DrawableSize(), 0.0f, window->PixelScale().x);
            renderer.Finish();
            window->Swap();
        });
    }
    if (!commands.empty()) {
        // A script in a window runs first, fast, then play continues by hand.
        ScriptRunner runner(*game.host, std::cout, std::cerr, 60);
        runner.Run(commands);
    }

    render::GameInput input;
    render::PausePanel pause;
    render::Audio audio;
    render::GamepadHaptics rumble(input);
    if (std::string message; !audio.Open(GameHost::ContentDir() + "/sounds", message) || !message.empty())
        std::cerr << "cellblock: " << message << "\n";
    render::ApplySwitches(game.world().prefs(), audio, rumble);
    audio.StartLoop();
    FrontEndServices frontEnd(game.world(), audio, rumble);
    // A raid, however it starts, sounds the alarm.
    engine::Connection alarm = engine::Signals::Get<JailbreakSignal>().Listen([&audio](bool started) {
        if (started) audio.Play(engine::SoundCue::raidAlarm);
    });
    engine::Ref<engine::GameObject> pausePages;
    auto togglePause = [&] {
        pause.Toggle();
        input.Cancel();
        ShowPausePages(pausePages, game.world(), pause.open);
        pause.backdropInScene = static_cast<bool>(pausePages);
    };
    engine::Ref<engine::Joystick> joystick;
    int joystickSearchCountdown = 0;
    glm::ivec2 sharedSize(0);
    int shareCountdown = 0;
    bool running = true, screenshotRequested = false;
    double last = NowMs();
    while (running) {
        const glm::vec2 pointSize(window->PointSize());
        const glm::ivec2 drawable = window->DrawableSize();
        const float pointScale = window->PixelScale().x;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) running = false;
            if (e.type == SDL_KEYDOWN && !e.key.repeat) {
                switch (e.key.keysym.sym) {
                    case SDLK_ESCAPE:
                        togglePause();
                        break;
                    case SDLK_F11:
                        window->ToggleFullscreen();
                        break;
                    case SDLK_F12:
                        screenshotRequested = true;
                        break;
                    default:
                        break;
                }
            }
            if (e.type == SDL_CONTROLLERBUTTONDOWN && e.cbutton.button == SDL_CONTROLLER_BUTTON_START)
                togglePause();
            FeedPointer(game.world().pointer, e, pointScale);
            if (pause.open) {
                if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
                    pause.Tap(glm::vec2(e.button.x, e.button.y) * pointScale, glm::vec2(drawable),
                              game.world().prefs());
                    render::ApplySwitches(game.world().prefs(), audio, rumble);
                    if (!pause.open) ShowPausePages(pausePages, game.world(), false);  // Resume
                    if (game.host) game.host->Flush();
                }
                continue;
            }
            input.Handle(e, pointSize, pointScale, renderer.painter());
        }
        if (pause.quitRequested) running = false;
        if (!running) break;

        const double now = NowMs();
        const float dt = static_cast<float>(std::clamp((now - last) / 1000.0, 0.0, 0.1));
        intervalTimer.Add(now - last);
        last = now;

        const double workStart = NowMs();
        // Again after a resize, and now and then in case the scene was reloaded.
        if (drawable != sharedSize || --shareCountdown <= 0) {
            ShareScreenSize(game.world(), glm::vec2(drawable), listeners);
            sharedSize = drawable;
            shareCountdown = 60;
        }
        if (!pause.open) {
            if (!joystick && --joystickSearchCountdown <= 0) {
                joystick = game.world().FindObjectOfType<engine::Joystick>();
                joystickSearchCountdown = 60;
            }
            input.Apply(joystick.Get());
            game.Frame(dt);
        } else {
            // Game time stands still; the pause pages still follow the pointer.
            game.Frame(0.0f);
        }
        render::OffscreenTarget::BindDefault();
        renderer.Begin(game.world(), drawable, pause.open ? 0.0f : dt, pointScale);
        pause.Draw(renderer.batch(), renderer.painter(), game.world().prefs(), glm::vec2(drawable));
        renderer.Finish();
        if (screenshotRequested) {
            screenshotRequested = false;
            std::error_code ec;
            fs::create_directories(dataDir, ec);
            const std::string path = (fs::path(dataDir) / ScreenshotName()).string();
            if (SaveFramebuffer(path, drawable, pixels)) std::cout << "screenshot: " << path << "\n";
        }
        workTimer.Add(NowMs() - workStart);
        window->Swap();
    }
    if (game.host) game.host->Flush();
    if (stats) {
        PrintStats("frame interval", intervalTimer);
        PrintStats("frame work", workTimer);
    }
    return 0;
}
