/*
 * Hands the component registry one entry for each popup window class and one for
 * GameWindowsSystem, each a name with a set of member pointers. Two helpers carry the shared
 * parts: RegisterWindow adds the slide fields and returns the builder, and RegisterBuyWindow adds
 * the widgets of a buy window on top of that. Windows with other members call RegisterWindow and
 * chain their own fields.
 */
#include "ui/windows_register.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_widget.h"
#include "engine/ui/widgets.h"
#include "framework/register_system.h"
#include "ui/game_windows_system.h"
#include "ui/windows.h"

namespace {

// The slide fields every window shares; `rect` and `showPosition` come from
// the window's own panel at start.
template <class W>
engine::ComponentRegistry::Builder<W> RegisterWindow(engine::ComponentRegistry& r, const char* name) {
    // The builder goes back to the caller so that a window's own fields can be chained after these
    // two. W has to be GameWindow or derive from it.
    auto b = r.Register<W>(name);
    b.Field("hidePosition", &W::hidePosition).Field("showAndHideTime", &W::showAndHideTime);
    return b;
}

// W needs the five members below, which the classes passed in inherit from GameBuyWindow. Nothing
// is returned, so extra fields cannot be chained after this call.
template <class W>
void RegisterBuyWindow(engine::ComponentRegistry& r, const char* name) {
    RegisterWindow<W>(r, name)
        .Field("exitButton", &W::exitButton)
        .Field("buyButton", &W::buyButton)
        .Field("noMoneyButton", &W::noMoneyButton)
        .Field("moneyText", &W::moneyText)
        .Field("nameText", &W::nameText);
}

}  // namespace

void RegisterWindowComponents(engine::ComponentRegistry& r) {
    RegisterWindow<GameWindow>(r, "GameWindow");
    RegisterBuyWindow<UnlockZoneWindowComponent>(r, "UnlockZoneWindowComponent");
    RegisterBuyWindow<BuyPrisonCellWindowComponent>(r, "BuyPrisonCellWindowComponent");
    RegisterBuyWindow<UnlockAdminWindow>(r, "UnlockAdminWindow");
    RegisterBuyWindow<UnlockCleanerWindow>(r, "UnlockCleanerWindow");
    RegisterBuyWindow<UnlockFoodWorkerWindow>(r, "UnlockFoodWorkerWindow");
    RegisterBuyWindow<UnlockPantryWorkerWindow>(r, "UnlockPantryWorkerWindow");
    // showUpgrade is left out because it is run-time state, not a designer value.
    RegisterWindow<UpgradePrisonWindowComponent>(r, "UpgradePrisonWindowComponent")
        .Field("exitButton", &UpgradePrisonWindowComponent::exitButton);
    RegisterWindow<UpgradeSecurityWindowComponent>(r, "UpgradeSecurityWindowComponent")
        .Field("upgradeIndicators", &UpgradeSecurityWindowComponent::upgradeIndicators)
        .Field("exitButton", &UpgradeSecurityWindowComponent::exitButton)
        .Field("upgradeButton", &UpgradeSecurityWindowComponent::upgradeButton)
        .Field("maxButton", &UpgradeSecurityWindowComponent::maxButton)
        .Field("noMoneyButton", &UpgradeSecurityWindowComponent::noMoneyButton)
        .Field("moneyText", &UpgradeSecurityWindowComponent::moneyText)
        .Field("levelText", &UpgradeSecurityWindowComponent::levelText);
    RegisterWindow<UpgradePlayerWindowComponent>(r, "UpgradePlayerWindowComponent")
        .Field("exitButton", &UpgradePlayerWindowComponent::exitButton);
    RegisterWindow<StopRaidWindowComponent>(r, "StopRaidWindowComponent")
        .Field("exitButton", &StopRaidWindowComponent::exitButton)
        .Field("lessonNote", &StopRaidWindowComponent::lessonNote);
    Velden::RegisterGameSystem<GameWindowsSystem>(r, "GameWindowsSystem")
        .Field("allGameWindows", &GameWindowsSystem::allGameWindows);
}
