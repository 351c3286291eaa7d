/*
 * Carries the player's two stored switches to the devices, the sound one inverted because the
 * mixer takes a mute flag.
 */
#include "render/switches.h"

#include "render/audio.h"
#include "render/gamepad_haptics.h"
#include "render/pause_panel.h"

namespace render {

void ApplySwitches(const engine::Preferences& prefs, Audio& audio, GamepadHaptics& haptics) {
    audio.SetMuted(!PausePanel::SwitchOn(prefs, PausePanel::kSoundKey));
    haptics.enabled = PausePanel::SwitchOn(prefs, PausePanel::kHapticKey);
}

}  // namespace render
