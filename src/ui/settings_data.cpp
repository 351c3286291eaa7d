#include "ui/settings_data.h"

SettingsData::SettingsData(engine::Preferences& store) : prefs(&store) {
    SoundState = prefs->GetInt(_soundKey, 1) == 1;
    HapticState = prefs->GetInt(_hapticKey, 1) == 1;
}

void SettingsData::SaveSound() {
    prefs->SetInt(_soundKey, SoundState ? 1 : 0);
}

void SettingsData::SaveHaptic() {
    prefs->SetInt(_hapticKey, HapticState ? 1 : 0);
}

void SettingsData::SwitchSound() {
    SoundState = !SoundState;
    SaveSound();
}

void SettingsData::SwitchHaptic() {
    HapticState = !HapticState;
    SaveHaptic();
}
