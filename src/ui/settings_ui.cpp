/*
 * Connects the two switch buttons to SettingsData. A click flips and saves the switch, announces
 * the new state through a signal and then updates the button's sprite. No listener is put on the
 * close button here; CloseButton hands it out.
 */
#include "ui/settings_ui.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"

namespace {

void ShowSprite(const engine::Ref<engine::ButtonWidget>& button, const std::string& sprite) {
    engine::ButtonWidget* b = button.Get();
    if (!b) return;
    if (auto* image = b->gameObject().GetComponent<engine::ImageWidget>()) image->sprite = sprite;
}

}  // namespace

// With _data and the connections left at their defaults, the copy loads its own switches and adds
// its own listeners in Start; the original's listeners capture the original's this.
SettingsUI::SettingsUI(const SettingsUI& o)
    : Component(o),
      _soundEnabledSprite(o._soundEnabledSprite),
      _soundDisabledSprite(o._soundDisabledSprite),
      _hapticEnabledSprite(o._hapticEnabledSprite),
      _hapticDisabledSprite(o._hapticDisabledSprite),
      _soundButton(o._soundButton),
      _hapticButton(o._hapticButton),
      _closeButton(o._closeButton) {}

void SettingsUI::Start() {
    _data.emplace(world().prefs());
    if (engine::ButtonWidget* b = _soundButton.Get())
        soundClick = b->onClick.Listen([this] { SwitchSound(); });
    if (engine::ButtonWidget* b = _hapticButton.Get())
        hapticClick = b->onClick.Listen([this] { SwitchHaptic(); });
    UpdateSoundVisual();
    UpdateHapticVisual();
}

void SettingsUI::SwitchSound() {
    // Covers a switch flipped before Start: the stored state is loaded first, so the flip starts
    // from it and not from a default.
    if (!_data) _data.emplace(world().prefs());
    _data->SwitchSound();
    OnSoundStateChanged.Dispatch(_data->SoundState);
    UpdateSoundVisual();
}

void SettingsUI::SwitchHaptic() {
    if (!_data) _data.emplace(world().prefs());
    _data->SwitchHaptic();
    OnHapticStateChanged.Dispatch(_data->HapticState);
    UpdateHapticVisual();
}

void SettingsUI::UpdateSoundVisual() {
    ShowSprite(_soundButton, SoundState() ? _soundEnabledSprite : _soundDisabledSprite);
}

void SettingsUI::UpdateHapticVisual() {
    ShowSprite(_hapticButton, HapticState() ? _hapticEnabledSprite : _hapticDisabledSprite);
}
