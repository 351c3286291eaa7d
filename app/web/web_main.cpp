// cellblock in the browser: the same game as the window, through GameHost,
// with the page's canvas as its window. The browser drives the frames (one
// callback per animation frame, never a loop of our own); this file starts
// no thread. The build without threads (cellblock) runs on any page; on a
// cross-origin isolated one the page loads the build with them
// (cellblock-threads), where the crowd, the mesh builds, the font and the
// store's writer use threads as on the desktop. The saved game lives in
// /data, which the page keeps in IndexedDB (web/pre.js): it comes in before
// main and goes out after every write.
//
// The page's address is the command line: ?seed=N and ?script=... (the
// simulator's commands, one a line) arrive as --seed and --script.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/threads.h"
#include "engine/core/world.h"
#include "engine/nav/nav_world.h"
#include "engine/services/file_preferences.h"
#include "engine/ui/joystick.h"
#include "host/game_host.h"
#include "render/audio.h"
#include "render/frame_timer.h"
#include "render/input.h"
#include "render/pause_panel.h"
#include "render/renderer.h"
#include "sim/script.h"
#include "sim/state_json.h"
#include "web/page.h"
#include "web/web_haptics.h"

namespace {

constexpr int kScriptFps = 60;  // the simulator's default, so scripts run alike
constexpr const char* kDataDir = "/data";
constexpr double kSoundDecodeMs = 3.0;  // of a frame, for the effects still to decode after the first touch

struct Options {
    HostOptions host;
    std::string scriptPath;
};

// The page passes only what it read from its address; a bad value is said in
// words, as the desktop's command line would.
bool Parse(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc) {
            error = "the page's address has " + std::string(arg) + " without a value";
            return false;
        }
        const std::string_view value = argv[++i];
        if (arg == "--seed") {
            const char* end = value.data() + value.size();
            auto [ptr, ec] = std::from_chars(value.data(), end, o.host.seed);
            if (value.empty() || ec != std::errc() || ptr != end) {
                error = "?seed= takes a whole number from 0 to 18446744073709551615, not \"" +
                        std::string(value) + "\"";
                return false;
            }
        } else if (arg == "--script") {
            o.scriptPath = value;
        } else {
            error = "unknown option " + std::string(arg);
            return false;
        }
    }
    return true;
}

double NowMs() {
    return emscripten_get_now();
}

// The page: canvas, renderer, input, sound, the game; one Frame() per
// animation frame.
class Page {
public:
    Page(std::unique_ptr<GameHost> host, SDL_Window* window, std::unique_ptr<render::Renderer> renderer,
         std::vector<ScriptCommand> script)
        : host(std::move(host)), window(window), renderer(std::move(renderer)), script(std::move(script)) {
        engine::World& world = this->host->world();
        previousServices = world.services;
        world.services.haptics = &haptics;
        store = dynamic_cast<engine::FilePreferences*>(this->host->store());
        ApplySwitches();
    }
    ~Page() { host->world().services = previousServices; }
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    void Frame();
    // Writes the store now and hands it to the page for IndexedDB.
    void Persist();
    void TogglePause();
    std::string Stats() const;
    void ResetStats() {
        intervalTimer = render::FrameTimer(3600);
        workTimer = render::FrameTimer(3600);
    }

    GameHost& game() { return *host; }

private:
    void HandleEvent(const SDL_Event& e, glm::vec2 pointSize, glm::ivec2 drawable, float pointScale);
    // The time away, a slice a frame with the window's bar drawn between;
    // then the script, then play. True while the page is still starting.
    bool Starting(double frameStart);
    void Draw(glm::ivec2 drawable, float dt, float pointScale);
    void StartSound();
    void ApplySwitches();
    void ShowPausePages(bool open);

    std::unique_ptr<GameHost> host;
    SDL_Window* window;
    std::unique_ptr<render::Renderer> renderer;
    std::vector<ScriptCommand> script;
    enum class Phase { Begin, CatchUp, Play } phase = Phase::Begin;
    render::GameInput input;
    render::PausePanel pause;
    render::Audio audio;  // silent until the first touch, click or key
    web::WebHaptics haptics;
    engine::Services previousServices;
    engine::FilePreferences* store = nullptr;
    uint64_t persistedWrites = 0;
    engine::Ref<engine::GameObject> pausePages;
    engine::Ref<engine::Joystick> joystick;
    int joystickSearchCountdown = 0;
    bool soundStarted = false;
    double soundOpenMs = 0.0;  // what opening the sound took the touch's frame
    double last = 0.0;
    int frames = 0;
    render::FrameTimer intervalTimer{3600}, workTimer{3600};
};

void Page::ApplySwitches() {
    const engine::Preferences& prefs = host->world().prefs();
    audio.SetMuted(!render::PausePanel::SwitchOn(prefs, render::PausePanel::kSoundKey));
    haptics.enabled = render::PausePanel::SwitchOn(prefs, render::PausePanel::kHapticKey);
}

// Browsers let a page make sound only after the player touched, clicked or
// typed: the sound opens then, once.
void Page::StartSound() {
    if (soundStarted) return;
    soundStarted = true;
    std::string message;
    const double start = emscripten_get_now();
    // The effects decode over the next frames, a few milliseconds each: the
    // touch's own frame pays only for the device and the music's headers.
    audio.Open(GameHost::ContentDir() + "/sounds", message, render::Audio::Decode::later);
    soundOpenMs = emscripten_get_now() - start;
    if (!message.empty()) std::cerr << "cellblock: " << message << "\n";
    ApplySwitches();
    audio.StartLoop();
    host->world().services.sounds = &audio;
}

void Page::ShowPausePages(bool open) {
    if (!pausePages) pausePages = host->world().Find("PausePages");
    if (pausePages) pausePages->SetActive(open);
    pause.backdropInScene = static_cast<bool>(pausePages);
}

void Page::TogglePause() {
    pause.Toggle();
    input.Cancel();
    ShowPausePages(pause.open);
}

void Page::HandleEvent(const SDL_Event& e, glm::vec2 pointSize, glm::ivec2 drawable, float pointScale) {
    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN || e.type == SDL_KEYDOWN) StartSound();
    if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_ESCAPE) TogglePause();
    if (e.type == SDL_CONTROLLERBUTTONDOWN && e.cbutton.button == SDL_CONTROLLER_BUTTON_START) TogglePause();
    render::FeedPointer(host->world().pointer, e, pointScale);
    if (pause.open) {
        // A touch arrives as a finger and as the mouse SDL makes of it: the
        // panel takes the mouse's, once.
        if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
            pause.Tap(glm::vec2(e.button.x, e.button.y) * pointScale, glm::vec2(drawable),
                      host->world().prefs());
            ApplySwitches();
            // There is nothing to quit to in a page: Quit resumes.
            if (pause.quitRequested) {
                pause.quitRequested = false;
                pause.open = false;
            }
            if (!pause.open) ShowPausePages(false);
            Persist();
        }
        return;
    }
    input.Handle(e, pointSize, pointScale, renderer->painter());
}

// A slice of the time away takes at most this much of a frame, so the page
// stays responsive and its bar moves.
constexpr double kCatchUpSliceMs = 25.0;

bool Page::Starting(double frameStart) {
    if (phase == Phase::Play) return false;
    if (phase == Phase::Begin) phase = host->BeginCatchUp() ? Phase::CatchUp : Phase::Play;
    if (phase == Phase::CatchUp) {
        bool more = true;
        while (more && NowMs() - frameStart < kCatchUpSliceMs) more = host->AdvanceCatchUp(16);
        if (more) {
            host->ShowCatchUpProgress();
            return true;
        }
        phase = Phase::Play;
    }
    // The script runs before play, all in one frame, as cellblock --script runs it.
    if (!script.empty()) {
        host->SetScriptTime(true);
        ScriptRunner runner(*host, std::cout, std::cerr, kScriptFps);
        runner.Run(script);
        host->SetScriptTime(false);
        std::cout.flush();
        script.clear();
    }
    Persist();
    web::PlayStarted();
    return false;
}

void Page::Draw(glm::ivec2 drawable, float dt, float pointScale) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    renderer->Begin(host->world(), drawable, dt, pointScale);
    pause.Draw(renderer->batch(), renderer->painter(), host->world().prefs(), glm::vec2(drawable));
    renderer->Finish();
}

void Page::Frame() {
    const double now = NowMs();
    const float dt =
        frames == 0 ? 1.0f / 60.0f : static_cast<float>(std::clamp((now - last) / 1000.0, 0.0, 0.1));
    if (frames > 0) intervalTimer.Add(now - last);
    last = now;

    int pw = 0, ph = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &pw, &ph);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    const glm::vec2 pointSize(pw, ph);
    const glm::ivec2 drawable(dw, dh);
    const float pointScale = pw > 0 ? static_cast<float>(dw) / static_cast<float>(pw) : 1.0f;
    host->world().viewport.SetSize(glm::vec2(drawable));
    if (Starting(now)) {
        // Nothing is played meanwhile; events wait.
        Draw(drawable, 0.0f, pointScale);
        if (frames++ == 0) web::FirstFrameShown();
        return;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e, pointSize, drawable, pointScale);
    if (audio.decoding()) {
        if (const std::string unreadable = audio.DecodeWaiting(kSoundDecodeMs); !unreadable.empty())
            std::cerr << "cellblock: " << unreadable << "\n";
    }

    if (!pause.open) {
        if (!joystick && --joystickSearchCountdown <= 0) {
            joystick = host->world().FindObjectOfType<engine::Joystick>();
            joystickSearchCountdown = 60;
        }
        input.Apply(joystick.Get());
        host->Frame(dt);
    } else {
        host->Frame(0.0f);
    }
    Draw(drawable, pause.open ? 0.0f : dt, pointScale);
    workTimer.Add(NowMs() - now);

    // The game saves at the end of the frames that asked; a write that
    // landed goes on to IndexedDB.
    if (store && store->WriteCount() != persistedWrites) {
        persistedWrites = store->WriteCount();
        web::PersistSaves();
    }
    if (frames++ == 0) web::FirstFrameShown();
}

void Page::Persist() {
    host->Flush();
    if (store && store->WriteCount() != persistedWrites) {
        persistedWrites = store->WriteCount();
        web::PersistSaves();
    }
}

std::string Page::Stats() const {
    char text[360];
    std::snprintf(text, sizeof text,
                  "{\"frames\":%d,\"intervalMedianMs\":%.2f,\"intervalP99Ms\":%.2f,\"workMedianMs\":%.2f,"
                  "\"workP99Ms\":%.2f,\"soundOpen\":%s,\"soundOpenMs\":%.1f,\"muted\":%s,\"vibration\":%s,"
                  "\"paused\":%s,\"threads\":%s}",
                  frames, intervalTimer.Quantile(0.5), intervalTimer.Quantile(0.99), workTimer.Quantile(0.5),
                  workTimer.Quantile(0.99), audio.isOpen() ? "true" : "false", soundOpenMs,
                  audio.muted() ? "true" : "false", haptics.enabled ? "true" : "false",
                  pause.open ? "true" : "false", engine::kThreadsAvailable ? "true" : "false");
    return text;
}

std::unique_ptr<Page> page;

void FrameCallback() {
    try {
        page->Frame();
    } catch (const std::exception& e) {
        emscripten_cancel_main_loop();
        web::ShowFailure(std::string("The game stopped: ") + e.what());
    }
}

// The canvas with a WebGL 2 context; null and `error` set when the browser
// cannot give one.
SDL_Window* OpenCanvas(std::string& error) {
    // The page handles what a touch does; SDL makes a mouse of the first
    // finger too, which the input ignores for presses (it owns the finger).
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0 &&
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("This browser cannot show the game (") + SDL_GetError() + ").";
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The page's stylesheet sizes the canvas (filling a portrait screen,
    // letterboxed on a landscape one); SDL keeps its pixels at the device's
    // pixel ratio as the page resizes.
    double cssW = 540, cssH = 960;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    SDL_Window* window = SDL_CreateWindow(
        "Cellblock", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, static_cast<int>(cssW),
        static_cast<int>(cssH), SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        error = std::string("This browser cannot show the game (") + SDL_GetError() + ").";
        return nullptr;
    }
    if (!SDL_GL_CreateContext(window)) {
        error = "This browser cannot draw the game: it has no WebGL 2 (" + std::string(SDL_GetError()) + ").";
        return nullptr;
    }
    return window;
}

int Start(int argc, char** argv) {
    Options o;
    std::string error;
    if (!Parse(argc, argv, o, error)) {
        web::ShowFailure(error);
        return 2;
    }
    // The script is the address's text (pre.js hands it over as a file): its
    // errors name the line.
    std::vector<ScriptCommand> commands;
    if (!o.scriptPath.empty()) {
        std::ifstream in(o.scriptPath, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!ParseScript(text, commands, error)) {
            web::ShowFailure("The script in the page's address is not valid: " + error);
            return 2;
        }
    }
    o.host.dataDir = kDataDir;
    o.host.realClock = true;
    o.host.logSink = [](std::string_view message, engine::LogType type) {
        if (type == engine::LogType::Log) return;
        std::cerr << "log: " << message << "\n";
        // What happened to the saved game is the player's to know.
        if (message.find("save") != std::string_view::npos ||
            message.find("preferences") != std::string_view::npos)
            web::ShowNotice(std::string(message));
    };

    SDL_Window* window = OpenCanvas(error);
    if (!window) {
        web::ShowFailure(error);
        return 1;
    }
    web::ShowStatus("Starting the game");
    auto host = std::make_unique<GameHost>(o.host);
    std::string startErrors;
    if (!host->Start(startErrors)) {
        web::ShowFailure("The game's content has errors:\n" + startErrors);
        return 2;
    }
    // Without threads the crowd steps on the frame.
    if (!engine::kThreadsAvailable) engine::Navigation(host->world()).SetCrowdThread(false);
    render::FontAtlas font;
    if (!font.LoadDefault(error, std::string(kDataDir) + "/font-atlas.cache")) {
        web::ShowFailure("The game's font cannot be loaded: " + error);
        return 1;
    }
    auto renderer = std::make_unique<render::Renderer>();
    if (!renderer->Init(error, std::move(font))) {
        web::ShowFailure("The game cannot draw in this browser: " + error);
        return 1;
    }
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    host->world().viewport.SetSize(glm::vec2(dw, dh));
    page = std::make_unique<Page>(std::move(host), window, std::move(renderer), std::move(commands));
    emscripten_set_main_loop(FrameCallback, 0, false);
    return 0;
}

}  // namespace

// For the page: the frame times so far and the sound's and the pause panel's
// state (JSON), the frame times' reset, the pause panel's toggle (a
// phone has no Esc key), a save written out now (the tab is hidden), and the
// state line of now (what a script's `state` prints).
extern "C" {
EMSCRIPTEN_KEEPALIVE const char* cellblock_state() {
    static std::string text;
    text = page ? StateJson(page->game()).dump() : "{}";
    return text.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* cellblock_stats() {
    static std::string text;
    text = page ? page->Stats() : "{}";
    return text.c_str();
}
EMSCRIPTEN_KEEPALIVE void cellblock_reset_stats() {
    if (page) page->ResetStats();
}
EMSCRIPTEN_KEEPALIVE void cellblock_toggle_pause() {
    if (page) page->TogglePause();
}
EMSCRIPTEN_KEEPALIVE void cellblock_persist() {
    if (page) page->Persist();
}
}

int main(int argc, char** argv) {
    try {
        return Start(argc, argv);
    } catch (const std::exception& e) {
        web::ShowFailure(std::string("The game cannot start: ") + e.what());
    } catch (...) {
        web::ShowFailure("The game cannot start.");
    }
    return 1;
}
