#pragma once
// The pause panel's Sound and Vibration switches applied to the window's
// mixer and controller rumble; called at start and after every tap, so a
// switch takes effect at once and is remembered in the preferences.
#include "engine/services/preferences.h"

namespace render {

class Audio;
class GamepadHaptics;

void ApplySwitches(const engine::Preferences& prefs, Audio& audio, GamepadHaptics& haptics);

}  // namespace render
