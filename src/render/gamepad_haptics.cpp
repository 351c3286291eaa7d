/*
 * Maps a vibration kind to motor strengths and a duration, which go to the game input's
 * controllers while the switch is on.
 */
#include "render/gamepad_haptics.h"

#include "render/input.h"

namespace render {

Rumble RumbleFor(engine::HapticKind kind) {
    switch (kind) {
        case engine::HapticKind::Soft:
            return {0x1800, 0x3000, 40};
        case engine::HapticKind::Medium:
            return {0x5000, 0x7000, 90};
        case engine::HapticKind::Warning:
            return {0xC000, 0xFFFF, 350};
    }
    // For a value outside the listed kinds: no rumble.
    return {0, 0, 0};
}

void GamepadHaptics::Play(engine::HapticKind kind) {
    if (!enabled) return;
    const Rumble r = RumbleFor(kind);
    input.Rumble(r.low, r.high, r.ms);
}

}  // namespace render
