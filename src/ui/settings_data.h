#pragma once
// SettingsData: the sound and vibration switches, kept in the preferences
// store apart from the player record (1 on, 0 off; on when absent).
#include "engine/services/preferences.h"
#include "engine/services/settings.h"

class SettingsData {
public:
    // Loads both switches; any stored value other than 1 reads as off.
    explicit SettingsData(engine::Preferences& prefs);

    bool SoundState = true;
    bool HapticState = true;

    void SwitchSound();
    void SwitchHaptic();
    void SaveSound();
    void SaveHaptic();

private:
    engine::Preferences* prefs;
};
