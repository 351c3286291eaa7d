#pragma once
// The game's vibrations as game-controller rumble on the desktop, while the
// Vibration switch is on. Without a controller it does nothing.
#include "engine/services/haptics.h"

namespace render {

class GameInput;

struct Rumble {
    unsigned short low, high;  // motor strengths, 0..65535
    unsigned ms;
};

// The rumble of each vibration kind: soft and medium taps, a long warning.
Rumble RumbleFor(engine::HapticKind kind);

class GamepadHaptics final : public engine::Haptics {
public:
    explicit GamepadHaptics(GameInput& input) : input(input) {}
    bool enabled = true;  // the Vibration switch
    void Play(engine::HapticKind kind) override;

private:
    GameInput& input;
};

}  // namespace render
