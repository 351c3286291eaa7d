/*
 * Wires a variant button's click to the component's own signal, which passes the component along
 * so that a listener knows which variant was tapped.
 */
#include "progression/prison_upgrade_component.h"

#include "engine/ui/widgets.h"

// The wired pointer stays null in the copy, so the copy's own WireButton still connects and its
// click reports the copy.
PrisonUpgradeComponent::PrisonUpgradeComponent(const PrisonUpgradeComponent& o)
    : engine::Component(o),
      upgradeData(o.upgradeData),
      upgradeButton(o.upgradeButton),
      noMoneyButton(o.noMoneyButton),
      maxButton(o.maxButton),
      upgradeImage(o.upgradeImage),
      costText(o.costText),
      modificatorText(o.modificatorText) {}

void PrisonUpgradeComponent::WireButton() {
    engine::ButtonWidget* b = upgradeButton.Get();
    // Stops a repeated call from listening twice to the same button.
    if (!b || b == wired) return;
    wired = b;
    click = b->onClick.Listen([this] { OnUpgradeButtonPressed.Dispatch(this); });
}
