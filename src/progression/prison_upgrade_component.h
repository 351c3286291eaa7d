#pragma once
// PrisonUpgradeComponent: one variant button of the cell upgrade window. The
// upgrade system writes the variant it offers (picture, price, bonus, the
// no-money overlay) on every refresh; a tap raises OnUpgradeButtonPressed.
#include "data/player_data.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/signals/signal_hub.h"

namespace engine {
class ButtonWidget;
class GameObject;
class ImageWidget;
class TextWidget;
}  // namespace engine

class PrisonUpgradeComponent : public engine::Component {
public:
    PrisonUpgradeComponent() = default;
    // A copy takes the designer values, not the listeners.
    PrisonUpgradeComponent(const PrisonUpgradeComponent& o);

    PrisonUpgrade upgradeData;  // the variant offered now
    engine::Ref<engine::ButtonWidget> upgradeButton;
    engine::Ref<engine::GameObject> noMoneyButton;  // shown when the variant is too dear
    engine::Ref<engine::GameObject> maxButton;      // read by no system
    engine::Ref<engine::ImageWidget> upgradeImage;
    engine::Ref<engine::TextWidget> costText;
    engine::Ref<engine::TextWidget> modificatorText;

    engine::Signal<PrisonUpgradeComponent*> OnUpgradeButtonPressed;

    void Awake() override { WireButton(); }
    // Connects the button's click once; the upgrade system calls it again in
    // case the button was set after the component woke.
    void WireButton();

private:
    engine::Connection click;
    const engine::ButtonWidget* wired = nullptr;
};
