/*
 * Drives MoneySystem through UpdateMoneySignal and reads the results off plain text widgets, so no
 * scene file is needed. MoneyWorld builds the camera, canvas and labels, and a test calls Init
 * itself, which leaves it time to set a balance or services first. The balance in the player data
 * changes at the dispatch, while the label may lag until coins land. Tests therefore compare the
 * two at chosen moments, stepping time with Run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/services/recording_services.h"
#include "engine/ui/rect_widget.h"
#include "logistics/money_system.h"
#include "logistics/signals.h"
#include "logistics_world.h"

using logistics_test::LogisticsWorld;

namespace {

// The smallest HUD MoneySystem can work on: a balance label in a panel, a credit label and a coin
// template. The widgets belong to the world; the pointers here are just for the tests to look
// through.
struct MoneyWorld : LogisticsWorld {
    MoneySystem* money = nullptr;
    engine::TextWidget* label = nullptr;
    engine::GameObject* panel = nullptr;

    MoneyWorld() {
        engine::GameObject* cam = world->CreateObject("MainCamera");
        // The camera's place and tilt decide where a world point falls on the canvas, which the
        // bounds in ARewardsCoinsStartWhereTheMoneyLay depend on.
        cam->transform.SetPosition({0, 16, -11});
        cam->transform.SetEulerAngles({55, 0, 0});
        cam->AddComponent<engine::Camera>();
        engine::GameObject* hud = world->CreateObject("Hud");
        auto* canvas = hud->AddComponent<engine::Canvas>();
        canvas->referenceResolution = {1080, 1920};
        panel = world->CreateObject("Panel", hud);
        auto* pr = panel->AddComponent<engine::RectWidget>();
        pr->anchorMin = pr->anchorMax = {0.5f, 1.0f};
        label = world->CreateObject("Text", panel)->AddComponent<engine::TextWidget>();
        engine::GameObject* coin = world->CreateTemplate("Coin");
        coin->AddComponent<engine::RectWidget>();
        money = AddSystem<MoneySystem>();
        // The system's references are filled in by hand here, before a test calls Init.
        money->moneyCanvasPrefab = coin;
        money->moneyParent = hud;
        money->moneyPoint = panel;
        money->moneyText = label;
        engine::GameObject* creditObject = world->CreateObject("Credit", hud);
        creditObject->AddComponent<engine::RectWidget>();
        credit = creditObject->AddComponent<engine::TextWidget>();
        money->creditText = credit;
    }
    // Declared below the constructor, yet its null default is applied before the constructor body
    // runs, so the widget assigned there stays.
    engine::TextWidget* credit = nullptr;
};

// Notes counted in moneyInStack but not yet collected are paid in during Init: 120 + 30 gives 150,
// and the stack sum drops to 0 so that it is not paid twice.
TEST(MoneySystem, CreditsNotesLeftInTheStockAtStart) {
    MoneyWorld w;
    w.player.money = 120;
    w.player.moneyInStack = 30;
    w.Init();
    EXPECT_FLOAT_EQ(w.player.money, 150);
    EXPECT_FLOAT_EQ(w.player.moneyInStack, 0);
    EXPECT_EQ(w.label->text, "150");
}

TEST(MoneySystem, CollectedMoneyShowsWhenItsCoinArrives) {
    MoneyWorld w;
    w.Init();
    // With the last argument true a single coin flies. It lands somewhere between 0.44 and 0.66
    // seconds, and the label waits for it.
    engine::Signals::Get<UpdateMoneySignal>().Dispatch(12.5f, glm::vec3(3, 0, -16), true);
    EXPECT_FLOAT_EQ(w.player.money, 312.5f);
    EXPECT_EQ(w.label->text, "300");
    ASSERT_EQ(w.money->Coins().size(), 1u);
    w.Run(0.44f);
    EXPECT_EQ(w.label->text, "300");
    w.Run(0.22f);
    EXPECT_EQ(w.label->text, "312.5");
    EXPECT_TRUE(w.money->Coins().empty());
}

TEST(MoneySystem, CreditsShowAsOneFloaterThatAddsUpAndFades) {
    MoneyWorld w;
    w.Init();
    auto& signal = engine::Signals::Get<UpdateMoneySignal>();
    signal.Dispatch(100.0f, glm::vec3(3, 0, -16), true);
    EXPECT_EQ(w.credit->text, "+$100");
    w.Run(0.5f);
    signal.Dispatch(25.0f, glm::vec3(3, 0, -16), true);  // the next note of the same pile
    // A credit that comes while the floater still shows is added to it, 100 + 25, and brings its
    // alpha back to 1.
    EXPECT_EQ(w.credit->text, "+$125");
    EXPECT_FLOAT_EQ(w.credit->color.a, 1.0f);
    w.Run(MoneySystem::kCreditShowTime * 0.8f);
    EXPECT_LT(w.credit->color.a, 1.0f) << "fading out";
    // 0.8 and 0.3 of the show time make 1.1 since the last credit, just past its end, so the text
    // must be cleared.
    w.Run(MoneySystem::kCreditShowTime * 0.3f);
    EXPECT_TRUE(w.credit->text.empty());
    // Spending shows no credit.
    signal.Dispatch(-50.0f, glm::vec3(0), false);
    EXPECT_TRUE(w.credit->text.empty());
    signal.Dispatch(1250.0f, glm::vec3(0), false);
    EXPECT_EQ(w.credit->text, "+$1,250") << "the short money form";
}

// A sum paid in at once (the away window's Collect) showers coins into the
// balance, which counts up to the new sum as they land rather than jumping.
TEST(MoneySystem, ARewardShowersCoinsAndTheBalanceCountsUp) {
    engine::RecordingSounds sounds;  // outlives the world that plays into it
    MoneyWorld w;
    w.world->services.sounds = &sounds;
    w.Init();
    engine::Signals::Get<UpdateMoneySignal>().Dispatch(500.0f, glm::vec3(0), false);
    EXPECT_TRUE(sounds.played.empty()) << "the coins chime as they land, not before";
    EXPECT_FLOAT_EQ(w.player.money, 800.0f) << "credited at once, whatever the show";
    EXPECT_EQ(w.money->Coins().size(), static_cast<size_t>(MoneySystem::kRewardCoins));
    EXPECT_EQ(w.label->text, "300");
    // Stops 0.05 seconds short of the first landing; the next Run adds those back before going
    // halfway through the count.
    w.Run(MoneySystem::kRewardFirstLanding - 0.05f);
    EXPECT_EQ(w.label->text, "300") << "until the first coin lands";
    w.Run(0.05f + MoneySystem::kRewardCountTime * 0.5f);
    // std::stof needs text that begins with a number, so this relies on the balance label having
    // no currency sign, unlike the credit label.
    const float halfway = std::stof(w.label->text);
    EXPECT_GT(halfway, 300.0f);
    EXPECT_LT(halfway, 800.0f);
    w.Run(MoneySystem::kRewardCountTime * 0.6f);
    EXPECT_EQ(w.label->text, "800");
    w.Run(0.5f);
    EXPECT_TRUE(w.money->Coins().empty()) << "every coin landed";
    EXPECT_EQ(w.label->text, "800");
    // A note of the collecting run a landing: the run climbs as they land.
    EXPECT_EQ(sounds.played,
              std::vector<engine::SoundCue>(MoneySystem::kRewardCoins, engine::SoundCue::coin));
    w.world->services.sounds = nullptr;
}

// The coins burst from where the money lay, pulled onto the screen when it
// lies beyond an edge; a sum from no place (the origin) bursts mid-screen.
TEST(MoneySystem, ARewardsCoinsStartWhereTheMoneyLay) {
    MoneyWorld w;
    w.Init();
    const glm::vec2 size(1080, 1920);  // the canvas, at the fallback screen
    struct Case {
        const char* name;
        glm::vec3 from;
        glm::vec2 lo, hi;  // where on the canvas the first coin starts
    } cases[] = {
        {"no place", glm::vec3(0), size * glm::vec2(0.5f, 0.45f), size * glm::vec2(0.5f, 0.45f)},
        {"on the screen", glm::vec3(-2, 0, -8), size * glm::vec2(0.15f, 0.2f),
         size * glm::vec2(0.85f, 0.75f)},
        {"far off to the left", glm::vec3(-400, 0, -8), size * glm::vec2(0.15f, 0.2f),
         size * glm::vec2(0.15f, 0.75f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Coins are appended, so the old size is the index of the first coin of the new burst.
        const size_t before = w.money->Coins().size();
        engine::Signals::Get<UpdateMoneySignal>().Dispatch(100.0f, c.from, false);
        ASSERT_EQ(w.money->Coins().size(), before + MoneySystem::kRewardCoins);
        const auto* rect = w.money->Coins()[before]->GetComponent<engine::RectWidget>();
        // Half a canvas unit of slack absorbs rounding. In the far left case both x bounds are
        // 0.15 * 1080 = 162, which pins the coin to the margin.
        EXPECT_GE(rect->anchoredPosition.x, c.lo.x - 0.5f);
        EXPECT_LE(rect->anchoredPosition.x, c.hi.x + 0.5f);
        EXPECT_GE(rect->anchoredPosition.y, c.lo.y - 0.5f);
        EXPECT_LE(rect->anchoredPosition.y, c.hi.y + 0.5f);
        w.Run(2.0f);
    }
}

TEST(MoneySystem, SpendingPulsesWithoutACoin) {
    MoneyWorld w;
    w.Init();
    engine::Signals::Get<UpdateMoneySignal>().Dispatch(-300.0f, glm::vec3(0), false);
    EXPECT_FLOAT_EQ(w.player.money, 0.0f);
    EXPECT_EQ(w.label->text, "0");
    EXPECT_TRUE(w.money->Coins().empty());
    w.Run(0.1f);
    // The pulse is caught near its height at 0.1 seconds and must be back to normal scale by 0.22.
    EXPECT_GT(w.panel->transform.localScale().x, 1.2f);
    w.Run(0.12f);
    EXPECT_NEAR(w.panel->transform.localScale().x, 1.0f, 1e-4f);
}

}  // namespace
