/*
 * Ties component types and their designer fields to text names in the engine's registry. Each
 * entry is one chained expression: the type is registered under a name, then its members are added
 * by name and member pointer.
 */
#include "ui/register.h"

#include "engine/ui/widgets.h"
#include "framework/register_system.h"
#include "ui/pause_pages_system.h"
#include "ui/scroll_component.h"
#include "ui/settings_ui.h"

void RegisterUiGameComponents(engine::ComponentRegistry& r) {
    // _data is left out, as it is loaded from the preferences at run time.
    r.Register<SettingsUI>("SettingsUI")
        .Field("_soundEnabledSprite", &SettingsUI::_soundEnabledSprite)
        .Field("_soundDisabledSprite", &SettingsUI::_soundDisabledSprite)
        .Field("_hapticEnabledSprite", &SettingsUI::_hapticEnabledSprite)
        .Field("_hapticDisabledSprite", &SettingsUI::_hapticDisabledSprite)
        .Field("_soundButton", &SettingsUI::_soundButton)
        .Field("_hapticButton", &SettingsUI::_hapticButton)
        .Field("_closeButton", &SettingsUI::_closeButton);
    // What Init works out, such as panelPositionsX and pageIndicators, is not registered as a
    // field.
    r.Register<ScrollComponent>("ScrollComponent")
        .Field("pagesParent", &ScrollComponent::pagesParent)
        .Field("startPage", &ScrollComponent::startPage)
        .Field("middlePage", &ScrollComponent::middlePage)
        .Field("endPage", &ScrollComponent::endPage)
        .Field("enable", &ScrollComponent::enable)
        .Field("scrollBar", &ScrollComponent::scrollBar);
    // A game system goes through Velden's own helper, which takes the registry as an argument; its
    // fields are chained in the same way.
    Velden::RegisterGameSystem<PausePagesSystem>(r, "PausePagesSystem")
        .Field("pagesRoot", &PausePagesSystem::pagesRoot)
        .Field("scroller", &PausePagesSystem::scroller)
        .Field("prisonText", &PausePagesSystem::prisonText)
        .Field("helpersText", &PausePagesSystem::helpersText)
        .Field("upgradesText", &PausePagesSystem::upgradesText);
}
