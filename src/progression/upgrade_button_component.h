#pragma once
// UpgradeButtonComponent: one track button of the avatar upgrade window
// (walking speed or pile capacity). It shows the track's level, the price
// of the next level, its level marks and the max and no-money overlays; a
// tap dispatches UpgradeButtonSignal with the button.
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/ref.h"
#include "engine/signals/signal_hub.h"

namespace engine {
class GameObject;
class TextWidget;
}  // namespace engine
class UpgradeButtonSignal;

// The avatar's upgrade tracks.
enum class EUpgradeType : std::int32_t {
    stack = 0,
    speed = 1,
};

namespace engine {
template <>
struct EnumNames<EUpgradeType> {
    static constexpr std::array<std::pair<EUpgradeType, std::string_view>, 2> values{
        {{EUpgradeType::stack, "stack"}, {EUpgradeType::speed, "speed"}}};
};
}  // namespace engine

class UpgradeButtonComponent : public engine::Component {
public:
    UpgradeButtonComponent() = default;
    // A copy takes the designer values, not the listener.
    UpgradeButtonComponent(const UpgradeButtonComponent& o);

    EUpgradeType upgrade = EUpgradeType::stack;
    engine::Ref<engine::TextWidget> costText;
    engine::Ref<engine::TextWidget> levelText;
    engine::Ref<engine::GameObject> maxButton;      // overlay at the last level
    engine::Ref<engine::GameObject> noMoneyButton;  // overlay while the next level is too dear
    // One per level; the first child of each is the mark lit once that level is reached.
    std::vector<engine::Ref<engine::GameObject>> upgradeIndicators;

    void Awake() override { WireButton(); }
    void Start() override { WireButton(); }
    // Connects the click of the button on this object once.
    void WireButton();

private:
    UpgradeButtonSignal* upgradeSignal = nullptr;
    engine::Connection click;
};
