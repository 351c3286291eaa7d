#pragma once
// A horizontal paged scroller: a row of equally wide panels (this object's
// children, placed by its horizontal layout) that the player drags sideways,
// with one indicator dot per page. On release it settles at once: a quick
// flick turns to the next page in the flick's direction, a slow drag to the
// nearest page, easing in within a few tenths of a second (a page left
// off-centre reads as stuck). Every frame it marks the nearest page and
// announces its index with RefreshRequirementsSignal, and a page that becomes
// the nearest one ticks (the page-turn sound). Inert until Init is called.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
class RectWidget;
class ScrollbarWidget;
}  // namespace engine
class RefreshRequirementsSignal;

class ScrollComponent : public engine::Component {
public:
    // Designer values.
    engine::Ref<engine::GameObject> pagesParent;
    engine::Ref<engine::GameObject> startPage;
    engine::Ref<engine::GameObject> middlePage;
    engine::Ref<engine::GameObject> endPage;
    bool enable = false;
    engine::Ref<engine::ScrollbarWidget> scrollBar;

    // Worked out by Init.
    std::vector<float> panelPositionsX;
    std::vector<float> panelValues;
    std::vector<engine::Ref<engine::GameObject>> pageIndicators;
    engine::Ref<engine::RectWidget> rect;
    float posPerOnePanel = 0.0f;
    float windowWidth = 0.0f;
    float spacing = 0.0f;
    int nearestIndex = 0;
    bool setNearestRoutine = true;
    float toValue = 0.0f;

    void Start() override;
    void Update() override;

    void Init(int count);
    void SetPageIndicator(int index);
    void SetNearestIndex();
    // The row's local x for a scroll bar value, and back.
    float RowXForValue(float value) const;

    // Pixels a second, along the row, above which a release is a flick.
    static constexpr float kFlickSpeed = 500.0f;
    // Seconds for the glide to close about 63 % of its way.
    static constexpr float kSettleTime = 0.06f;

private:
    void SettleFrom(float releaseSpeed);
    void FollowDrag();
    void PlaceRow();
    bool PointerOverViewport(glm::vec2 pixel) const;

    RefreshRequirementsSignal* refreshReqSignal = nullptr;
    bool initialised = false;
    bool dragging = false;
    float dragStartValue = 0.0f;
    int dragStartIndex = 0;
    float lastPointerX = 0.0f;
    float pointerSpeed = 0.0f;  // pixels a second along the row, smoothed over the last frames
    int announcedIndex = -1;
};
