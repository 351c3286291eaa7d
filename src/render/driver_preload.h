#pragma once
// Loading the GL driver is most of what opening a window costs (tens of
// milliseconds of the dynamic loader and the driver's own set-up), and none of
// it needs the window system: a display of EGL's surfaceless platform loads
// the same driver. Started on a thread of its own while the window system
// connects, it leaves the window's EGL set-up to find the driver loaded.
#include <thread>

namespace render {

class DriverPreload {
public:
    DriverPreload() = default;
    // Ends the thread and lets go of the driver (the window's display, once
    // it is up, keeps its own hold on it).
    ~DriverPreload();
    DriverPreload(const DriverPreload&) = delete;
    DriverPreload& operator=(const DriverPreload&) = delete;

    // Starts loading on a thread; harmless where EGL or its surfaceless
    // platform is missing (the window then loads the driver itself).
    void Start();
    // Waits until the driver is loaded (or found not to load). True when it
    // loaded.
    bool Wait();

private:
    std::thread thread;
    void* display = nullptr;  // EGLDisplay, initialised by the thread
    bool loaded = false;
};

}  // namespace render
