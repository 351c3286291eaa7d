#pragma once
// Keeps world labels (counts, prices, captions, need bubbles, rings) apart
// on screen: a label that would cover another label or the avatar moves up
// until it is clear; one that cannot get clear in a few steps, or only far
// from its object, is left out for this frame. Nearer labels keep their
// place, farther ones give way.
#include <vector>

#include <glm/glm.hpp>

namespace render {

struct ScreenBox {
    glm::vec2 min{0.0f}, max{0.0f};  // pixels, y down
    bool Overlaps(const ScreenBox& o, float gap) const {
        return min.x < o.max.x + gap && o.min.x < max.x + gap && min.y < o.max.y + gap &&
               o.min.y < max.y + gap;
    }
};

struct LabelBox {
    ScreenBox box;        // where the label would be drawn
    float depth = 0.0f;   // distance from the camera: nearer ones are placed first
    int source = -1;      // the caller's index
    float lift = 0.0f;    // pixels moved up (out)
    bool hidden = false;  // no clear place found (out)
};

class LabelLayout {
public:
    static constexpr int kMaxSteps = 8;
    static constexpr float kGap = 4.0f;
    static constexpr float kMaxLiftHeights = 4.0f;

    // Places `labels` (reordered, nearest first) around fixed `obstacles`.
    // A label that would still stand on a piece of the interface (the HUD,
    // the hint bar, an open window) stays out: world labels go under it.
    void Place(std::vector<LabelBox>& labels, const std::vector<ScreenBox>& obstacles,
               const std::vector<ScreenBox>& interface = {});
    // Boxes of the visible labels after the last Place, as drawn.
    const std::vector<ScreenBox>& placed() const { return taken; }

private:
    std::vector<ScreenBox> taken;
};

}  // namespace render
