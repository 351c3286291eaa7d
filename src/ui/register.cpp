#include "ui/register.h"

#include "engine/ui/widgets.h"
#include "ui/settings_ui.h"

void RegisterUiGameComponents(engine::ComponentRegistry& r) {
    r.Register<SettingsUI>("SettingsUI")
        .Field("_soundEnabledSprite", &SettingsUI::_soundEnabledSprite)
        .Field("_soundDisabledSprite", &SettingsUI::_soundDisabledSprite)
        .Field("_hapticEnabledSprite", &SettingsUI::_hapticEnabledSprite)
        .Field("_hapticDisabledSprite", &SettingsUI::_hapticDisabledSprite)
        .Field("_soundButton", &SettingsUI::_soundButton)
        .Field("_hapticButton", &SettingsUI::_hapticButton)
        .Field("_closeButton", &SettingsUI::_closeButton);
}
