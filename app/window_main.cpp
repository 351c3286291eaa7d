// cellblock: the game in a window. The game itself runs through GameHost, the
// same path as the headless simulator; this file adds the window, the
// renderer, desktop input, the pause panel and screenshots. It tells the game
// only what a front end knows: the screen size (the viewport) and the input.
//
// With --screenshot the run is deterministic: virtual clock, the script (if
// any), then --frames frames drawn off-screen at 540x960, one PNG, exit.
#include <SDL.h>
#include <CLI/CLI.hpp>

#include <locale.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "cli_checks.h"
#include "engine/core/world.h"
#include "engine/signals/signal_hub.h"
#include "engine/ui/joystick.h"
#include "events/signals.h"
#include "guarded_main.h"
#include "host/game_host.h"
#include "render/audio.h"
#include "render/frame_pacer.h"
#include "render/frame_timer.h"
#include "render/gamepad_haptics.h"
#include "render/input.h"
#include "render/pause_panel.h"
#include "render/program_cache.h"
#include "render/renderer.h"
#include "render/screenshot.h"
#include "render/switches.h"
#include "render/window.h"
#include "sim/script.h"

namespace fs = std::filesystem;

namespace {

constexpr int kScreenshotWidth = 540;
constexpr int kScreenshotHeight = 960;
constexpr float kFixedDt = 1.0f / 60.0f;
constexpr int kScriptFps = 60;  // the simulator's default, so scripts run alike

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Whether a thread of this name is the GL driver's: Mesa's rasteriser
// threads ("llvmpipe-0") and its work queues, named after the process
// and the queue ("cellblo:disk$0"). The game's own threads go unnamed.
bool DriverThread(const std::string& name) {
    return name.rfind("llvmpipe", 0) == 0 || name.find(':') != std::string::npos;
}

// CPU seconds (user and system) that this process's own threads have
// run, the GL driver's left out; 0 where /proc is not there to ask. The
// scheduler's count in nanoseconds, where the kernel keeps it.
double GameCpuSeconds() {
    double total = 0.0;
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/self/task", ec)) {
        std::string name;
        std::ifstream(task.path() / "comm") >> name;
        if (DriverThread(name)) continue;
        double ns = 0.0;
        if (std::ifstream sched(task.path() / "schedstat"); sched >> ns) total += ns * 1e-9;
    }
    return total;
}

// Milliseconds since the process began (the loader and static set-up
// included), from the kernel's record of its start; to the tick (10 ms here)
// only. Negative where /proc is not there to ask.
double MsSinceProcessStart() {
    std::ifstream in("/proc/self/stat");
    std::string stat;
    std::getline(in, stat);
    // The command name may hold spaces and parentheses: fields count from the last ')'.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1.0;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
        if (i != 22) continue;
        timespec now{};
        const long ticks = sysconf(_SC_CLK_TCK);
        if (ticks <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1.0;
        const double startMs = std::stod(field) * 1000.0 / static_cast<double>(ticks);
        return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6 - startMs;
    }
    return -1.0;
}

// The calling thread reads and writes numbers in the C locale of its own
// while this lives. SDL opens the window's input method under the user's
// locale, switching the process's locale for a moment: a thread parsing the
// game's content meanwhile could misread "0.5" where the decimal mark is a
// comma.
class ThreadCLocale {
public:
    ThreadCLocale() : own(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr))) {
        if (own) previous = uselocale(own);
    }
    ~ThreadCLocale() {
        if (!own) return;
        uselocale(previous);
        freelocale(own);
    }
    ThreadCLocale(const ThreadCLocale&) = delete;
    ThreadCLocale& operator=(const ThreadCLocale&) = delete;

private:
    locale_t own;
    locale_t previous = static_cast<locale_t>(nullptr);
};

// Where the time to the first frame went, for --stats.
struct StartTimes {
    double mainEntered = 0.0;  // NowMs() at the top of main
    double beforeMain = 0.0;   // process start to main, where the kernel says
    double game = 0.0, window = 0.0, renderer = 0.0, catchUp = 0.0;
    double frameStart = 0.0;  // NowMs() when the first frame began
    bool printed = false;

    void PrintOnce() {
        if (printed) return;
        printed = true;
        const double now = NowMs();
        const double total = beforeMain + (now - mainEntered);
        std::printf(
            "first frame: %.0f ms (before main %.0f, game %.0f, window %.0f, renderer %.0f, catch-up %.0f, "
            "frame %.0f)\n",
            total, beforeMain, game, window, renderer, catchUp, frameStart > 0.0 ? now - frameStart : 0.0);
        std::fflush(stdout);
    }
};

struct Options {
    HostOptions host;
    std::string scriptPath, screenshotPath;
    std::optional<int> frames;  // screenshot: frames drawn (default 120); live: quit after that many
    bool stats = false;
    bool paused = false;        // screenshot of the pause panel
    std::optional<int> maxFps;  // frames a second at most where the display does not pace them
    StartTimes startTimes;
};

// Parses the command line; returns an exit code when the program should stop.
std::optional<int> Parse(int argc, char** argv, Options& o) {
    CLI::App app{"cellblock: Cellblock in a window"};
    app.add_option("--scene", o.host.scenePath,
                   "the first prison's scene file (default: the default prison); the second prison is "
                   "second/prison.json beside it");
    app.add_option(
        "--data-dir", o.host.dataDir,
        "where the saved game lives (default: $XDG_DATA_HOME/cellblock, else ~/.local/share/cellblock)");
    app.add_option("--seed", o.host.seed, "random seed")->check(SeedValidator());
    app.add_option("--script", o.scriptPath,
                   "script of commands run first (wait, walk, goto, until, click, state)")
        ->check(CLI::ExistingFile);
    auto* screenshot = app.add_option("--screenshot", o.screenshotPath,
                                      "run on the virtual clock, draw off-screen, write this PNG and exit");
    app.add_option("--frames", o.frames,
                   "with --screenshot: frames drawn after the script (default 120); "
                   "in the window: quit after this many frames of play")
        ->check(CLI::Range(1, 1000000));
    app.add_flag(
        "--stats", o.stats,
        "print the time from start to the first frame, and frame-time median and 99th percentile at exit");
    app.add_flag("--pause", o.paused, "with --screenshot: draw the pause panel open over the game");
    app.add_option("--max-fps", o.maxFps,
                   "frames a second at most where the display does not pace them (default 60, or the "
                   "display's rate when it takes vsync)")
        ->check(CLI::Range(1, 1000));
    app.add_option("--now", o.host.wallClockStart,
                   "with --screenshot: calendar time the run starts at, in Unix seconds (default: the "
                   "system's), so a saved game is found as long closed as its save time says")
        ->check(CalendarValidator())
        ->needs(screenshot);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    return std::nullopt;
}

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
    FrontEndServices(engine::World& world, engine::Haptics& haptics)
        : world(world), previous(world.services) {
        world.services.haptics = &haptics;
    }
    // The window's sound, once it is open (the host's silent one until then).
    void UseSounds(engine::Sounds& sounds) { world.services.sounds = &sounds; }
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

// A band under the top of the screen while the game cannot be saved: the player must
// know before quitting that what is played now would be lost.
void DrawSaveProblem(render::Renderer& renderer, const std::string& problem, glm::vec2 screen) {
    // Below the money and security bar, so the player still sees them.
    const float u = std::min(screen.x / 540.0f, screen.y / 960.0f);
    const glm::vec2 size(screen.x, 72.0f * u);
    const float top = 110.0f * u;
    renderer.painter().DrawSprite(render::Sprite::plain, {screen.x * 0.5f, top + size.y * 0.5f}, size, 0.0f,
                                  {0.62f, 0.08f, 0.08f, 0.92f}, render::UiFill::none, 1.0f);
    render::UiText text;
    text.size = 22.0f * u;
    text.color = {1.0f, 1.0f, 1.0f, 1.0f};
    renderer.batch().TextInRect(text, "The game cannot be saved (" + problem + "); trying again",
                                {12.0f * u, top + 4.0f * u}, {screen.x - 12.0f * u, top + size.y - 4.0f * u},
                                render::TextAlign::centre, 0.5f);
}

// Runs the script on the frame-stepped clock, as the simulator runs it.
int RunScript(GameHost& host, const std::vector<ScriptCommand>& commands) {
    if (commands.empty()) return 0;
    host.SetScriptTime(true);
    ScriptRunner runner(host, std::cout, std::cerr, kScriptFps);
    const int errors = runner.Run(commands);
    host.SetScriptTime(false);
    return errors;
}

// The deterministic off-screen run: script, frames, one PNG.
int RunScreenshot(GameHost& host, render::Renderer& renderer, Options& o,
                  const std::vector<ScriptCommand>& commands) {
    std::string error;
    render::OffscreenTarget target;
    if (!target.Create(kScreenshotWidth, kScreenshotHeight, error)) {
        std::cerr << "cellblock: " << error << "\n";
        return 1;
    }
    const glm::ivec2 size(kScreenshotWidth, kScreenshotHeight);
    host.world().viewport.SetSize(glm::vec2(size));
    host.CatchUp();
    const int scriptErrors = RunScript(host, commands);
    render::PausePanel pause;
    engine::Ref<engine::GameObject> pages;
    if (o.paused) {
        pause.open = true;
        ShowPausePages(pages, host.world(), true);
        pause.backdropInScene = static_cast<bool>(pages);
    }
    render::FrameTimer workTimer;
    for (int i = 0; i < o.frames.value_or(120); ++i) {
        const double start = NowMs();
        host.Frame(kFixedDt);
        target.Bind();
        renderer.Begin(host.world(), size, kFixedDt, 1.0f);
        pause.Draw(renderer.batch(), renderer.painter(), host.world().prefs(), glm::vec2(size));
        if (const std::string problem = host.SaveProblem(); !problem.empty())
            DrawSaveProblem(renderer, problem, glm::vec2(size));
        renderer.Finish();
        // Off-screen nothing swaps buffers, so without a finish per frame
        // the driver queues every frame's commands and memory grows with N.
        glFinish();
        workTimer.Add(NowMs() - start);
        // After a script the first frame says nothing about starting.
        if (o.stats && commands.empty()) o.startTimes.PrintOnce();
    }
    target.Bind();
    std::vector<uint8_t> pixels;
    if (!SaveFramebuffer(o.screenshotPath, size, pixels)) return 1;
    host.Flush();
    if (const std::string problem = host.SaveProblem(); !problem.empty()) {
        std::cerr << "cellblock: the game could not be saved in " << host.options().dataDir << ": " << problem
                  << "\n";
        return 1;
    }
    if (o.stats) {
        PrintStats("frame time", workTimer);
        const auto& s = renderer.stats();
        std::printf(
            "last frame: %d draw calls, %zu instances, %zu shadows, %zu culled, %zu interface quads\n",
            s.drawCalls, s.instances, s.shadows, s.culled, s.uiQuads);
    }
    return scriptErrors > 0 ? 1 : 0;
}

// The interactive window: events, input, frames in real time.
class LiveLoop {
public:
    LiveLoop(GameHost& host, render::Window& window, render::Renderer& renderer, std::string dataDir)
        : host(host), window(window), renderer(renderer), dataDir(std::move(dataDir)) {}

    // Told of the first frame on screen (--stats).
    StartTimes* startTimes = nullptr;

    // The window's sound and controller rumble, behind the pause panel's
    // switches, start after the first frame. The sound opens on a thread of
    // its own: probing the audio devices and reading the sounds can take a
    // tenth of a second, which would freeze the second frame. Cues until it
    // is open are silent, as the first frame's are.
    void StartSound();
    // Takes the sound over once it is open; cheap every frame.
    void PollSound();

    void Run(std::optional<int> frameLimit);
    render::FrameTimer intervalTimer, workTimer;
    render::FramePacer pacer;
    // Play time drawn at full rate, and the game's CPU time in it (--stats).
    double playSeconds = 0.0, playCpuSeconds = 0.0;

private:
    void HandleEvent(const SDL_Event& e, glm::vec2 pointSize, glm::ivec2 drawable, float pointScale);
    void Frame(float dt, glm::ivec2 drawable, float pointScale);
    void TakeScreenshot(glm::ivec2 drawable);
    void TogglePause();
    // Hidden, or paused with nothing touched for a while: nothing is drawn.
    // Hidden, the game goes on at a few frames a second; paused, it waits.
    void Idle(bool hidden, double& last);

    GameHost& host;
    render::Window& window;
    render::Renderer& renderer;
    std::string dataDir;
    render::GameInput input;
    render::PausePanel pause;
    std::unique_ptr<render::Audio> audio = std::make_unique<render::Audio>();  // silent until open
    render::GamepadHaptics rumble{input};
    std::unique_ptr<FrontEndServices> frontEnd;
    struct OpenedSound {
        std::unique_ptr<render::Audio> audio;
        std::string message;  // why it is silent, or which sounds are missing
    };
    std::future<OpenedSound> soundOpening;  // last: its thread ends before the rest goes
    engine::Ref<engine::GameObject> pausePages;
    engine::Ref<engine::Joystick> joystick;
    int joystickSearchCountdown = 0;
    int sceneLoads = 0;       // the host's count when the joystick was last found
    std::string saveProblem;  // why the game cannot be saved, while it cannot
    int saveProblemCountdown = 0;
    bool running = true, screenshotRequested = false;
    std::vector<uint8_t> pixels;
};

void LiveLoop::StartSound() {
    frontEnd = std::make_unique<FrontEndServices>(host.world(), rumble);
    // The thread touches only the Audio it makes, handed over when done.
    soundOpening = std::async(std::launch::async, [soundDir = GameHost::ContentDir() + "/sounds"] {
        OpenedSound opened{std::make_unique<render::Audio>(), {}};
        opened.audio->Open(soundDir, opened.message);
        return opened;
    });
}

void LiveLoop::PollSound() {
    if (!soundOpening.valid() || soundOpening.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    OpenedSound opened = soundOpening.get();
    if (!opened.message.empty()) std::cerr << "cellblock: " << opened.message << "\n";
    audio = std::move(opened.audio);
    render::ApplySwitches(host.world().prefs(), *audio, rumble);
    audio->StartLoop();
    frontEnd->UseSounds(*audio);
}

void LiveLoop::TogglePause() {
    pause.Toggle();
    audio->Play(pause.open ? engine::SoundCue::pauseOpen : engine::SoundCue::pauseClose);
    input.Cancel();
    ShowPausePages(pausePages, host.world(), pause.open);
    pause.backdropInScene = static_cast<bool>(pausePages);
}

void LiveLoop::HandleEvent(const SDL_Event& e, glm::vec2 pointSize, glm::ivec2 drawable, float pointScale) {
    if (e.type == SDL_QUIT) running = false;
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        switch (e.key.keysym.sym) {
            case SDLK_ESCAPE:
                TogglePause();
                break;
            case SDLK_F11:
                window.ToggleFullscreen();
                break;
            case SDLK_F12:
                screenshotRequested = true;
                break;
            default:
                break;
        }
    }
    if (e.type == SDL_CONTROLLERBUTTONDOWN && e.cbutton.button == SDL_CONTROLLER_BUTTON_START) TogglePause();
    render::FeedPointer(host.world().pointer, e, pointScale);
    if (pause.open) {
        if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
            pause.Tap(glm::vec2(e.button.x, e.button.y) * pointScale, glm::vec2(drawable),
                      host.world().prefs());
            render::ApplySwitches(host.world().prefs(), *audio, rumble);
            if (!pause.open) {  // Resume
                audio->Play(engine::SoundCue::pauseClose);
                ShowPausePages(pausePages, host.world(), false);
            }
            host.Flush();
        }
        return;
    }
    input.Handle(e, pointSize, pointScale, renderer.painter());
}

void LiveLoop::Frame(float dt, glm::ivec2 drawable, float pointScale) {
    // The viewport only announces real changes, so this is cheap every frame.
    host.world().viewport.SetSize(glm::vec2(drawable));
    if (!pause.open) {
        // A move to another prison loads a new scene: its stick is found at once.
        if (!joystick && (--joystickSearchCountdown <= 0 || host.SceneLoads() != sceneLoads)) {
            sceneLoads = host.SceneLoads();
            joystick = host.world().FindObjectOfType<engine::Joystick>();
            joystickSearchCountdown = 60;
        }
        input.Apply(joystick.Get());
        host.Frame(dt);
    } else {
        // Game time stands still; the pause pages still follow the pointer.
        host.Frame(0.0f);
    }
    render::OffscreenTarget::BindDefault();
    renderer.Begin(host.world(), drawable, pause.open ? 0.0f : dt, pointScale);
    pause.Draw(renderer.batch(), renderer.painter(), host.world().prefs(), glm::vec2(drawable));
    // Asked of the store only now and then: it takes the writer's lock.
    if (--saveProblemCountdown <= 0) {
        saveProblem = host.SaveProblem();
        saveProblemCountdown = 30;
    }
    if (!saveProblem.empty()) DrawSaveProblem(renderer, saveProblem, glm::vec2(drawable));
    renderer.Finish();
}

void LiveLoop::TakeScreenshot(glm::ivec2 drawable) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    const std::string path = (fs::path(dataDir) / ScreenshotName()).string();
    if (SaveFramebuffer(path, drawable, pixels)) std::cout << "screenshot: " << path << "\n";
}

// While paused the pages may still glide to rest after a drag (at most
// three seconds); drawing stops this long after the last input.
constexpr double kPausedSettleMs = 3500.0;
// Hidden, the game steps this often, drawing nothing: the clock's longest
// frame, so that no game time is lost.
constexpr int kHiddenFrameMs = 100;

void LiveLoop::Idle(bool hidden, double& last) {
    SDL_WaitEventTimeout(nullptr, hidden ? kHiddenFrameMs : 250);
    const double now = NowMs();
    if (hidden && !pause.open) {
        input.Cancel();
        host.Frame(static_cast<float>(std::clamp((now - last) / 1000.0, 0.0, 0.1)));
    }
    last = now;
    pacer.Restart();
}

void LiveLoop::Run(std::optional<int> frameLimit) {
    double last = NowMs(), lastInput = last;
    double cpuFrom = -1.0, wallFrom = 0.0;
    const auto countPlay = [&](double now) {
        if (cpuFrom >= 0.0) {
            playSeconds += (now - wallFrom) / 1000.0;
            playCpuSeconds += GameCpuSeconds() - cpuFrom;
        }
        cpuFrom = -1.0;
    };
    for (int frame = 0; running && (!frameLimit || frame < *frameLimit);) {
        const glm::vec2 pointSize(window.PointSize());
        const glm::ivec2 drawable = window.DrawableSize();
        const float pointScale = window.PixelScale().x;
        PollSound();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            HandleEvent(e, pointSize, drawable, pointScale);
            lastInput = NowMs();
        }
        if (pause.quitRequested) running = false;
        if (!running) break;
        const bool hidden = window.Hidden();
        if (hidden || (pause.open && NowMs() - lastInput > kPausedSettleMs)) {
            countPlay(NowMs());
            Idle(hidden, last);
            continue;
        }

        const double now = NowMs();
        const float dt = static_cast<float>(std::clamp((now - last) / 1000.0, 0.0, 0.1));
        intervalTimer.Add(now - last);
        last = now;
        const double workStart = NowMs();
        if (frame == 0 && startTimes) startTimes->frameStart = workStart;
        Frame(dt, drawable, pointScale);
        if (screenshotRequested) {
            screenshotRequested = false;
            TakeScreenshot(drawable);
        }
        workTimer.Add(NowMs() - workStart);
        window.Swap();
        if (frame == 0) {
            if (startTimes) startTimes->PrintOnce();
            // Controllers, sound and rumble start once the first frame is on
            // screen: searching the devices and reading the sounds would
            // delay it.
            if (std::string error; !window.OpenControllers(error))
                std::cerr << "cellblock: " << error << "\n";
            StartSound();
        } else if (cpuFrom < 0.0) {
            cpuFrom = GameCpuSeconds();
            wallFrom = NowMs();
        }
        ++frame;
        // Never faster than the display shows: where the swap waited for
        // it this is at once; where it did not, the frame waits its turn.
        const double startAt = pacer.FrameStart(NowMs() / 1000.0) * 1000.0;
        if (const double wait = startAt - NowMs(); wait > 0.0)
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(wait));
    }
    countPlay(NowMs());
}

}  // namespace

static int Run(int argc, char** argv) {
    Options o;
    o.startTimes.mainEntered = NowMs();
    o.startTimes.beforeMain = std::max(0.0, MsSinceProcessStart());
    if (std::optional<int> code = Parse(argc, argv, o)) return *code;

    std::vector<ScriptCommand> commands;
    if (std::string error; !o.scriptPath.empty() && !LoadScript(o.scriptPath, commands, error)) {
        std::cerr << error << "\n";
        return 2;
    }

    const bool offscreen = !o.screenshotPath.empty();
    o.host.realClock = !offscreen;
    o.host.logSink = [](std::string_view message, engine::LogType type) {
        if (type != engine::LogType::Log) std::cerr << "log: " << message << "\n";
    };
    if (o.host.dataDir.empty()) o.host.dataDir = GameHost::DefaultDataDir(&o.host.dataDirNote);
    const std::string dataDir = o.host.dataDir;
    // The game starts (content, record, scene) on a second thread while this
    // one opens the window and its renderer: both take tens of milliseconds.
    // The window stays hidden until the game has started, so that bad content
    // exits 2 with its errors and no window ever shows.
    std::unique_ptr<GameHost> hostPtr;
    std::string startErrors;
    bool started = false;
    std::exception_ptr startFailure;  // thrown on the thread, rethrown here after the join
    render::Window::PrepareEnvironment();
    std::thread starter([&] {
        const double t = NowMs();
        const ThreadCLocale cLocale;
        try {
            hostPtr = std::make_unique<GameHost>(o.host);
            started = hostPtr->Start(startErrors);
        } catch (...) {
            startFailure = std::current_exception();
        }
        o.startTimes.game = NowMs() - t;
    });
    // The font needs no GL context either: it loads on a third thread, from
    // the bake the build made (beside the executable) or one kept in the
    // data directory; only where neither fits the font files is it baked,
    // and kept there for later starts. (The directory may not be there yet
    // on a first start; the cache is then written next time.)
    render::FontAtlas font;
    std::string fontError;
    // The bake the build made lies beside the executable: a first start reads it.
    std::error_code exeError;
    const fs::path exe = fs::read_symlink("/proc/self/exe", exeError);
    const std::string shippedAtlas =
        exeError ? std::string() : (exe.parent_path() / "font-atlas.cache").string();
    auto fontLoaded = std::async(std::launch::async, [&] {
        try {
            return font.LoadDefault(fontError, (fs::path(dataDir) / "font-atlas.cache").string(),
                                    shippedAtlas);
        } catch (const std::exception& e) {
            fontError = std::string("cannot load the font: ") + e.what();
            return false;
        }
    });
    double phaseStart = NowMs();
    std::string error;
    render::WindowOptions windowOptions;
    windowOptions.hidden = offscreen;
    windowOptions.showLater = !offscreen;
    auto window = render::Window::Open(windowOptions, error);
    o.startTimes.window = NowMs() - phaseStart;
    phaseStart = NowMs();
    render::Renderer renderer;
    // The linked shader programs are kept there too, as the driver's binaries.
    render::ProgramCache programs((fs::path(dataDir) / "programs.cache").string());
    bool rendererReady = false;
    const bool fontReady = fontLoaded.get();
    if (window && !fontReady) {
        error = fontError;
    } else if (window) {
        rendererReady = renderer.Init(error, std::move(font), &programs);
    }
    o.startTimes.renderer = NowMs() - phaseStart;
    if (!programs.message().empty()) std::cerr << "cellblock: " << programs.message() << "\n";
    starter.join();
    if (startFailure) {
        window.reset();
        std::rethrow_exception(startFailure);
    }
    if (!started) {
        window.reset();
        std::cerr << startErrors;
        if (!startErrors.empty() && startErrors.back() != '\n') std::cerr << "\n";
        return 2;
    }
    GameHost& host = *hostPtr;
    if (!window || !rendererReady) {
        std::cerr << "cellblock: " << error << "\n";
        return 1;
    }
    if (o.stats && programs.opened())
        std::printf("shader programs: %d from the cache, %d compiled\n", programs.loaded, programs.compiled);
    else if (o.stats)
        std::printf("shader programs: compiled (the driver keeps no program binaries)\n");
    if (offscreen) return RunScreenshot(host, renderer, o, commands);

    // A script in a window runs first, as fast as the simulator runs it, then
    // play continues by hand.
    window->Show();
    host.world().viewport.SetSize(glm::vec2(window->DrawableSize()));
    // The time the game was closed runs before the first frame; a long
    // catch-up draws its progress bar and keeps the window responsive.
    phaseStart = NowMs();
    host.CatchUp([&] {
        SDL_Event pending;
        while (SDL_PollEvent(&pending)) {
        }
        render::OffscreenTarget::BindDefault();
        renderer.Begin(host.world(), window->DrawableSize(), 0.0f, window->PixelScale().x);
        renderer.Finish();
        window->Swap();
    });
    o.startTimes.catchUp = NowMs() - phaseStart;
    const int scriptErrors = RunScript(host, commands);
    LiveLoop loop(host, *window, renderer, host.options().dataDir);
    if (o.stats && commands.empty()) loop.startTimes = &o.startTimes;
    // Where the driver takes vsync the swap paces the frames at the
    // display's rate and the cap, set at that rate, never holds one back.
    const int refresh = window->VsyncGranted() ? window->RefreshHz() : 0;
    loop.pacer = render::FramePacer(
        o.maxFps ? *o.maxFps : std::max(render::FramePacer::kDefaultCapHz, static_cast<double>(refresh)));
    loop.Run(o.frames);
    host.Flush();
    if (o.stats) {
        PrintStats("frame interval", loop.intervalTimer);
        PrintStats("frame work", loop.workTimer);
        if (loop.playSeconds > 0.0)
            std::printf(
                "CPU: %.1f ms per second of play over %.1f s (the game's threads; the GL driver's not "
                "counted)\n",
                1000.0 * loop.playCpuSeconds / loop.playSeconds, loop.playSeconds);
    }
    if (const std::string problem = host.SaveProblem(); !problem.empty()) {
        // Never a quiet success when what was played is not on disk.
        std::cerr << "cellblock: the game could not be saved in " << host.options().dataDir << ": " << problem
                  << "\n";
        return 1;
    }
    return scriptErrors > 0 ? 1 : 0;
}

int main(int argc, char** argv) {
    return GuardedMain("cellblock", [&] { return Run(argc, argv); });
}
