// The paged scroller: page positions and values, indicator kinds, Init
// again, dragging, the settle on a page after a release, the page-turn tick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/services/recording_services.h"
#include "engine/ui/rect_widget.h"
#include "engine/ui/register.h"
#include "engine/ui/widgets.h"
#include "support/system_world.h"
#include "ui/register.h"
#include "ui/scroll_component.h"
#include "ui/signals.h"

namespace {

// Drives the paged scroller through a real widget tree, with a simulated pointer and a virtual
// clock. The fixture builds a canvas, a viewport, a row of three pages, a scrollbar and hidden
// indicator templates, wires them to the scroller and runs one frame to start it. Tests then call
// Init with a page count, since the scroller does nothing before that. The bar value and the row's
// x describe the same position: 0 is the first page, 1 the last, and x falls from 0 to -2200 for
// three pages. Page changes are also collected from a signal.
void RegisterAll(engine::ComponentRegistry& r) {
    engine::RegisterUiComponents(r);
    RegisterUiGameComponents(r);
}

constexpr float kPage = 840.0f;
constexpr float kSpacing = 260.0f;
// 840 + 260 = 1100, the distance from one page's left edge to the next.
constexpr float kStep = kPage + kSpacing;  // posPerOnePanel

// Creates an object that already has its RectWidget, so callers can fetch the rect and change
// anchors or add layout on top.
engine::GameObject* Widget(engine::World& w, const char* name, engine::GameObject* parent, glm::vec2 size,
                           glm::vec2 pos = {0.0f, 0.0f}) {
    engine::GameObject* o = w.CreateObject(name, parent);
    auto* r = o->AddComponent<engine::RectWidget>();
    r->sizeDelta = size;
    r->anchoredPosition = pos;
    return o;
}

struct ScrollTest : ::testing::Test {
    test_support::SystemWorld w{RegisterAll};
    ScrollComponent* scroll = nullptr;
    engine::ScrollbarWidget* bar = nullptr;
    engine::GameObject* dots = nullptr;
    engine::GameObject* row = nullptr;
    std::vector<int> announced;
    // Declared after announced, so it is destroyed before the vector its callback writes to.
    engine::Connection listening;

    void SetUp() override {
        engine::World& world = *w.world;
        world.viewport.SetSize({1080.0f, 1920.0f});  // one canvas unit per pixel
        engine::GameObject* root = Widget(world, "Pages", nullptr, {0.0f, 0.0f});
        auto* canvas = root->AddComponent<engine::Canvas>();
        canvas->referenceResolution = {1080.0f, 1920.0f};
        auto* rootRect = root->GetComponent<engine::RectWidget>();
        rootRect->anchorMin = {0.0f, 0.0f};
        rootRect->anchorMax = {1.0f, 1.0f};
        // The viewport fills the middle of the screen: x 120..960, y 780..1140 (pixels, y down).
        engine::GameObject* viewport = Widget(world, "Viewport", root, {kPage, 360.0f});
        // Three pages and two gaps: 3 * 840 + 2 * 260 = 3040 wide.
        row = Widget(world, "Row", viewport, {3 * kPage + 2 * kSpacing, 360.0f});
        auto* rowRect = row->GetComponent<engine::RectWidget>();
        // Anchored and pivoted at the left edge, so x = 0 shows the first page and a negative x
        // brings in the later ones.
        rowRect->anchorMin = rowRect->anchorMax = rowRect->pivot = {0.0f, 0.5f};
        row->AddComponent<engine::HorizontalLayoutWidget>()->spacing = kSpacing;
        for (const char* name : {"A", "B", "C"}) Widget(world, name, row, {kPage, 360.0f});
        bar = world.CreateObject("Bar", root)->AddComponent<engine::ScrollbarWidget>();
        dots = Widget(world, "Dots", root, {200.0f, 40.0f});
        engine::GameObject* templates = world.CreateObject("Templates", root);
        // The templates stay hidden; the indicators that count are the ones under Dots.
        templates->SetActive(false);
        for (const char* kind : {"start", "middle", "end"}) {
            engine::GameObject* dot = world.CreateObject(kind, templates);
            // The mark must be the first child of its dot, because LitIndicator reads child 0.
            world.CreateObject("Mark", dot)->SetActive(false);
        }
        // The scroller's fields are filled in before the frame below, which is when it starts.
        scroll = row->AddComponent<ScrollComponent>();
        scroll->pagesParent = dots;
        scroll->startPage = world.Find("Templates/start");
        scroll->middlePage = world.Find("Templates/middle");
        scroll->endPage = world.Find("Templates/end");
        scroll->scrollBar = bar;
        scroll->enable = true;
        listening = engine::Signals::Get<RefreshRequirementsSignal>().Listen(
            [this](int32_t page) { announced.push_back(page); });
        w.Frame();  // the scroller starts
    }

    std::vector<std::string> IndicatorNames() const {
        std::vector<std::string> names;
        for (engine::GameObject* c : dots->children()) names.push_back(c->name);
        return names;
    }
    // Returns the index of the one lit dot, -1 when none is lit and -2 when more than one is, so a
    // test that expects an index also proves that the others are off.
    int LitIndicator() const {
        int lit = -1;
        for (size_t i = 0; i < dots->childCount(); ++i)
            if (dots->child(i)->child(0)->activeSelf()) lit = lit == -1 ? static_cast<int>(i) : -2;
        return lit;
    }
};

TEST_F(ScrollTest, IsInertUntilInitThenBuildsPositionsValuesAndIndicators) {
    // A value between pages, which a working glide would pull to 0.5 or 1 within the second that
    // follows.
    bar->SetValue(0.7f);
    w.Run(1.0f);
    EXPECT_FLOAT_EQ(bar->value(), 0.7f);  // nothing glides before Init
    EXPECT_TRUE(announced.empty());

    scroll->Init(3);
    EXPECT_FLOAT_EQ(scroll->posPerOnePanel, kStep);
    EXPECT_EQ(scroll->panelPositionsX, (std::vector<float>{0.0f, -kStep, -2 * kStep}));
    // Page i of n sits at i / (n - 1), so the middle one of three is at 0.5.
    EXPECT_EQ(scroll->panelValues, (std::vector<float>{0.0f, 0.5f, 1.0f}));
    EXPECT_EQ(IndicatorNames(), (std::vector<std::string>{"start", "middle", "end"}));
    EXPECT_EQ(LitIndicator(), 0);
    EXPECT_FLOAT_EQ(bar->value(), 0.0f);
    EXPECT_EQ(announced.back(), 0);
}

TEST_F(ScrollTest, InitAgainReplacesTheIndicators) {
    scroll->Init(3);
    // Copies the pointers before the second Init. They are only compared afterwards, never
    // dereferenced, as the old indicators may be gone.
    const std::vector<engine::GameObject*> first(dots->children().begin(), dots->children().end());
    scroll->Init(2);
    ASSERT_EQ(dots->childCount(), 2u);
    for (engine::GameObject* old : first)
        for (engine::GameObject* now : dots->children()) EXPECT_NE(old, now);
    // Two pages on a row of three panels: the second is a middle one.
    EXPECT_EQ(IndicatorNames(), (std::vector<std::string>{"start", "middle"}));
    // With two pages the divisor is 1, so the values are 0 and 1 although the row still holds
    // three panels.
    EXPECT_EQ(scroll->panelValues, (std::vector<float>{0.0f, 1.0f}));
}

// Drags the pointer from the middle of the viewport by `fraction` of the whole
// travel, in `frames` equal steps of 20 ms, and lets go.
void Drag(test_support::SystemWorld& w, float fraction, int frames, bool release = true) {
    engine::PointerInput& pointer = w.world->pointer;
    pointer.Press({500.0f, 960.0f});
    w.Frame();
    for (int i = 1; i <= frames; ++i) {
        pointer.Move(
            {500.0f - fraction * 2 * kStep * static_cast<float>(i) / static_cast<float>(frames), 960.0f});
        w.Frame();
    }
    if (release) pointer.Release(pointer.Position());
}

TEST_F(ScrollTest, ADragMovesTheRowAndMarksTheNearestPage) {
    scroll->Init(3);
    Drag(w, 0.3f, 30, false);
    EXPECT_NEAR(bar->value(), 0.3f, 1e-4f);
    EXPECT_NEAR(row->GetComponent<engine::RectWidget>()->anchoredPosition.x, -0.3f * 2 * kStep, 0.1f);
    EXPECT_EQ(LitIndicator(), 1);  // x = -660 is nearer page 1 (-1100) than page 0
    EXPECT_EQ(announced.back(), 1);
}

// A release settles at once and is centred within a few tenths of a second:
// a slow drag on the nearest page, a quick flick on the next page its way
// (even when another is nearer), never past the ends.
TEST_F(ScrollTest, AReleaseSettlesQuicklyOnTheNearestOrTheFlickedPage) {
    struct Case {
        const char* what;
        float start;     // bar value before the drag
        float fraction;  // of the whole travel, leftwards (towards later pages)
        int frames;      // of 20 ms the drag takes: few is a flick
        float settled;   // bar value it comes to rest on
    } cases[] = {
        {"slow drag past half a page: the next page", 0.0f, 0.3f, 40, 0.5f},
        {"slow drag short of half a page: back", 0.0f, 0.2f, 40, 0.0f},
        {"quick short flick: the next page", 0.0f, 0.08f, 3, 0.5f},
        {"quick flick back from the middle page", 0.5f, -0.08f, 3, 0.0f},
        {"flick past the last page stays on it", 1.0f, 0.1f, 3, 1.0f},
        {"a long slow drag to near the end: the last page", 0.0f, 0.8f, 60, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scroll->Init(3);
        bar->SetValue(c.start);
        w.Run(0.1f);
        Drag(w, c.fraction, c.frames);
        w.Frame();
        const float released = bar->value();
        w.Run(0.06f);
        if (released != c.settled) {
            EXPECT_NE(bar->value(), released) << "the glide starts without waiting";
        }
        w.Run(0.34f);
        EXPECT_FLOAT_EQ(bar->value(), c.settled) << "centred 0.4 s after letting go";
        w.Run(0.5f);
        EXPECT_FLOAT_EQ(bar->value(), c.settled) << "and stays";
    }
}

TEST_F(ScrollTest, APressStopsTheGlideAndItsReleaseSettlesAgain) {
    scroll->Init(3);
    Drag(w, 0.9f, 60);  // nearest is the last page
    w.Frame();
    engine::PointerInput& pointer = w.world->pointer;
    pointer.Press({100.0f, 100.0f});  // outside the viewport: no drag, but the glide stops
    w.Frame();
    const float held = bar->value();
    EXPECT_LT(held, 1.0f);
    w.Run(0.3f);
    EXPECT_FLOAT_EQ(bar->value(), held);
    pointer.Release(pointer.Position());
    w.Run(0.5f);
    EXPECT_FLOAT_EQ(bar->value(), 1.0f) << "a page is never left off-centre";
}

TEST_F(ScrollTest, APageTurnTicksOnceEachTimeAnotherPageBecomesTheNearest) {
    engine::RecordingSounds sounds;
    w.world->services.sounds = &sounds;
    scroll->Init(3);
    w.Run(0.1f);
    EXPECT_TRUE(sounds.played.empty()) << "opening on the first page is silent";
    Drag(w, 0.8f, 40);  // across page 1 to near page 2
    w.Run(0.5f);
    EXPECT_EQ(sounds.played,
              (std::vector<engine::SoundCue>{engine::SoundCue::pageTurn, engine::SoundCue::pageTurn}));
    w.world->services.sounds = nullptr;
}

TEST_F(ScrollTest, APressOutsideTheViewportDoesNotDragAndATapDoesNotMove) {
    scroll->Init(3);
    engine::PointerInput& pointer = w.world->pointer;
    // The viewport covers x 120 to 960 and y 780 to 1140, so this point misses it on both axes.
    pointer.Press({50.0f, 200.0f});
    w.Frame();
    // Were this a drag, its 650 pixels would put the bar near 0.3.
    pointer.Move({-600.0f, 200.0f});
    w.Frame();
    EXPECT_FLOAT_EQ(bar->value(), 0.0f);
    pointer.Release(pointer.Position());
    pointer.Press({500.0f, 960.0f});
    w.Frame();
    pointer.Move({503.0f, 960.0f});  // a tap's wobble
    w.Frame();
    EXPECT_FLOAT_EQ(bar->value(), 0.0f);
}

}  // namespace
