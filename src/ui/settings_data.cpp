/*
 * Holds both switches in memory and writes a flip straight back to the preferences store, which is
 * kept by pointer and so must outlive this object.
 */
#include "ui/settings_data.h"

SettingsData::SettingsData(engine::Preferences& store) : prefs(&store) {
    SoundState = engine::settings::SoundOn(*prefs);
    HapticState = engine::settings::HapticOn(*prefs);
}

void SettingsData::SaveSound() { engine::settings::SetSound(*prefs, SoundState); }

void SettingsData::SaveHaptic() { engine::settings::SetHaptic(*prefs, HapticState); }

void SettingsData::SwitchSound() {
    SoundState = !SoundState;
    SaveSound();
}

void SettingsData::SwitchHaptic() {
    HapticState = !HapticState;
    SaveHaptic();
}
