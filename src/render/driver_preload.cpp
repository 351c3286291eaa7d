/*
 * Loads the GL driver on a background thread by initialising a surfaceless EGL display. Start
 * launches the work, Wait joins it and reports the result, and the destructor waits before
 * terminating the display. The thread writes display and loaded without a lock, so they may be
 * read only after the join.
 */
#include "render/driver_preload.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace render {

namespace {

bool HasSurfacelessPlatform() {
    // Client extensions are asked of no display; where EGL predates them the
    // query fails and returns null.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    return extensions && std::strstr(extensions, "EGL_MESA_platform_surfaceless") &&
           std::strstr(extensions, "EGL_EXT_platform_base");
}

}  // namespace

void DriverPreload::Start() {
    if (thread.joinable()) return;
    thread = std::thread([this] {
        if (!HasSurfacelessPlatform()) return;
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) return;
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr) == EGL_TRUE) {
            display = d;
            loaded = true;
        }
        // Frees the EGL state kept for this thread before it ends; the display stays initialised.
        eglReleaseThread();
    });
}

bool DriverPreload::Wait() {
    if (thread.joinable()) thread.join();
    return loaded;
}

DriverPreload::~DriverPreload() {
    Wait();
    if (display) eglTerminate(static_cast<EGLDisplay>(display));
}

}  // namespace render
