#pragma once
// Interface rectangles, canvases and the horizontal layout.
//
// Interface space: canvas units, origin at the bottom-left corner of the
// parent, x right, y up (anchor (0, 0) is bottom-left, (1, 1) top-right).
// For a screen-space canvas one unit is 1 / ScaleFactor() pixels; the
// renderer turns a rect into y-down pixels with UiRect::ToPixelsYDown.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"

namespace engine {

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    // The same rectangle in pixels with y down, given the canvas scale and
    // the screen height in pixels.
    UiRect ToPixelsYDown(float scale, float screenHeight) const {
        return {{min.x * scale, screenHeight - max.y * scale}, {max.x * scale, screenHeight - min.y * scale}};
    }
};

// A widget's rectangle relative to its parent's, anchored like this:
// the anchors mark a region of the parent (a point when they are equal);
// `sizeDelta` is how much larger than that region the rect is; the rect's
// `pivot` (0..1 inside the rect) sits at `anchoredPosition` from the
// anchor region's point at the same pivot.
class RectWidget : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    UiRect ComputeRect(const UiRect& parent) const;
    // Resolves the chain of parent rects up to the canvas. `canvasSize` is
    // the canvas area in canvas units (see Canvas::CanvasSize); a root under a
    // world-space canvas resolves against a zero rect at its origin.
    UiRect ResolveRect(glm::vec2 canvasSize) const;
    // Width and height of the rect in its parent.
    glm::vec2 SizeIn(const UiRect& parent) const { return ComputeRect(parent).size(); }
};

enum class CanvasRenderMode { screenSpace, worldSpace };

template <>
struct EnumNames<CanvasRenderMode> {
    static constexpr std::array<std::pair<CanvasRenderMode, std::string_view>, 2> values{
        {{CanvasRenderMode::screenSpace, "screenSpace"}, {CanvasRenderMode::worldSpace, "worldSpace"}}};
};

// Root of a tree of widgets. Screen-space canvases form the HUD and windows,
// drawn in ascending sortingOrder; world-space canvases follow their object.
class Canvas : public Component {
public:
    Canvas() : Component(DrawKind::canvas) {}
    CanvasRenderMode renderMode = CanvasRenderMode::screenSpace;
    int sortingOrder = 0;
    // Layout size the content was made for; zero keeps one unit per pixel.
    glm::vec2 referenceResolution{0.0f};
    // 0 scales with the width, 1 with the height, between blends the two.
    float matchWidthOrHeight = 0.0f;
    // World units per canvas unit of a world-space canvas.
    float worldScale = 0.01f;
    // A world-space canvas that asks for the player (a broken piece's wrench,
    // a hungry prisoner's bowl): while it is off the screen, a pointer at the
    // screen's edge shows which way it is.
    bool pointWhenOffscreen = false;

    // Pixels per canvas unit on a screen of the given size.
    float ScaleFactor(glm::vec2 screenPixels) const;
    // The canvas area in canvas units (screen space); zero for world space.
    glm::vec2 CanvasSize(glm::vec2 screenPixels) const;
};

// Places the active child RectWidgets from left to right, `spacing` apart,
// starting `paddingLeft` from the left edge, each centred vertically. Runs
// every late update and whenever Layout() is called.
class HorizontalLayoutWidget : public Component {
public:
    float spacing = 0.0f;
    float paddingLeft = 0.0f;

    // Returns the total width used by the children.
    float Layout();
    void LateUpdate() override { Layout(); }
};

}  // namespace engine
