// The paged scroller: page positions and values, indicator kinds, Init
// again, dragging, and the glide to the nearest page after a release.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/rect_widget.h"
#include "engine/ui/register.h"
#include "engine/ui/widgets.h"
#include "support/system_world.h"
#include "ui/register.h"
#include "ui/scroll_component.h"
#include "ui/signals.h"

namespace {

void RegisterAll(engine::ComponentRegistry& r) {
    engine::RegisterUiComponents(r);
    RegisterUiGameComponents(r);
}

constexpr float kPage = 840.0f;
constexpr float kSpacing = 260.0f;
constexpr float kStep = kPage + kSpacing;  // posPerOnePanel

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
        row = Widget(world, "Row", viewport, {3 * kPage + 2 * kSpacing, 360.0f});
        auto* rowRect = row->GetComponent<engine::RectWidget>();
        rowRect->anchorMin = rowRect->anchorMax = rowRect->pivot = {0.0f, 0.5f};
        row->AddComponent<engine::HorizontalLayoutWidget>()->spacing = kSpacing;
        for (const char* name : {"A", "B", "C"}) Widget(world, name, row, {kPage, 360.0f});
        bar = world.CreateObject("Bar", root)->AddComponent<engine::ScrollbarWidget>();
        dots = Widget(world, "Dots", root, {200.0f, 40.0f});
        engine::GameObject* templates = world.CreateObject("Templates", root);
        templates->SetActive(false);
        for (const char* kind : {"start", "middle", "end"}) {
            engine::GameObject* dot = world.CreateObject(kind, templates);
            world.CreateObject("Mark", dot)->SetActive(false);
        }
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
    int LitIndicator() const {
        int lit = -1;
        for (size_t i = 0; i < dots->childCount(); ++i)
            if (dots->child(i)->child(0)->activeSelf()) lit = lit == -1 ? static_cast<int>(i) : -2;
        return lit;
    }
};

TEST_F(ScrollTest, IsInertUntilInitThenBuildsPositionsValuesAndIndicators) {
    bar->SetValue(0.7f);
    w.Run(1.0f);
    EXPECT_FLOAT_EQ(bar->value(), 0.7f);  // nothing glides before Init
    EXPECT_TRUE(announced.empty());

    scroll->Init(3);
    EXPECT_FLOAT_EQ(scroll->posPerOnePanel, kStep);
    EXPECT_EQ(scroll->panelPositionsX, (std::vector<float>{0.0f, -kStep, -2 * kStep}));
    EXPECT_EQ(scroll->panelValues, (std::vector<float>{0.0f, 0.5f, 1.0f}));
    EXPECT_EQ(IndicatorNames(), (std::vector<std::string>{"start", "middle", "end"}));
    EXPECT_EQ(LitIndicator(), 0);
    EXPECT_FLOAT_EQ(bar->value(), 0.0f);
    EXPECT_EQ(announced.back(), 0);
}

TEST_F(ScrollTest, InitAgainReplacesTheIndicators) {
    scroll->Init(3);
    const std::vector<engine::GameObject*> first(dots->children().begin(), dots->children().end());
    scroll->Init(2);
    ASSERT_EQ(dots->childCount(), 2u);
    for (engine::GameObject* old : first)
        for (engine::GameObject* now : dots->children()) EXPECT_NE(old, now);
    // Two pages on a row of three panels: the second is a middle one.
    EXPECT_EQ(IndicatorNames(), (std::vector<std::string>{"start", "middle"}));
    EXPECT_EQ(scroll->panelValues, (std::vector<float>{0.0f, 1.0f}));
}

TEST_F(ScrollTest, ADragMovesTheRowAndAReleaseGlidesToTheNearerPageAfterHalfASecond) {
    scroll->Init(3);
    engine::PointerInput& pointer = w.world->pointer;
    // Press inside the viewport and drag left by 0.3 of the whole travel.
    pointer.Press({500.0f, 960.0f});
    w.Frame();
    pointer.Move({500.0f - 0.3f * 2 * kStep, 960.0f});
    w.Frame();
    EXPECT_NEAR(bar->value(), 0.3f, 1e-4f);
    EXPECT_NEAR(row->GetComponent<engine::RectWidget>()->anchoredPosition.x, -0.3f * 2 * kStep, 0.1f);
    EXPECT_EQ(LitIndicator(), 1);  // x = -660 is nearer page 1 (-1100) than page 0
    EXPECT_EQ(announced.back(), 1);

    pointer.Release(pointer.Position());
    w.Run(0.48f);
    EXPECT_NEAR(bar->value(), 0.3f, 1e-4f);  // still waiting
    w.Run(0.1f);                             // the wait is over: gliding up at a third of the bar per second
    const float during = bar->value();
    EXPECT_GT(during, 0.3f);
    EXPECT_LT(during, 0.5f);
    w.Run(0.6f);                          // 0.2 of the bar takes 0.6 s
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);  // arrived exactly, then stays
    w.Run(0.5f);
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
    EXPECT_EQ(LitIndicator(), 1);
}

TEST_F(ScrollTest, AGlideTakesAThirdOfTheBarPerSecondAndAPressStopsIt) {
    scroll->Init(3);
    engine::PointerInput& pointer = w.world->pointer;
    pointer.Press({500.0f, 960.0f});
    w.Frame();
    pointer.Move({500.0f - 0.9f * 2 * kStep, 960.0f});  // 0.9: nearest is the last page
    w.Frame();
    pointer.Release(pointer.Position());
    w.Frame();
    w.Run(0.5f);
    const float start = bar->value();
    w.Run(0.12f);
    EXPECT_NEAR(bar->value() - start, 0.12f / 3.0f, 0.02f / 3.0f + 1e-4f);

    pointer.Press({100.0f, 100.0f});  // outside the viewport: no drag, but the glide stops
    w.Frame();
    const float held = bar->value();
    w.Run(0.3f);
    EXPECT_FLOAT_EQ(bar->value(), held);
}

TEST_F(ScrollTest, APressOutsideTheViewportDoesNotDragAndATapDoesNotMove) {
    scroll->Init(3);
    engine::PointerInput& pointer = w.world->pointer;
    pointer.Press({50.0f, 200.0f});
    w.Frame();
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
