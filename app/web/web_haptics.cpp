/*
 * Turns a kind of haptic into a length in milliseconds and hands it to the page.
 */
#include "web/web_haptics.h"

#include "web/page.h"

namespace web {

unsigned WebHaptics::Milliseconds(engine::HapticKind kind) {
    switch (kind) {
        case engine::HapticKind::Soft:
            return 15;
        case engine::HapticKind::Medium:
            return 40;
        case engine::HapticKind::Warning:
            return 300;
    }
    // Reached only by a value outside the three kinds.
    return 0;
}

void WebHaptics::Play(engine::HapticKind kind) {
    if (enabled) Vibrate(Milliseconds(kind));
}

}  // namespace web
