#pragma once
// The game's vibrations through the browser's Vibration API (phones that
// have it), while the Vibration switch is on; elsewhere nothing happens.
#include "engine/services/haptics.h"

namespace web {

class WebHaptics final : public engine::Haptics {
public:
    bool enabled = true;  // the Vibration switch
    void Play(engine::HapticKind kind) override;
    // How long each kind vibrates: soft and medium taps, a long warning.
    static unsigned Milliseconds(engine::HapticKind kind);
};

}  // namespace web
