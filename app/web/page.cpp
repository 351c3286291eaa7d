/*
 * Passes text and signals from the game to the page's script through inline JavaScript. A string
 * crosses as a pointer ($0) that UTF8ToString copies during the call, so the caller's text need
 * not outlive it.
 */
#include "web/page.h"

#include <emscripten.h>

namespace web {

// The page defines Module.cellblock (web/index.html); without it (a page of
// someone else's around the game) each call falls back to the console.
void ShowFailure(const std::string& text) {
    EM_ASM(
        {
            const text = UTF8ToString($0);
            if (Module.cellblock)
                Module.cellblock.failure(text);
            else
                console.error(text);
        },
        text.c_str());
}

void ShowNotice(const std::string& text) {
    EM_ASM(
        {
            const text = UTF8ToString($0);
            if (Module.cellblock)
                Module.cellblock.notice(text);
            else
                console.warn(text);
        },
        text.c_str());
}

// Without Module.cellblock the text is dropped, where a failure or notice would reach the console.
void ShowStatus(const std::string& text) {
    EM_ASM(
        {
            if (Module.cellblock) Module.cellblock.status(UTF8ToString($0));
        },
        text.c_str());
}

void FirstFrameShown() {
    EM_ASM({
        if (Module.cellblock) Module.cellblock.firstFrame();
    });
}

void PlayStarted() {
    EM_ASM({
        if (Module.cellblock) Module.cellblock.playing();
    });
}

// This function sits on Module itself, not on Module.cellblock, and has to be defined before the
// first call.
void PersistSaves() {
    EM_ASM({ Module.cellblockPersist(); });
}

void Vibrate(unsigned milliseconds) {
    EM_ASM(
        {
            if (navigator.vibrate) navigator.vibrate($0);
        },
        milliseconds);
}

}  // namespace web
