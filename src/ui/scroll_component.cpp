/*
 * Moves a row of pages sideways, with the scroll bar's 0..1 value as the source of the row's
 * position. Init measures the pages and builds the indicators, and until it has run Update does
 * nothing. Each running frame then applies the drag to the bar, places the row from the bar and
 * finds the nearest page from the row. A release picks a target page, and the bar eases toward its
 * value over the following frames.
 */
#include "ui/scroll_component.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/services/sounds.h"
#include "engine/signals/signal_hub.h"
#include "engine/ui/rect_widget.h"
#include "engine/ui/widgets.h"
#include "ui/signals.h"

namespace {
// A press that moves less than this (pixels) is a tap, not a drag.
constexpr float kDragThreshold = 6.0f;

// The mark is the indicator's first child; an indicator without children is left alone.
void ShowMark(const engine::Ref<engine::GameObject>& indicator, bool shown) {
    if (indicator && indicator->childCount() > 0) indicator->child(0)->SetActive(shown);
}
}  // namespace

void ScrollComponent::Start() {
    refreshReqSignal = &engine::Signals::Get<RefreshRequirementsSignal>();
    pageIndicators.clear();
}

void ScrollComponent::Init(int count) {
    // At least one page keeps the position and value lists non-empty, which back() and the clamp
    // in SettleFrom rely on.
    count = std::max(count, 1);
    panelPositionsX.assign(static_cast<size_t>(count), 0.0f);
    panelValues.assign(static_cast<size_t>(count), 0.0f);

    engine::GameObject& row = gameObject();
    rect = row.GetComponent<engine::RectWidget>();
    windowWidth = 0.0f;
    if (row.childCount() > 0)
        if (auto* first = row.child(0)->GetComponent<engine::RectWidget>())
            windowWidth = first->SizeIn(engine::UiRect{}).x;
    auto* layout = row.GetComponent<engine::HorizontalLayoutWidget>();
    spacing = layout ? layout->spacing : 0.0f;
    posPerOnePanel = spacing + windowWidth;

    for (int i = 0; i < count; ++i) {
        // Later pages need the row further left. With pages 1000 wide and spacing 20, three pages
        // get positions 0, -1020, -2040 and values 0, 0.5, 1.
        panelPositionsX[i] = -static_cast<float>(i) * posPerOnePanel;
        panelValues[i] = count > 1 ? static_cast<float>(i) * (1.0f / static_cast<float>(count - 1)) : 0.0f;
    }

    engine::World& w = world();
    for (auto& indicator : pageIndicators)
        if (indicator) w.DestroyImmediate(indicator.Get());
    pageIndicators.clear();

    engine::GameObject* parent = pagesParent.Get();
    for (int k = 0; k < count; ++k) {
        // The end template is used only when k is the row's last child: three children and a count
        // of 3 give start, middle, end. A single page takes the start template.
        const engine::Ref<engine::GameObject>& source =
            k == 0 ? startPage : (row.childCount() == static_cast<size_t>(k) + 1 ? endPage : middlePage);
        if (!source) continue;
        engine::GameObject* copy = w.Instantiate(*source, parent);
        copy->SetActive(true);
        pageIndicators.push_back(copy);
    }

    if (!pageIndicators.empty()) ShowMark(pageIndicators.front(), true);
    // Reset before PlaceRow, which reads the bar to position the row.
    if (scrollBar) scrollBar->SetValue(0.0f);
    PlaceRow();
    initialised = true;
    SetPageIndicator(0);
}

void ScrollComponent::SetPageIndicator(int index) {
    for (auto& indicator : pageIndicators) ShowMark(indicator, false);
    if (index >= 0 && static_cast<size_t>(index) < pageIndicators.size())
        ShowMark(pageIndicators[static_cast<size_t>(index)], true);
    // SetNearestIndex comes through here on every frame it finds a row, so listeners receive the
    // same index repeatedly, not just when the page changes.
    if (refreshReqSignal) refreshReqSignal->Dispatch(index);
}

void ScrollComponent::SetNearestIndex() {
    if (panelPositionsX.empty() || !rect) return;
    const float x = rect->anchoredPosition.x;
    int best = 0;
    // The strict comparison keeps the lower page on a tie: at -510, midway between 0 and -1020,
    // page 0 stays nearest.
    for (size_t i = 1; i < panelPositionsX.size(); ++i)
        if (std::abs(panelPositionsX[i] - x) < std::abs(panelPositionsX[static_cast<size_t>(best)] - x))
            best = static_cast<int>(i);
    nearestIndex = best;
    SetPageIndicator(nearestIndex);
}

float ScrollComponent::RowXForValue(float value) const {
    if (panelPositionsX.size() < 2) return 0.0f;
    // The last position is the row's full travel, so 0.5 of -2040 gives -1020, the middle of three
    // pages.
    return value * panelPositionsX.back();
}

void ScrollComponent::PlaceRow() {
    if (rect && scrollBar) rect->anchoredPosition.x = RowXForValue(scrollBar->value());
}

// Picks the page to come to rest on and lets Update do the moving. A leftward flick has negative
// speed and goes to the next page. The extra step applies only while the nearest page is still the
// one the drag began on, so a long drag is not turned one page too far.
void ScrollComponent::SettleFrom(float releaseSpeed) {
    int target = nearestIndex;
    // A flick that has not yet carried the row half a page still turns it.
    if (std::abs(releaseSpeed) >= kFlickSpeed && target == dragStartIndex)
        target += releaseSpeed < 0.0f ? 1 : -1;
    target = std::clamp(target, 0, static_cast<int>(panelValues.size()) - 1);
    setNearestRoutine = true;
    toValue = panelValues[static_cast<size_t>(target)];
}

bool ScrollComponent::PointerOverViewport(glm::vec2 pixel) const {
    const engine::GameObject* view = gameObject().parent();
    auto* viewRect = view ? view->GetComponent<engine::RectWidget>() : nullptr;
    const engine::Canvas* canvas = gameObject().GetComponentInParent<engine::Canvas>();
    const glm::vec2 screen = world().viewport.Size();
    if (!viewRect || !canvas || screen.x <= 0.0f) return false;
    const engine::UiRect r = viewRect->ResolveRect(canvas->CanvasSize(screen))
                                 .ToPixelsYDown(canvas->ScaleFactor(screen), screen.y);
    return r.Contains(pixel);
}

// Dragging moves the bar by the pointer's travel over the row's full length.
void ScrollComponent::FollowDrag() {
    const engine::PointerInput& pointer = world().pointer;
    const float dt = world().time.unscaledDeltaTime;
    if (pointer.PressedThisFrame()) {
        // A press that begins outside the viewport never moves the bar, even if the pointer later
        // enters it.
        dragging = PointerOverViewport(pointer.PressPosition());
        dragStartValue = scrollBar ? scrollBar->value() : 0.0f;
        dragStartIndex = nearestIndex;
        lastPointerX = pointer.Position().x;
        pointerSpeed = 0.0f;
    } else if (dt > 0.0f) {
        const float speed = (pointer.Position().x - lastPointerX) / dt;
        // Averages with the previous figure: from rest, a steady 800 pixels per second reads 400,
        // 600, 700.
        pointerSpeed = 0.5f * (pointerSpeed + speed);  // one frame's jitter is no flick
        lastPointerX = pointer.Position().x;
    }
    if (!dragging || !scrollBar) return;
    const engine::Canvas* canvas = gameObject().GetComponentInParent<engine::Canvas>();
    const glm::vec2 screen = world().viewport.Size();
    // Row length in screen pixels: 2040 units at scale 0.5 make 1020 pixels, so dragging 255
    // pixels left adds 0.25 to the bar.
    const float travel = -panelPositionsX.back() * (canvas ? canvas->ScaleFactor(screen) : 1.0f);
    const float dx = pointer.Position().x - pointer.PressPosition().x;
    // Worked out from the value at the press, not from the last frame, so rounding does not build
    // up.
    if (travel > 0.0f && std::abs(dx) >= kDragThreshold) scrollBar->SetValue(dragStartValue - dx / travel);
    if (!pointer.IsHeld()) dragging = false;
    if (std::abs(dx) < kDragThreshold) pointerSpeed = 0.0f;  // a tap flicks nothing
}

void ScrollComponent::Update() {
    if (!enable || !initialised) return;
    const engine::PointerInput& pointer = world().pointer;
    if (panelPositionsX.size() > 1) FollowDrag();
    PlaceRow();
    SetNearestIndex();
    // A negative announcedIndex means no page has been noted yet, so the first one makes no sound.
    if (announcedIndex >= 0 && nearestIndex != announcedIndex)
        world().sounds().Play(engine::SoundCue::pageTurn);
    announcedIndex = nearestIndex;
    // A new press takes the row over from a settle still under way.
    if (pointer.IsHeld() || pointer.PressedThisFrame()) setNearestRoutine = false;
    if (pointer.ReleasedThisFrame()) {
        const bool wasDrag =
            dragging || std::abs(pointer.Position().x - pointer.PressPosition().x) >= kDragThreshold;
        setNearestRoutine = false;
        SettleFrom(wasDrag ? pointerSpeed : 0.0f);
    }
    if (setNearestRoutine && scrollBar) {
        const float value = scrollBar->value();
        const float dt = world().time.unscaledDeltaTime;
        // Eases in, but never slower than a bar in two seconds, so the last pixels do not crawl.
        const float eased = (toValue - value) * (1.0f - std::exp(-dt / kSettleTime));
        const float least = dt * 0.5f;
        float next = value + (std::abs(eased) > least ? eased : (toValue > value ? least : -least));
        // A step that reaches or crosses the target ends there. From 0.498 toward 0.5, a least
        // step of 0.008 would land on 0.506, so the bar is set to 0.5 and settling stops.
        if (value == toValue || (value < toValue) != (next < toValue)) {
            next = toValue;
            setNearestRoutine = false;
        }
        scrollBar->SetValue(next);
        // Placed again because the bar has moved since the row was placed above.
        PlaceRow();
    }
}
