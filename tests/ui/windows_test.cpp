// Popup windows: the slide in with its bounce, the slide out, interruptions,
// the exit wiring and GameWindowsSystem.HideAllWindows.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/services/recording_services.h"
#include "engine/tween/tween.h"
#include "engine/ui/register.h"
#include "support/system_world.h"
#include "ui/game_windows_system.h"
#include "ui/window_world.h"
#include "ui/windows_register.h"

using window_test::Window;

namespace {

// The widget components are registered together with the windows because MakeWindow puts both
// kinds on the objects it builds.
void RegisterComponents(engine::ComponentRegistry& registry) {
    engine::RegisterUiComponents(registry);
    RegisterWindowComponents(registry);
}

struct WindowWorld : test_support::SystemWorld {
    WindowWorld() : SystemWorld(RegisterComponents) { CreateSystemsObject(); }
    template <class W>
    Window MakeWindow(const std::string& name) {
        return window_test::MakeWindow<W>(*world, name);
    }
};

// Members are built from top to bottom: zoneWindow needs w, and window is looked up on the object
// inside zoneWindow. Changing their order would run an initialiser on something not yet built.
struct WindowsTest : ::testing::Test {
    engine::RecordingSounds sounds;  // outlives the world that plays into it
    WindowWorld w;
    Window zoneWindow = w.MakeWindow<UnlockZoneWindowComponent>("ZoneWindow");
    UnlockZoneWindowComponent* window = zoneWindow.object->GetComponent<UnlockZoneWindowComponent>();

    // The position has to be set before the first frame. When the window starts it remembers the
    // rectangle's place as showPosition, here (0, 100), and then moves the rectangle to
    // hidePosition, (0, -2000).
    void SetUp() override {
        zoneWindow.rect->anchoredPosition = {0.0f, 100.0f};  // laid out in its shown place
        w.world->services.sounds = &sounds;
        w.Frame();  // the window starts
    }
    // Tweens are looked up by the rectangle's handle, so this covers the slide and the bounce of
    // the zone window and ignores those of other windows.
    bool Sliding() const { return engine::Tweens(*w.world).HasTweens(zoneWindow.rect->handle()); }
    glm::vec2 WindowPosition() const { return zoneWindow.rect->anchoredPosition; }
};

TEST_F(WindowsTest, StartsHiddenAtItsHidePositionAndRemembersItsLayout) {
    EXPECT_FALSE(window->show);
    EXPECT_EQ(window->showPosition, glm::vec3(0.0f, 100.0f, 0.0f));
    EXPECT_EQ(WindowPosition(), glm::vec2(0.0f, -2000.0f));
    // MakeWindow leaves this field alone, so the window itself has found the RectWidget on its
    // object.
    EXPECT_EQ(window->rect.Get(), zoneWindow.rect);
}

TEST_F(WindowsTest, SlidesInThenBouncesAndComesToRestAtItsShowPosition) {
    window->ShowWindow();
    EXPECT_TRUE(window->show);
    w.Run(0.3f);
    EXPECT_NEAR(WindowPosition().y, 100.0f, 1.0f);
    // The peak search starts from the height reached after 0.3 s and rises with each frame. The
    // bounce has to carry the window more than 20 units past its resting height of 100.
    float highest = WindowPosition().y;
    for (int i = 0; i < 20; ++i) {  // the bounce
        w.Frame();
        highest = std::max(highest, WindowPosition().y);
    }
    EXPECT_GT(highest, 120.0f);
    EXPECT_FALSE(Sliding());
    EXPECT_NEAR(WindowPosition().y, 100.0f, 1e-3f);
}

TEST_F(WindowsTest, ShowingAShownWindowOrHidingAHiddenOneStartsNothing) {
    window->HideWindow();
    EXPECT_FALSE(Sliding());
    EXPECT_TRUE(sounds.played.empty()) << "no sound for a window that does not move";
    EXPECT_EQ(WindowPosition(), glm::vec2(0.0f, -2000.0f));

    window->ShowWindow();
    // The opening must be finished here, or the check after the second ShowWindow could see tweens
    // left from the first.
    w.Run(0.8f);  // slide and bounce over
    ASSERT_FALSE(Sliding());
    window->ShowWindow();
    EXPECT_FALSE(Sliding());
    w.Run(0.2f);
    EXPECT_NEAR(WindowPosition().y, 100.0f, 1e-3f);
    window->HideWindow();
    // Four calls were made (hide, show, show, hide), but two of them changed nothing, so two cues
    // are expected.
    EXPECT_EQ(sounds.played,
              (std::vector<engine::SoundCue>{engine::SoundCue::windowOpen, engine::SoundCue::windowClose}));
}

TEST_F(WindowsTest, HidingInterruptsTheSlideAndTheBounceAndSlidesOutFromWhereItIs) {
    // The second round needs no reset, because the first one ends with the window back at its hide
    // position.
    for (float showFor : {0.1f, 0.4f}) {  // during the slide, during the bounce
        window->ShowWindow();
        w.Run(showFor);
        const glm::vec2 from = WindowPosition();
        window->HideWindow();
        EXPECT_FALSE(window->show);
        w.Frame();
        // Moving down from where it was, not from the show position.
        EXPECT_LT(WindowPosition().y, from.y);
        // One frame after the hide the window is still above -2000: it slides there and does not
        // jump.
        EXPECT_GT(WindowPosition().y, -2000.0f);
        w.Run(0.3f);
        EXPECT_FALSE(Sliding()) << "no bounce after a hide, show " << showFor;
        EXPECT_EQ(WindowPosition(), glm::vec2(0.0f, -2000.0f));
    }
}

TEST_F(WindowsTest, ExitButtonClosesTheWindowButNotTheCellUpgradeWindow) {
    window->ShowWindow();
    zoneWindow.exit->Click();
    EXPECT_FALSE(window->show);

    Window upgrade = w.MakeWindow<UpgradePrisonWindowComponent>("UpgradeWindow");
    auto* up = upgrade.object->GetComponent<UpgradePrisonWindowComponent>();
    // This window was created after the frame in SetUp, so it needs a frame of its own to start
    // before it is shown.
    w.Frame();
    up->ShowWindow();
    upgrade.exit->Click();
    EXPECT_TRUE(up->show) << "its owning system wires the exit button";
}

TEST_F(WindowsTest, PriceAndNoMoneyOverlay) {
    // The overlay appears when the money is less than the price; having exactly 300 for a price of
    // 300 is enough. The text keeps a fraction, as in 12.5, and shortens thousands, so 150000
    // becomes 150K.
    struct Case {
        float price, money;
        const char* text;
        bool overlay;
    } cases[] = {{200, 300, "200", false},
                 {300, 300, "300", false},
                 {12.5f, 3, "12.5", true},
                 {150000, 0, "150K", true}};
    for (const Case& c : cases) {
        window->ShowPrice(c.price, c.money);
        EXPECT_EQ(zoneWindow.price->text, c.text);
        EXPECT_EQ(zoneWindow.noMoney->activeSelf(), c.overlay) << c.text;
    }
}

TEST_F(WindowsTest, HideAllWindowsHidesEachShownWindowAndLeavesHiddenOnesAlone) {
    Window cell = w.MakeWindow<BuyPrisonCellWindowComponent>("CellWindow");
    Window raid = w.MakeWindow<StopRaidWindowComponent>("RaidWindow");
    auto* cellWindow = cell.object->GetComponent<BuyPrisonCellWindowComponent>();
    auto* raidWindow = raid.object->GetComponent<StopRaidWindowComponent>();
    auto* system = w.AddSystem<GameWindowsSystem>();
    system->allGameWindows = {window, cellWindow, raidWindow};
    w.Frame();
    window->ShowWindow();
    raidWindow->ShowWindow();
    // This lets the opening tweens run out, so the tweens found on the raid window after
    // HideAllWindows belong to its slide out.
    w.Run(1.0f);

    system->HideAllWindows();
    EXPECT_FALSE(window->show);
    EXPECT_FALSE(raidWindow->show);
    EXPECT_FALSE(cellWindow->show);
    EXPECT_FALSE(engine::Tweens(*w.world).HasTweens(cell.rect->handle()))
        << "an already hidden window starts nothing";
    EXPECT_TRUE(engine::Tweens(*w.world).HasTweens(raid.rect->handle()));
}

}  // namespace
