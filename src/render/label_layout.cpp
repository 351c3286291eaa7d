/*
 * Places labels one at a time, smaller depth first, lifting each straight up until it clears the
 * obstacles and the labels already placed. One that needs too much lift, or ends on an interface
 * box, is hidden. The result is in `lift` and `hidden`; `box` stays as given, but the vector is
 * reordered.
 */
#include "render/label_layout.h"

#include <algorithm>

namespace render {

void LabelLayout::Place(std::vector<LabelBox>& labels, const std::vector<ScreenBox>& obstacles,
                        const std::vector<ScreenBox>& interface) {
    std::sort(labels.begin(), labels.end(), [](const LabelBox& a, const LabelBox& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.source < b.source;
    });
    taken.assign(obstacles.begin(), obstacles.end());
    const size_t fixedCount = taken.size();
    for (LabelBox& l : labels) {
        l.lift = 0.0f;
        // Stays true unless the loop finds a free place within its step and lift limits.
        l.hidden = true;
        ScreenBox b = l.box;
        // Lifted farther than a few of its own heights it would no longer read as its object's label.
        const float maxLift = kMaxLiftHeights * (b.max.y - b.min.y);
        for (int step = 0; step <= kMaxSteps && l.lift <= maxLift; ++step) {
            const ScreenBox* hit = nullptr;
            for (const ScreenBox& t : taken) {
                if (b.Overlaps(t, kGap)) {
                    hit = &t;
                    break;
                }
            }
            if (!hit) {
                l.hidden = false;
                break;
            }
            // Just above what it hit.
            const float up = b.max.y - hit->min.y + kGap + 0.5f;
            // A label at y 100..120 that hits a box starting at 110 rises by 10.5 + kGap, its
            // bottom to 109.5 - kGap.
            b.min.y -= up;
            b.max.y -= up;
            l.lift += up;
        }
        if (!l.hidden) {
            for (const ScreenBox& i : interface) {
                if (b.Overlaps(i, 0.0f)) {
                    l.hidden = true;
                    break;
                }
            }
        }
        if (l.hidden) {
            l.lift = 0.0f;
        } else {
            taken.push_back(b);
        }
    }
    // Drops the obstacles, leaving the shown labels' lifted boxes.
    taken.erase(taken.begin(), taken.begin() + static_cast<std::ptrdiff_t>(fixedCount));
}

}  // namespace render
