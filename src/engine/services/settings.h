#pragma once
// The player's two switches, sound and vibration, kept in the preferences
// store (1 on, 0 off, on when absent; any other stored value reads as off).
// The one source of them: the pause panel writes here, the game's settings
// panel too, and haptic feedback (and sound) is gated by what is read here.
#include "engine/services/preferences.h"

namespace engine::settings {

inline constexpr const char* kSoundKey = "game.sound.state";
inline constexpr const char* kHapticKey = "game.haptic.state";

inline bool SoundOn(const Preferences& prefs) { return prefs.GetInt(kSoundKey, 1) == 1; }
inline bool HapticOn(const Preferences& prefs) { return prefs.GetInt(kHapticKey, 1) == 1; }
inline void SetSound(Preferences& prefs, bool on) { prefs.SetInt(kSoundKey, on ? 1 : 0); }
inline void SetHaptic(Preferences& prefs, bool on) { prefs.SetInt(kHapticKey, on ? 1 : 0); }

}  // namespace engine::settings
