/*
 * Resolves anchored rectangles, converts screen size to canvas size and lines up children in a
 * row. ResolveRect climbs the parent widgets first and applies ComputeRect on the way back down.
 * Layout only writes anchors and positions, so rects must be resolved after it to show the change.
 */
#include "engine/ui/rect_widget.h"

#include <cmath>

#include "engine/core/game_object.h"

namespace engine {

UiRect RectWidget::ComputeRect(const UiRect& parent) const {
    const glm::vec2 parentSize = parent.size();
    const glm::vec2 regionMin = parent.min + parentSize * anchorMin;
    const glm::vec2 regionMax = parent.min + parentSize * anchorMax;
    // Anchors 0 and 1 in a parent 200 wide with a sizeDelta of -20 give 180; with equal anchors
    // the size is sizeDelta itself.
    const glm::vec2 size = (regionMax - regionMin) + sizeDelta;
    const glm::vec2 pivotPos = regionMin + (regionMax - regionMin) * pivot + anchoredPosition;
    UiRect r;
    r.min = pivotPos - size * pivot;
    r.max = r.min + size;
    return r;
}

UiRect RectWidget::ResolveRect(glm::vec2 canvasSize) const {
    UiRect parentRect{{0.0f, 0.0f}, canvasSize};
    if (handle()) {
        // A parent without a RectWidget ends the climb, and the full canvas serves as the parent
        // rect.
        if (GameObject* p = gameObject().parent()) {
            if (auto* parentWidget = p->GetComponent<RectWidget>())
                parentRect = parentWidget->ResolveRect(canvasSize);
        }
    }
    return ComputeRect(parentRect);
}

float Canvas::ScaleFactor(glm::vec2 screenPixels) const {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenPixels.x <= 0.0f ||
        screenPixels.y <= 0.0f)
        return 1.0f;
    // Blending in log space keeps the scale symmetric: a screen twice as wide
    // and half as tall as the reference scales by 1 at match 0.5.
    const float logW = std::log2(screenPixels.x / referenceResolution.x);
    const float logH = std::log2(screenPixels.y / referenceResolution.y);
    const float match = glm::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logW + (logH - logW) * match);
}

glm::vec2 Canvas::CanvasSize(glm::vec2 screenPixels) const {
    if (renderMode == CanvasRenderMode::worldSpace) return glm::vec2(0.0f);
    return screenPixels / ScaleFactor(screenPixels);
}

float HorizontalLayoutWidget::Layout() {
    if (!handle()) return 0.0f;
    float x = paddingLeft;
    bool first = true;
    for (GameObject* child : gameObject().children()) {
        if (!child->activeSelf()) continue;
        auto* rect = child->GetComponent<RectWidget>();
        if (!rect) continue;
        if (!first) x += spacing;
        first = false;
        // Pinned to the left middle of this rect, the child's size is its
        // sizeDelta whatever this rect's size.
        rect->anchorMin = rect->anchorMax = glm::vec2(0.0f, 0.5f);
        const glm::vec2 size = rect->sizeDelta;
        // Cancels the pivot, so the left edge lands on x: at x = 10, a width of 40 and pivot 0.5
        // give 30. The y term centres the child vertically.
        rect->anchoredPosition = {x + size.x * rect->pivot.x, (rect->pivot.y - 0.5f) * size.y};
        x += size.x;
    }
    return x - paddingLeft;
}

}  // namespace engine
