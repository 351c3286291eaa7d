#pragma once
// Interface widgets as plain state: text labels, images, buttons and scroll
// bars. src/render draws them and feeds pointer taps back to buttons.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/signals/signal_hub.h"

namespace engine {

class RegistryAccess;

enum class TextAlignment {
    upperLeft,
    upperCenter,
    upperRight,
    middleLeft,
    middleCenter,
    middleRight,
    lowerLeft,
    lowerCenter,
    lowerRight,
};

template <>
struct EnumNames<TextAlignment> {
    static constexpr std::array<std::pair<TextAlignment, std::string_view>, 9> values{{
        {TextAlignment::upperLeft, "upperLeft"},
        {TextAlignment::upperCenter, "upperCenter"},
        {TextAlignment::upperRight, "upperRight"},
        {TextAlignment::middleLeft, "middleLeft"},
        {TextAlignment::middleCenter, "middleCenter"},
        {TextAlignment::middleRight, "middleRight"},
        {TextAlignment::lowerLeft, "lowerLeft"},
        {TextAlignment::lowerCenter, "lowerCenter"},
        {TextAlignment::lowerRight, "lowerRight"},
    }};
};

// A text label inside the object's RectWidget.
class TextWidget : public Component {
public:
    std::string text;
    float fontSize = 36.0f;  // canvas units
    glm::vec4 color{1.0f};
    TextAlignment alignment = TextAlignment::middleCenter;
};

enum class FillMethod { none, radial, horizontal };

template <>
struct EnumNames<FillMethod> {
    static constexpr std::array<std::pair<FillMethod, std::string_view>, 3> values{
        {{FillMethod::none, "none"}, {FillMethod::radial, "radial"}, {FillMethod::horizontal, "horizontal"}}};
};

// A sprite (or a plain colour when `sprite` is empty) filling the object's
// RectWidget; with a fill method only `fillAmount` of it is drawn (radial:
// clockwise from the top; horizontal: from the left).
class ImageWidget : public Component {
public:
    glm::vec4 color{1.0f};
    std::string sprite;
    FillMethod fillMethod = FillMethod::none;

    float fillAmount() const;
    // Clamped to 0..1; NaN reads as 0.
    void SetFillAmount(float amount);

private:
    friend class RegistryAccess;
    float fill = 1.0f;  // the loader may write any number; fillAmount() clamps
};

// A tappable button. Taps from the renderer and programmatic clicks both go
// through Click(), which ignores a button that is not interactable or not
// active and enabled.
class ButtonWidget : public Component {
public:
    ButtonWidget() = default;
    // A copy (template spawn) takes the designer values, not the listeners.
    ButtonWidget(const ButtonWidget& other) : Component(other), interactable(other.interactable) {}

    bool interactable = true;
    Signal<> onClick;
    bool pressed = false;  // pointer held on it; written by the renderer

    // Returns whether the click was delivered.
    bool Click();
};

// A scroll bar: `value` 0..1 is the handle's position, `size` 0..1 its
// share of the track.
class ScrollbarWidget : public Component {
public:
    ScrollbarWidget() = default;
    ScrollbarWidget(const ScrollbarWidget& other)
        : Component(other), size(other.size), fraction(other.fraction) {}

    float size = 0.2f;
    float value() const;
    // Clamped to 0..1 (NaN reads as 0); onValueChanged fires when it changes.
    void SetValue(float v);
    Signal<float> onValueChanged;

private:
    friend class RegistryAccess;
    float fraction = 0.0f;
};

}  // namespace engine
