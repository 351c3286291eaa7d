#pragma once
// The desktop window: SDL2 with an OpenGL ES 3.0 context, portrait by default,
// resizable and high-DPI aware. Failures (no display, no GL context) come back
// as text, never as a crash.
#include <memory>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace render {

struct WindowOptions {
    std::string title = "Cellblock";
    int width = 540;
    int height = 960;
    bool vsync = true;
    bool hidden = false;  // an off-screen run (screenshots) needs the context only
    // Opened hidden and shown by Show(): the window may be made while the
    // game is still starting, and never appears if the game cannot start.
    bool showLater = false;
};

class Window {
public:
    // Sets what the window's libraries read from the environment; call it
    // before any other thread starts (the environment is not thread-safe).
    static void PrepareEnvironment();
    // Opens the window and makes its GL context current; null and `error` set on failure.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    // Starts game controller support (searching the devices takes a few
    // milliseconds, so the window does it after its first frame). SDL then
    // announces each controller that is plugged in; false and `error` set
    // when there is none to be had.
    bool OpenControllers(std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return window; }
    // Size in framebuffer pixels, and in window points (what mouse events use).
    glm::ivec2 DrawableSize() const;
    glm::ivec2 PointSize() const;
    // Framebuffer pixels per window point (2 on a high-DPI screen).
    glm::vec2 PixelScale() const;
    void Swap();
    void Show();
    // Hidden or minimised: nothing drawn would be seen.
    bool Hidden() const;
    // Whether the driver took the request to wait for the display at each
    // swap (it may still not wait: a software rasteriser does not).
    bool VsyncGranted() const;
    // The display's refresh rate; 0 when it does not say.
    int RefreshHz() const;
    void ToggleFullscreen();
    std::string GlDescription() const;

private:
    Window() = default;
    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool fullscreen = false;
};

}  // namespace render
