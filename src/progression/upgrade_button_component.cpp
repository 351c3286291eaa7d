/*
 * Turns a tap on the object's button into an UpgradeButtonSignal that carries this component.
 */
#include "progression/upgrade_button_component.h"

#include "engine/core/game_object.h"
#include "engine/ui/widgets.h"
#include "progression/signals.h"

// upgradeSignal stays null in the copy; a copied pointer would make WireButton return early and
// leave the copy's button without a listener.
UpgradeButtonComponent::UpgradeButtonComponent(const UpgradeButtonComponent& o)
    : engine::Component(o),
      upgrade(o.upgrade),
      costText(o.costText),
      levelText(o.levelText),
      maxButton(o.maxButton),
      noMoneyButton(o.noMoneyButton),
      upgradeIndicators(o.upgradeIndicators) {}

void UpgradeButtonComponent::WireButton() {
    if (upgradeSignal) return;
    engine::ButtonWidget* b = gameObject().GetComponent<engine::ButtonWidget>();
    if (!b) return;
    upgradeSignal = &engine::Signals::Get<UpgradeButtonSignal>();
    click = b->onClick.Listen([this] { upgradeSignal->Dispatch(this); });
}
