#pragma once
// StopRaidButtonComponent: the police call inside the police window: the
// button that pays the fee, the fee's label and the overlay shown while the
// fee is not affordable.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class ButtonWidget;
class GameObject;
class TextWidget;
}  // namespace engine

class StopRaidButtonComponent : public engine::Component {
public:
    engine::Ref<engine::ButtonWidget> stopRaidButton;
    engine::Ref<engine::TextWidget> costText;
    engine::Ref<engine::GameObject> noMoneyButton;
};
