// Avatar upgrades: the two tracks' buttons (level caption, price, marks,
// overlays), purchases up to the last level, their events, the tutorial's
// player upgrade step and when the window opens.
#include <gtest/gtest.h>

#include "progression/player_upgrade_system.h"
#include "progression/upgrade_button_component.h"
#include "progression_world.h"

using namespace progression_test;

namespace {

constexpr const char* kAreaTag = "PlayerUpgrade";

// Plain pointers into the world built by the fixture, so a Track is only good for as long as that
// world lives.
struct Track {
    UpgradeButtonComponent* component = nullptr;
    engine::ButtonWidget* button = nullptr;
    engine::TextWidget* cost = nullptr;
    engine::TextWidget* level = nullptr;
    engine::GameObject* max = nullptr;
    engine::GameObject* noMoney = nullptr;
    std::vector<engine::GameObject*> marks;
    // Counts by each mark's own active flag, so a track at level 2 with its first two marks on
    // gives 2.
    int Lit() const {
        int n = 0;
        for (auto* m : marks) n += m->activeSelf() ? 1 : 0;
        return n;
    }
};

// Members are built in the order they are declared, and that order matters: w comes first because
// the others are made through it, win must exist before window and the tracks that hang under
// win.object, and speed comes before stack, which fixes their order in the window.
struct PlayerUpgradeTest : ::testing::Test {
    ProgressionWorld w;
    Window win = w.MakeWindow<UpgradePlayerWindowComponent>("PlayerUpgradeWindow");
    UpgradePlayerWindowComponent* window = win.object->GetComponent<UpgradePlayerWindowComponent>();
    MoneySystem* money = w.AddSystem<MoneySystem>();
    PlayerUpgradeSystem* upgrades = w.AddSystem<PlayerUpgradeSystem>();
    Track speed = MakeTrack("Speed", EUpgradeType::speed);
    Track stack = MakeTrack("Stack", EUpgradeType::stack);
    engine::GameObject* area = w.world->CreateObject("PlayerUpgradeZone");

    Track MakeTrack(const std::string& name, EUpgradeType type) {
        Track t;
        // The component's references are all filled in between BeginLoad and EndLoad, and the
        // subtree is woken only after that, so nothing that runs on waking meets a half-wired
        // button.
        w.world->BeginLoad();
        engine::GameObject* o = w.world->CreateObject(name, win.object);
        t.button = o->AddComponent<engine::ButtonWidget>();
        t.component = o->AddComponent<UpgradeButtonComponent>();
        t.component->upgrade = type;
        t.cost = w.world->CreateObject("Price", o)->AddComponent<engine::TextWidget>();
        t.level = w.world->CreateObject("Level", o)->AddComponent<engine::TextWidget>();
        t.max = w.world->CreateObject("Max", o);
        t.max->SetActive(false);
        // Unlike Max, this overlay is left active, so a test that finds it off has proved that a
        // refresh ran.
        t.noMoney = w.world->CreateObject("NoMoney", o);
        // Both tracks get four marks, enough for the four speed purchases; the stack track has
        // only two to make. The component is handed the indicator while the test keeps its child,
        // so the component has to reach the mark through its parent. The marks are left on here,
        // so Lit() is 0 only after a refresh has switched them off.
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* indicator = w.world->CreateObject("Level" + std::to_string(i), o);
            engine::GameObject* mark = w.world->CreateObject("Mark", indicator);
            t.marks.push_back(mark);
            t.component->upgradeIndicators.emplace_back(indicator);
        }
        t.component->costText = t.cost;
        t.component->levelText = t.level;
        t.component->maxButton = t.max;
        t.component->noMoneyButton = t.noMoney;
        w.world->EndLoad();
        w.world->WakeSubtree(*o);
        return t;
    }

    // Tag, window, tables and player record are set before Init, so the systems start with them in
    // place.
    void SetUp() override {
        w.listener->playerUpgradeTag = kAreaTag;
        area->tag = kAreaTag;
        upgrades->upgradeWindow = window;
        // Five speed levels: four purchases; three capacity levels.
        w.config.speedUpgrades = {
            {4.0f, 0.0f}, {4.5f, 100.0f}, {5.0f, 200.0f}, {5.5f, 300.0f}, {6.0f, 400.0f}};
        // The second number of an entry is the price of reaching that level, so the next purchase
        // is read one entry above the current level: at level 0 the button shows 250, at level 1
        // it would be 500.
        w.config.stackUpgrades = {{5.0f, 0.0f}, {7.0f, 250.0f}, {9.0f, 500.0f}};
        w.player.tutorState = ETutorState::tutorialEnd;
        // Exactly the sum of the speed prices, 100 + 200 + 300 + 400, so buying the whole track
        // ends at a balance of 0.
        w.player.money = 1000.0f;
        w.Init();
        w.Frame();
    }
    void EnterArea() { w.Enter(area); }
};

// The checks follow the entry without any Run in between, so this window has no dwell time, unlike
// those of the hiring markers.
TEST_F(PlayerUpgradeTest, TheWindowCollectsItsTrackButtonsAndOpensAtOnce) {
    ASSERT_EQ(upgrades->upgradeButtons.size(), 2u);
    EXPECT_EQ(upgrades->upgradeButtons[0].Get(), speed.component);
    EnterArea();
    EXPECT_TRUE(window->show);
    EXPECT_EQ(speed.level->text, "LVL 0");
    EXPECT_EQ(speed.cost->text, "100");
    EXPECT_EQ(stack.cost->text, "250");
    EXPECT_EQ(speed.Lit(), 0);
    w.Exit(kAreaTag);
    EXPECT_FALSE(window->show);
}

TEST_F(PlayerUpgradeTest, FiveSpeedLevelsAllowFourPurchasesThenMax) {
    EnterArea();
    const char* captions[] = {"LVL 1", "LVL 2", "LVL 3", "MAX"};
    for (int i = 0; i < 4; ++i) {
        speed.button->Click();
        EXPECT_EQ(w.player.speedLevel, i + 1);
        EXPECT_EQ(speed.level->text, captions[i]);
        EXPECT_EQ(speed.Lit(), i + 1);
        EXPECT_EQ(speed.max->activeSelf(), i == 3);
        // After click i the level is i + 1 and the price shown is that of level i + 2: 200 after
        // the first click, 400 after the third, and an empty text after the fourth, when nothing
        // is left to buy.
        EXPECT_EQ(speed.cost->text, i == 3 ? "" : std::to_string((i + 2) * 100));
    }
    EXPECT_EQ(w.player.money, 0.0f);
    // The balance is refilled so that the fifth click can only be refused because of the level,
    // not for want of money.
    w.player.money = 1000.0f;
    speed.button->Click();
    EXPECT_EQ(w.player.speedLevel, 4);
    EXPECT_EQ(w.player.money, 1000.0f);
    // The number in the event is the level just reached. Five clicks give four events and four
    // haptics, so a refused click causes neither.
    EXPECT_EQ(w.EventNames(), (std::vector<std::string>{"upgrade_speed_lvl1", "upgrade_speed_lvl2",
                                                        "upgrade_speed_lvl3", "upgrade_speed_lvl4"}));
    EXPECT_EQ(w.HapticCount(), 4u);
    EXPECT_TRUE(window->show);  // the window stays open
}

TEST_F(PlayerUpgradeTest, BuyingOneTrackRefreshesBothAgainstTheNewBalance) {
    // Enough for the first level of either track, 100 or 250, but not for both.
    w.player.money = 300.0f;
    EnterArea();
    EXPECT_FALSE(stack.noMoney->activeSelf());
    speed.button->Click();  // 100: 200 left, below the capacity's 250
    EXPECT_EQ(stack.level->text, "LVL 0");
    EXPECT_EQ(stack.cost->text, "250");
    EXPECT_TRUE(stack.noMoney->activeSelf());
    EXPECT_FALSE(speed.noMoney->activeSelf());  // the next speed level costs 200
    stack.button->Click();
    EXPECT_EQ(w.player.stackLevel, 0);
    // A balance equal to the price must be enough. It is written straight into the record with no
    // refresh before the click, so the purchase has to go by the current balance and not by the
    // overlay drawn earlier.
    w.player.money = 250.0f;
    stack.button->Click();
    // The stack track reports itself as "capacity" in its events.
    EXPECT_EQ(w.EventNames().back(), "upgrade_capacity_lvl1");
}

TEST_F(PlayerUpgradeTest, ASavedLevelShowsItsCaptionAndMarks) {
    // The levels change after Init has run, so captions and marks have to be read from the record
    // when the window opens.
    w.player.stackLevel = 1;
    w.player.speedLevel = 2;
    EnterArea();
    EXPECT_EQ(speed.level->text, "LVL 2");
    EXPECT_EQ(speed.Lit(), 2);
    EXPECT_EQ(stack.Lit(), 1);
    // A level past the table (a damaged save) reads as the last one.
    w.player.stackLevel = 7;
    // The window is already open, so the changed level needs an explicit refresh to show.
    upgrades->RefreshAllUpgrades();
    EXPECT_EQ(stack.level->text, "MAX");
    // With 1000 in hand the click still buys nothing, and it leaves the stored 7 as it is instead
    // of pulling it back to 2.
    stack.button->Click();
    EXPECT_EQ(w.player.stackLevel, 7);
}

TEST_F(PlayerUpgradeTest, TheTutorialStepCompletesOnARefusedClickButNotAtTheMaximum) {
    // The first speed level costs 100. With 50 nothing is bought, yet the step advances; with 150
    // one level is bought and the step advances once; at level 4, the last, the click does
    // neither.
    struct Case {
        float money;
        int level;
        int advances;
        int bought;
    } cases[] = {{50.0f, 0, 1, 0}, {150.0f, 0, 1, 1}, {1000.0f, 4, 0, 0}};
    for (const Case& c : cases) {
        // State, money and level are all set again for each case, so none depends on what the one
        // before left behind.
        w.player.tutorState = ETutorState::playerUpgrade;
        w.player.money = c.money;
        w.player.speedLevel = c.level;
        SignalCounter<TutorSignal> tutor;
        EnterArea();
        speed.button->Click();
        EXPECT_EQ(tutor.count, c.advances) << c.money;
        EXPECT_EQ(w.player.speedLevel, c.level + c.bought);
        // Leaving the area makes the next round's EnterArea a new entry.
        w.Exit(kAreaTag);
    }
}

TEST_F(PlayerUpgradeTest, TheWindowStaysClosedBeforeItsStepAndDuringRaids) {
    // Two conditions decide: the tutorial must have got as far as playerUpgrade, and no raid may
    // be running. The last case has the tutorial finished, so only the raid can keep the window
    // shut.
    struct Case {
        ETutorState state;
        bool raid;
        bool opens;
    } cases[] = {{ETutorState::upgradeSecurity, false, false},
                 {ETutorState::playerUpgrade, false, true},
                 {ETutorState::tutorialEnd, true, false}};
    for (const Case& c : cases) {
        w.player.tutorState = c.state;
        w.raid.Set(c.raid);
        EnterArea();
        EXPECT_EQ(window->show, c.opens) << engine::EnumToString(c.state);
        w.Exit(kAreaTag);
    }
}

}  // namespace
