#pragma once
// The game's popup windows. Each owning system decides what its window
// shows and what its buttons do; the windows themselves only slide.
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "ui/game_window.h"

namespace engine {
class ButtonWidget;
class GameObject;
class TextWidget;
}  // namespace engine

// The common shape of the buy windows: the price, a buy button, an overlay
// shown instead of an active buy button while the balance is too low, and
// an exit button that closes the window.
class GameBuyWindow : public GameWindow {
public:
    engine::Ref<engine::ButtonWidget> exitButton;
    engine::Ref<engine::ButtonWidget> buyButton;
    engine::Ref<engine::GameObject> noMoneyButton;
    engine::Ref<engine::TextWidget> moneyText;
    engine::Ref<engine::TextWidget> nameText;  // what is for sale ("LAUNDRY", "CELL 3"), under the title

    // Writes the price and shows the overlay exactly when `money` < `price`.
    void ShowPrice(float price, float money);
    void ShowName(const std::string& name);

protected:
    engine::ButtonWidget* SelfClosingExitButton() const override { return exitButton.Get(); }
};

class UnlockZoneWindowComponent : public GameBuyWindow {};
class BuyPrisonCellWindowComponent : public GameBuyWindow {};
class UnlockAdminWindow : public GameBuyWindow {};
class UnlockCleanerWindow : public GameBuyWindow {};
class UnlockFoodWorkerWindow : public GameBuyWindow {};
class UnlockPantryWorkerWindow : public GameBuyWindow {};

// The cell upgrade window; its owning system wires the exit button.
class UpgradePrisonWindowComponent : public GameWindow {
public:
    engine::Ref<engine::ButtonWidget> exitButton;
    bool showUpgrade = false;  // an upgrade's camera showcase is running
};

class UpgradeSecurityWindowComponent : public GameWindow {
public:
    std::vector<engine::Ref<engine::GameObject>> upgradeIndicators;
    engine::Ref<engine::ButtonWidget> exitButton;
    engine::Ref<engine::ButtonWidget> upgradeButton;
    engine::Ref<engine::GameObject> maxButton;
    engine::Ref<engine::GameObject> noMoneyButton;
    engine::Ref<engine::TextWidget> moneyText;
    engine::Ref<engine::TextWidget> levelText;

protected:
    engine::ButtonWidget* SelfClosingExitButton() const override { return exitButton.Get(); }
};

// The avatar upgrade window. Its track buttons belong to the player
// upgrades, which collect them from the window's descendants.
class UpgradePlayerWindowComponent : public GameWindow {
public:
    engine::Ref<engine::ButtonWidget> exitButton;

protected:
    engine::ButtonWidget* SelfClosingExitButton() const override { return exitButton.Get(); }
};

class StopRaidWindowComponent : public GameWindow {
public:
    engine::Ref<engine::ButtonWidget> exitButton;
    // Says why the first raid's lesson gives the fee; shown only then.
    engine::Ref<engine::TextWidget> lessonNote;

protected:
    engine::ButtonWidget* SelfClosingExitButton() const override { return exitButton.Get(); }
};
