/*
 * Keeps fill and scroll numbers within 0 to 1 and decides when a click or a scroll change reaches
 * the listeners.
 */
#include "engine/ui/widgets.h"

#include <cmath>

namespace engine {

namespace {
// NaN compares false with both bounds, so a clamp alone cannot be relied on to catch it.
float Clamp01(float v) {
    return std::isnan(v) ? 0.0f : glm::clamp(v, 0.0f, 1.0f);
}
}  // namespace

float ImageWidget::fillAmount() const {
    return Clamp01(fill);
}

void ImageWidget::SetFillAmount(float amount) {
    fill = Clamp01(amount);
}

bool ButtonWidget::Click() {
    if (!interactable) return false;
    if (handle() ? !isActiveAndEnabled() : !enabled) return false;
    onClick.Dispatch();
    return true;
}

float ScrollbarWidget::value() const {
    return Clamp01(fraction);
}

void ScrollbarWidget::SetValue(float v) {
    const float clamped = Clamp01(v);
    // With 1.5 loaded, SetValue(1) equals value() but not `fraction`, so it goes on to store 1 and
    // dispatch.
    if (clamped == value() && clamped == fraction) return;
    fraction = clamped;
    onValueChanged.Dispatch(clamped);
}

}  // namespace engine
