// Security upgrades: the window's level caption, price and indicators, the
// purchase with its showcase of the guards, and the tutorial step it ends.
#include <gtest/gtest.h>

#include "progression/upgrade_security_system.h"
#include "progression_world.h"
#include "security/security_person_component.h"
#include "security/signals.h"

using namespace progression_test;

namespace {

// Steps a security upgrade window through a test world: the fixture wires the window's widgets,
// two guards and a camera point into the system, then the tests enter the tagged zone, click the
// button and run time by hand. A paid click changes level, money and texts at once, while the
// guards change later, as time runs. Results are read back from the widgets, the active flags of
// objects and the shared player record.
constexpr const char* kSecurityTag = "SecurityUpgrade";

// SetUp builds and wires the objects but does not initialise the world, so a test can still set
// the saved level, money or tutorial state before calling Start().
struct UpgradeSecurity : ::testing::Test {
    ProgressionWorld w;
    engine::GameObject* zone = nullptr;
    UpgradeSecurityWindowComponent* window = nullptr;
    engine::ButtonWidget* upgrade = nullptr;
    engine::GameObject* max = nullptr;
    engine::GameObject* noMoney = nullptr;
    engine::TextWidget* price = nullptr;
    engine::TextWidget* level = nullptr;
    std::vector<engine::GameObject*> marks;
    std::vector<SecurityPersonComponent*> guards;
    engine::GameObject* point = nullptr;
    MoneySystem* money = nullptr;
    UpgradeSecuritySystem* system = nullptr;

    void SetUp() override {
        w.listener->securityUpgradeTag = kSecurityTag;
        // The second number is the price of reaching that entry's level, and the index is the
        // level. From level 2 the next entry is index 3, costing 1500; index 3 is the last, so
        // nothing can be bought beyond it.
        w.config.securityUpgrades = {{100, 0}, {150, 300}, {200, 800}, {260, 1500}};
        zone = w.world->CreateObject("SecurityUpgradeZone");
        zone->tag = kSecurityTag;
        engine::GameObject* windowObject = w.world->CreateObject("SecurityWindow");
        windowObject->AddComponent<engine::RectWidget>();
        upgrade = w.world->CreateObject("Upgrade", windowObject)->AddComponent<engine::ButtonWidget>();
        max = w.world->CreateObject("Max", windowObject);
        noMoney = w.world->CreateObject("NoMoney", windowObject);
        price = w.world->CreateObject("Price", windowObject)->AddComponent<engine::TextWidget>();
        level = w.world->CreateObject("Level", windowObject)->AddComponent<engine::TextWidget>();
        window = windowObject->AddComponent<UpgradeSecurityWindowComponent>();
        window->hidePosition = {0, -2000, 0};
        window->upgradeButton = upgrade;
        window->maxButton = max;
        window->noMoneyButton = noMoney;
        window->moneyText = price;
        window->levelText = level;
        // Three indicators serve four levels because level 0 lights none. The window is handed the
        // parent object, while the tests watch its "On" child.
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* indicator = w.world->CreateObject("Level" + std::to_string(i), windowObject);
            marks.push_back(w.world->CreateObject("On", indicator));
            window->upgradeIndicators.emplace_back(indicator);
        }
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* g = w.world->CreateObject("Guard" + std::to_string(i));
            auto* guard = g->AddComponent<SecurityPersonComponent>();
            // One model for each level, 0 to 3, so the model's index can be compared directly with
            // the security level.
            for (int l = 0; l < 4; ++l) guard->upgradeModels.emplace_back(w.world->CreateObject("Model", g));
            guard->upgradeFX = w.world->CreateObject("FX", g)->AddComponent<engine::ParticleBurst>();
            guards.push_back(guard);
        }
        point = w.world->CreateObject("UpgradeSecurityPoint");
        point->transform.SetPosition({-5, 0, -28});
        money = w.AddSystem<MoneySystem>();
        system = w.AddSystem<UpgradeSecuritySystem>();
        system->securityWindow = window;
        system->upgradeSecurityPoint = point;
        for (auto* g : guards) system->securityPersons.emplace_back(g);
    }
    // Call this after the player's starting state is set; the frame after Init lets the first
    // update happen before anything is checked.
    void Start() {
        w.Init();
        w.Frame();
    }
    // Gives one flag per indicator in level order, so level 2 reads as true, true, false.
    std::vector<bool> Lit() const {
        std::vector<bool> v;
        for (auto* m : marks) v.push_back(m->activeSelf());
        return v;
    }
    // Returns the lowest active index, or -1 if no model is active. A result of 3 therefore also
    // proves that models 0 to 2 are hidden.
    int ModelShown(const SecurityPersonComponent& g) const {
        for (size_t i = 0; i < g.upgradeModels.size(); ++i)
            if (g.upgradeModels[i]->activeSelf()) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(UpgradeSecurity, LevelTwoOfFourBuysTheLastLevelAndShowsTheGuards) {
    w.player.securityLevel = 2;
    w.player.money = 2000;
    Start();
    // At start the guards wear the saved level, without effects or pulses.
    for (auto* g : guards) EXPECT_EQ(ModelShown(*g), 2);
    EXPECT_TRUE(w.haptics.played.empty());
    // A negative start time means the burst has not been played.
    EXPECT_LT(guards[0]->upgradeFX->startedAt, 0.0);

    w.Enter(zone);
    EXPECT_TRUE(window->show);
    EXPECT_EQ(level->text, "LVL 2");
    EXPECT_EQ(price->text, "1,500");
    EXPECT_FALSE(noMoney->activeSelf());
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, false}));
    // Created after the window is open, so the count of 1 expected below belongs to the click
    // alone.
    SignalCounter<UpdateSecuritySignal> security;

    upgrade->Click();
    EXPECT_FALSE(window->show);
    // No time has run since the click, so these checks show that the purchase is complete before
    // the camera moves: 2000 - 1500 leaves 500.
    EXPECT_EQ(w.player.securityLevel, 3);
    EXPECT_FLOAT_EQ(w.player.money, 500);
    EXPECT_EQ(w.EventNames(), std::vector<std::string>{"security_lvl3"});
    EXPECT_EQ(security.count, 1);
    EXPECT_EQ(level->text, "MAX");
    // Level 3 is the last entry, so there is no next price to show.
    EXPECT_EQ(price->text, "");
    EXPECT_TRUE(max->activeSelf());
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(w.joystick->IsActive());
    // The camera reaches the guards after 1 s; then they change, one pulse each.
    w.Run(0.9f);
    EXPECT_EQ(ModelShown(*guards[0]), 2);
    // Brings the time since the click to 1.1 s, just past the camera's arrival; at 0.9 s the old
    // model was still on.
    w.Run(0.2f);
    for (auto* g : guards) EXPECT_EQ(ModelShown(*g), 3);
    EXPECT_EQ(w.haptics.played.size(), 2u);
    EXPECT_NEAR(w.cameraTarget->transform.position().x, -5.0f, 1e-3f);
    // 1 s there, 0.5 s back, and the window is up again.
    w.Run(1.6f);
    // 2.7 s have now run, past the 2.5 s the whole trip takes, so the camera target must be back
    // under the avatar and the joystick working again.
    EXPECT_EQ(w.cameraTarget->parent(), w.avatarObject);
    EXPECT_TRUE(w.joystick->IsActive());
    EXPECT_TRUE(window->show);
    // At the last level a click buys nothing.
    upgrade->Click();
    EXPECT_EQ(w.player.securityLevel, 3);
    EXPECT_FLOAT_EQ(w.player.money, 500);
}

TEST_F(UpgradeSecurity, TheLessonAdvancesBeforeTheMoneyIsTakenAndNotOnARefusedClick) {
    w.player.tutorState = ETutorState::upgradeSecurity;
    // One short of the 300 that level 1 costs, to test the refusal right at its edge.
    w.player.money = 299;
    Start();
    std::vector<float> moneyAtAdvance;
    // The listener records the money held at the moment of the signal, which reveals the order of
    // the two steps. It writes to the vector by reference, so the vector is declared first and
    // outlives the connection.
    engine::Connection c =
        engine::Signals::Get<TutorSignal>().Listen([&] { moneyAtAdvance.push_back(w.player.money); });
    w.Enter(zone);
    ASSERT_TRUE(window->show);
    EXPECT_EQ(level->text, "LVL 0");
    EXPECT_TRUE(noMoney->activeSelf());
    EXPECT_EQ(Lit(), (std::vector<bool>{false, false, false}));
    upgrade->Click();
    EXPECT_TRUE(moneyAtAdvance.empty());
    EXPECT_EQ(w.player.securityLevel, 0);

    // The money is raised with the window still open and no frame run, so the click has to check
    // the current amount rather than what was true on entering.
    w.player.money = 300;
    upgrade->Click();
    // A single 300 proves that the signal came once and before the payment; had the money gone
    // first, it would read 0.
    EXPECT_EQ(moneyAtAdvance, std::vector<float>{300});
    EXPECT_EQ(w.player.securityLevel, 1);
    EXPECT_FLOAT_EQ(w.player.money, 0);
    EXPECT_EQ(w.EventNames(), std::vector<std::string>{"security_lvl1"});
}

// The cases share one world, with tutorial state and raid flag set before each entry. The third
// and fourth differ only in the raid flag, so the raid alone accounts for their different results.
TEST_F(UpgradeSecurity, TheWindowStaysShutBeforeTheFirstRaidAndDuringARaid) {
    struct Case {
        ETutorState state;
        bool raid, opens;
    } cases[] = {{ETutorState::waitingPrisonerN_35, false, false},
                 {ETutorState::waitingRaid, false, false},
                 {ETutorState::upgradeSecurity, true, false},
                 {ETutorState::upgradeSecurity, false, true},
                 {ETutorState::tutorialEnd, false, true}};
    Start();
    for (const Case& c : cases) {
        w.player.tutorState = c.state;
        w.raid.Set(c.raid);
        w.Enter(zone);
        EXPECT_EQ(window->show, c.opens) << engine::EnumToString(c.state) << (c.raid ? " in a raid" : "");
        // Leaving closes the window, so the next case starts from a shut one and cannot pass on a
        // leftover.
        w.Exit(kSecurityTag);
        EXPECT_FALSE(window->show);
    }
}

}  // namespace
