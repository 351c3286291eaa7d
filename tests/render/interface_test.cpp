// The interface side without a GL context: text layout, widget drawing and
// hit testing, desktop input mapping, the pause panel's switches.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/world.h"
#include "engine/scene/scene_parts.h"
#include "engine/services/recording_services.h"
#include "engine/time/clock.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_widget.h"
#include "engine/ui/widgets.h"
#include "render/font.h"
#include "render/frame_timer.h"
#include "render/input.h"
#include "render/pause_panel.h"
#include "render/scene_collector.h"
#include "render/ui_batch.h"
#include "render/ui_painter.h"

namespace {

// Runs the interface code on made-up worlds, events and preferences, with one font atlas loaded on
// first use and shared by the tests that need it. PainterTest builds a canvas with buttons; its
// Draw collects the world and paints it into a batch, after which the painter can say which button
// lies under a pixel. The input test sends SDL events through that same painter, then applies the
// result to a joystick. Widgets that change need another Draw before the next hit test. The pause
// panel and frame timer tests use objects of their own.
const render::FontAtlas& Font() {
    static render::FontAtlas font;
    static bool loaded = [] {
        std::string error;
        bool ok = font.LoadDefault(error);
        // ASSERT cannot be used here, since it returns without a value and this lambda returns a
        // bool.
        if (!ok) ADD_FAILURE() << error;
        return ok;
    }();
    (void)loaded;
    return font;
}

TEST(Font, MeasuresLinesAndScalesWithSize) {
    const auto& f = Font();
    glm::vec2 one = f.Measure(render::FontFace::bold, "1250", 40.0f);
    glm::vec2 two = f.Measure(render::FontFace::bold, "1250", 80.0f);
    EXPECT_GT(one.x, 40.0f);
    EXPECT_NEAR(two.x, one.x * 2.0f, 0.01f);
    // y counts lines and not pixels: it is 1 for this text at any size, and 2 once there is a
    // newline.
    EXPECT_EQ(one.y, 1.0f);
    glm::vec2 lines = f.Measure(render::FontFace::regular, "LVL 3\nMAX", 30.0f);
    EXPECT_EQ(lines.y, 2.0f);
    // The widest line sets the width, so "LVL 3" alone measures the same as both lines together.
    EXPECT_NEAR(lines.x, f.Measure(render::FontFace::regular, "LVL 3", 30.0f).x, 1e-3f);
    EXPECT_GT(f.Measure(render::FontFace::bold, "MAX", 30).x,
              f.Measure(render::FontFace::regular, "MAX", 30).x);
}

TEST(Font, DecodesUtf8AndFallsBackForMissingGlyphs) {
    struct Case {
        std::string text;
        std::vector<uint32_t> codepoints;
    };
    // For é the bytes C3 A9 give 3 << 6 = 0xC0 plus 0x29, which is 0xE9. The last literal is split
    // in two because a hex escape would otherwise swallow the "a" as another digit.
    const Case cases[] = {
        {"A$", {'A', '$'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x96\xBC", {0x25BC}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xC3", {0xFFFD}},  // cut short
        {"\xFF"
         "a",
         {0xFFFD, 'a'}},
    };
    for (const auto& c : cases) {
        std::vector<uint32_t> got;
        // NextCodepoint moves i itself, so the loop ends only if it advances on broken bytes too.
        // After 0xFF it must step by one byte, or the "a" would be lost.
        for (size_t i = 0; i < c.text.size();) got.push_back(render::NextCodepoint(c.text, i));
        EXPECT_EQ(got, c.codepoints) << c.text;
    }
    const auto& f = Font();
    EXPECT_TRUE(f.Find(render::FontFace::bold, 0x25BC).visible) << "the arrow icon glyph is baked";
    // A code point without a glyph borrows the "?" of the same face, seen here by its equal
    // advance.
    EXPECT_EQ(f.Find(render::FontFace::bold, 0x1F600).advance, f.Find(render::FontFace::bold, '?').advance);
}

class PainterTest : public ::testing::Test {
protected:
    // Members are built in this order: the world needs the clock and the painter needs the batch,
    // so each pair must keep its order.
    engine::VirtualClock clock;
    engine::World world{clock, engine::AddSceneParts};
    render::UiBatch batch;
    render::UiPainter painter{batch};
    render::SceneCollector collector;
    render::DrawList list;
    engine::GameObject* canvasObject = nullptr;
    const glm::vec2 screen{540, 960};

    void SetUp() override {
        batch.UseFont(Font());
        canvasObject = world.CreateObject("HUD");
        auto* canvas = canvasObject->AddComponent<engine::Canvas>();
        // Twice the screen in both directions, so one canvas unit is half a pixel and no side is
        // stretched.
        canvas->referenceResolution = {1080, 1920};
    }
    // A button of `size` canvas units centred at `pos` from the canvas centre.
    engine::ButtonWidget* Button(const char* name, glm::vec2 pos, glm::vec2 size,
                                 engine::GameObject* parent = nullptr) {
        engine::GameObject* o = world.CreateObject(name, parent ? parent : canvasObject);
        auto* r = o->AddComponent<engine::RectWidget>();
        // Canvas y points up while pixel y points down: a button at (0, 300) is centred on pixel
        // (270, 480 - 150).
        r->anchoredPosition = pos;
        r->sizeDelta = size;
        o->AddComponent<engine::ImageWidget>()->sprite = "button";
        return o->AddComponent<engine::ButtonWidget>();
    }
    void Draw() {
        // No camera is involved, so an identity matrix will do. Collect has to run first, because
        // the painter draws what found() holds.
        collector.Collect(world, glm::mat4(1.0f), 0.0f, list);
        painter.Draw(collector.found(), nullptr, screen);
    }
};

TEST_F(PainterTest, TapsGoToTheTopmostInteractableButton) {
    // Canvas 1080x1920 on 540x960: half a pixel per unit. Centre (540, 960) is pixel (270, 480).
    engine::ButtonWidget* below = Button("Below", {0, 0}, {400, 200});
    engine::ButtonWidget* above = Button("Above", {100, 0}, {200, 200});
    // Covers pixels 170 to 270 across and is made last, so at x = 230 it would win over Below if
    // it were active.
    engine::ButtonWidget* hidden = Button("Hidden", {-100, 0}, {200, 200});
    hidden->gameObject().SetActive(false);
    Draw();
    EXPECT_EQ(painter.ButtonAt({320, 480}), above);
    EXPECT_EQ(painter.ButtonAt({230, 480}), below) << "an inactive button takes no taps";
    EXPECT_EQ(painter.ButtonAt({270, 300}), nullptr);
    // A button that is not interactable lets the tap through: x = 320 is the middle of Above but
    // also within Below, which spans 170 to 370.
    above->interactable = false;
    Draw();
    EXPECT_EQ(painter.ButtonAt({320, 480}), below);
    EXPECT_GT(batch.quadCount(), 0u);
}

TEST_F(PainterTest, TransformScaleAndHigherSortingOrderPlaceButtons) {
    engine::ButtonWidget* b = Button("Pulse", {0, 0}, {100, 100});
    b->gameObject().transform.SetLocalScale({3, 3, 1});  // 300 units wide about its centre: 150 pixels
    engine::GameObject* top = world.CreateObject("Popup");
    top->AddComponent<engine::Canvas>()->sortingOrder = 5;
    top->GetComponent<engine::Canvas>()->referenceResolution = {1080, 1920};
    engine::ButtonWidget* popup = Button("Ok", {0, 300}, {100, 100}, top);
    // Put the popup's canvas first in scene order: the sorting order still puts it on top.
    world.CreateObject("Later")->AddComponent<engine::Canvas>();
    Draw();
    // The scaled button reaches from 270 - 75 to 270 + 75, so 70 is inside and 80 is outside.
    // Unscaled it would end at 270 + 25 and miss both.
    EXPECT_EQ(painter.ButtonAt({270 + 70, 480}), b);
    EXPECT_EQ(painter.ButtonAt({270 + 80, 480}), nullptr);
    // Same place and size as the popup's button and made after it, but on the HUD canvas, whose
    // sorting order was left at its default.
    engine::ButtonWidget* overlap = Button("UnderPopup", {0, 300}, {100, 100});
    Draw();
    EXPECT_EQ(painter.ButtonAt({270, 480 - 150}), popup);
    (void)overlap;
}

// Synthetic SDL events, as the window would deliver them.
SDL_Event MouseButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    // An ordinary mouse. SDL marks mouse events it makes from touches with SDL_TOUCH_MOUSEID
    // instead.
    e.button.which = 0;
    e.button.x = x;
    e.button.y = y;
    return e;
}
// The motion event is given no button state, so a drag is known only from the press that came
// before it.
SDL_Event MouseMove(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = 0;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

TEST_F(PainterTest, DragOnTheLowerScreenSteersAndTapsClickButtons) {
    engine::ButtonWidget* b = Button("Buy", {0, 0}, {200, 200});
    int clicks = 0;
    auto connection = b->onClick.Listen([&] { ++clicks; });
    auto* stick = world.CreateObject("Stick")->AddComponent<engine::Joystick>();
    stick->handleRange = 80;
    Draw();
    render::GameInput input;

    // Press and drag 40 points right, 80 up on the lower screen.
    input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 270, 800), screen, 1.0f, painter);
    input.Handle(MouseMove(310, 720), screen, 1.0f, painter);
    // Handle never gets the stick; what the events led to reaches it only through Apply.
    input.Apply(stick);
    EXPECT_TRUE(stick->BackgroundVisible());
    EXPECT_EQ(stick->basePosition, glm::vec2(270, 800));
    // The drag of (40, 80) over a range of 80 gives (0.5, 1), of length sqrt(1.25), about 1.118.
    // That is beyond 1, so it is scaled back to about (0.447, 0.894). Moving up the screen lowers
    // y but gives a positive Vertical.
    EXPECT_NEAR(stick->Horizontal(), 0.5f / std::sqrt(1.25f), 1e-4f);
    EXPECT_NEAR(stick->Vertical(), 1.0f / std::sqrt(1.25f), 1e-4f);
    input.Handle(MouseButton(SDL_MOUSEBUTTONUP, 310, 720), screen, 1.0f, painter);
    input.Apply(stick);
    EXPECT_FALSE(stick->BackgroundVisible());
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));

    // The top strip never starts the stick.
    input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 270, 100), screen, 1.0f, painter);
    input.Apply(stick);
    EXPECT_FALSE(stick->pressed);
    input.Handle(MouseButton(SDL_MOUSEBUTTONUP, 270, 100), screen, 1.0f, painter);

    // A press on the button clicks it on release over it, and does not steer.
    input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 270, 480), screen, 1.0f, painter);
    EXPECT_TRUE(b->pressed);
    input.Apply(stick);
    EXPECT_FALSE(stick->pressed);
    // Five points away from the press, but still on the button, which covers 220 to 320 by 430 to
    // 530. A small slip of the finger must not lose the click.
    input.Handle(MouseButton(SDL_MOUSEBUTTONUP, 275, 485), screen, 1.0f, painter);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b->pressed);
    // Released somewhere else: no click.
    input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 270, 480), screen, 1.0f, painter);
    input.Handle(MouseButton(SDL_MOUSEBUTTONUP, 270, 900), screen, 1.0f, painter);
    EXPECT_EQ(clicks, 1);
    // On a high-DPI screen points map to pixels before the hit test.
    input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 135, 240), screen / 2.0f, 2.0f, painter);
    // Points times the scale of 2 give (270, 480), the button's centre. The screen size is passed
    // in points as well, hence the halved value.
    input.Handle(MouseButton(SDL_MOUSEBUTTONUP, 135, 240), screen / 2.0f, 2.0f, painter);
    EXPECT_EQ(clicks, 2);
}

TEST(PausePanel, SwitchesStoreOneOrZeroAndAnythingElseReadsOff) {
    engine::MemoryPreferences prefs;
    render::PausePanel panel;
    const glm::vec2 screen(540, 960);
    // Sound switch at the layout's place: centre + (110, -110).
    const glm::vec2 sound = screen * 0.5f + glm::vec2(110, -110);
    // Offsets are in pixels with y down, so the sound switch is at (380, 370) and the haptic one
    // at (380, 450).
    const glm::vec2 haptic = screen * 0.5f + glm::vec2(110, -30);
    EXPECT_FALSE(panel.Tap(sound, screen, prefs)) << "a closed panel takes no taps";
    panel.Toggle();
    EXPECT_TRUE(render::PausePanel::SwitchOn(prefs, render::PausePanel::kSoundKey)) << "absent reads as on";
    EXPECT_TRUE(panel.Tap(sound, screen, prefs));
    // The literal key pins the name the setting is stored under, and the default of -1 tells a
    // missing value from a stored 0.
    EXPECT_EQ(prefs.GetInt("game.sound.state", -1), 0);
    EXPECT_TRUE(panel.Tap(sound, screen, prefs));
    EXPECT_EQ(prefs.GetInt("game.sound.state", -1), 1);
    // Only 1 reads as on. The tap below therefore turns 2 into 1, where a plain test for non-zero
    // would have given 0.
    prefs.SetInt("game.haptic.state", 2);
    EXPECT_FALSE(render::PausePanel::SwitchOn(prefs, render::PausePanel::kHapticKey));
    panel.Tap(haptic, screen, prefs);
    EXPECT_EQ(prefs.GetInt("game.haptic.state", -1), 1);
    panel.Tap(screen * 0.5f + glm::vec2(0, 155), screen, prefs);
    EXPECT_TRUE(panel.quitRequested);
    panel.Tap(screen * 0.5f + glm::vec2(0, 70), screen, prefs);
    EXPECT_FALSE(panel.open);
}

TEST(FrameTimer, QuantilesOverTheRing) {
    render::FrameTimer timer(100);
    // With no samples yet the quantile is 0 rather than an error.
    EXPECT_EQ(timer.Quantile(0.5), 0.0);
    for (int i = 1; i <= 100; ++i) timer.Add(i);
    // A quantile is one of the samples and not a value between two: the 50th of 1 to 100 is 50,
    // where interpolation would give 50.5.
    EXPECT_EQ(timer.Quantile(0.5), 50.0);
    EXPECT_EQ(timer.Quantile(0.99), 99.0);
    // A hundred more samples overwrite every slot, so none of the values 1 to 100 is left and the
    // size stays at 100.
    for (int i = 0; i < 100; ++i) timer.Add(1000.0);  // the ring forgets the oldest
    EXPECT_EQ(timer.Quantile(0.5), 1000.0);
    EXPECT_EQ(timer.size(), 100u);
}

}  // namespace
