#include "render/window.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "render/driver_preload.h"
#include "render/gl.h"

namespace render {

namespace {

// The bus a systemd login starts for the user, found by D-Bus without any
// address set.
bool SessionBusSocketExists() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    struct stat info {};
    return ::stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

}  // namespace

void Window::PrepareEnvironment() {
    // The game takes no typed text, so X's input method needs no compose
    // table; parsing the UTF-8 locale's one took 15 ms of every start. A
    // table the player chose is kept.
    setenv("XCOMPOSEFILE", "/dev/null", /*overwrite=*/0);
    // SDL connects to the session bus as it starts. Where no bus is named
    // (neither the address nor the login's own bus socket), D-Bus forks the
    // whole starting game to ask the X display for one, or to start a bus
    // that would outlive the game: milliseconds of the fork, and a fault on
    // the next write to every page the game's threads had touched. The game
    // has no use for a bus found that way (it takes no typed text; X holds
    // the screen saver off), so it names none.
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS") && !SessionBusSocketExists())
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", /*overwrite=*/0);
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    // EGL gives an ES context on X11 and Wayland alike and matches what the
    // directly linked GLESv2 entry points dispatch to.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool haveDisplay = (x11 && *x11) || (wayland && *wayland);
    if (!haveDisplay && !std::getenv("SDL_VIDEODRIVER")) {
        if (!options.hidden) {
            error = "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
            return nullptr;
        }
        // An off-screen run needs only a GL context: EGL without a display.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    // The GL driver loads on a thread while SDL connects to the display.
    // SDL's first step opens the D-Bus library: done before the preload holds
    // the dynamic loader, it need not wait for the driver. Only for a window
    // on a display: off-screen, SDL's own EGL display could be the very one
    // the preload lets go of.
    DriverPreload preload;
    SDL_Init(0);
    if (haveDisplay && !options.hidden) preload.Start();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start video (is a display available? DISPLAY or WAYLAND_DISPLAY): ") +
                SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!options.hidden && (driver == "offscreen" || driver == "dummy")) {
        error = x11 && *x11 ? "cannot connect to the display DISPLAY=" + std::string(x11)
                            : "no display to open a window on (WAYLAND_DISPLAY=" +
                                  std::string(wayland ? wayland : "") + ")";
        SDL_Quit();
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    // Portrait by default, but never taller than the screen it opens on.
    int width = options.width, height = options.height;
    SDL_Rect usable;
    if (!options.hidden && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 &&
        height > usable.h * 0.92) {
        const double k = usable.h * 0.92 / height;
        width = static_cast<int>(width * k);
        height = static_cast<int>(height * k);
    }
    preload.Wait();
    std::unique_ptr<Window> w(new Window());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden || options.showLater) flags |= SDL_WINDOW_HIDDEN;
    w->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                 height, flags);
    if (!w->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    w->context = SDL_GL_CreateContext(w->window);
    if (!w->context) {
        error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(w->window);
        w->window = nullptr;
        SDL_Quit();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window, w->context);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
        error = "the OpenGL ES context does not answer (no GL version string)";
        return nullptr;
    }
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    return w;
}

bool Window::OpenControllers(std::string& error) {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) || SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) return true;
    error = std::string("no game controllers (") + SDL_GetError() + ")";
    return false;
}

Window::~Window() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
}

glm::ivec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return {w, h};
}

glm::ivec2 Window::PointSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return {w, h};
}

glm::vec2 Window::PixelScale() const {
    glm::vec2 d = DrawableSize(), p = PointSize();
    if (p.x <= 0 || p.y <= 0) return {1, 1};
    return d / p;
}

void Window::Swap() {
    SDL_GL_SwapWindow(window);
}

bool Window::Hidden() const {
    return (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}

bool Window::VsyncGranted() const {
    return SDL_GL_GetSwapInterval() != 0;
}

int Window::RefreshHz() const {
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window, &mode) != 0) return 0;
    return mode.refresh_rate;
}

void Window::Show() {
    SDL_ShowWindow(window);
}

void Window::ToggleFullscreen() {
    fullscreen = !fullscreen;
    SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

std::string Window::GlDescription() const {
    auto str = [](GLenum e) {
        const char* s = reinterpret_cast<const char*>(glGetString(e));
        return std::string(s ? s : "?");
    };
    return str(GL_VERSION) + " on " + str(GL_RENDERER);
}

}  // namespace render
