#pragma once
// SettingsUI: the settings panel. Its two buttons flip the sound and
// vibration switches; each button's image shows the switch's state.
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/signals/signal_hub.h"
#include "ui/settings_data.h"

namespace engine {
class ButtonWidget;
}

class SettingsUI : public engine::Component {
public:
    SettingsUI() = default;
    // A copy takes the designer values, not the listeners or the loaded switches.
    SettingsUI(const SettingsUI& o);

    std::string _soundEnabledSprite;
    std::string _soundDisabledSprite;
    std::string _hapticEnabledSprite;
    std::string _hapticDisabledSprite;
    engine::Ref<engine::ButtonWidget> _soundButton;
    engine::Ref<engine::ButtonWidget> _hapticButton;
    engine::Ref<engine::ButtonWidget> _closeButton;
    engine::Signal<bool> OnSoundStateChanged;
    engine::Signal<bool> OnHapticStateChanged;
    std::optional<SettingsData> _data;  // loaded when the panel starts

    bool SoundState() const { return _data ? _data->SoundState : true; }
    bool HapticState() const { return _data ? _data->HapticState : true; }
    engine::ButtonWidget* CloseButton() const { return _closeButton.Get(); }

    void Start() override;
    void SwitchSound();
    void SwitchHaptic();
    void UpdateSoundVisual();
    void UpdateHapticVisual();

private:
    engine::Connection soundClick, hapticClick;
};
