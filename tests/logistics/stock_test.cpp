/*
 * Covers how items move between stocks and the avatar's pile, and how money stocks pay into the
 * balance. MakeStock builds a stock in code, Start then adds the three systems and runs Init, and
 * Enter and Exit dispatch the trigger events directly, so nobody has to walk. StockSystem moves
 * items at intervals while the avatar is inside, StackSystem holds the pile, and MoneySystem
 * answers the payment signals. Stocks are made before Start so that the system finds them.
 */
#include <gtest/gtest.h>

#include "events/signals.h"
#include "logistics/money_system.h"
#include "logistics/signals.h"
#include "logistics/stack_system.h"
#include "logistics/stock_system.h"
#include "logistics_world.h"

using logistics_test::LogisticsWorld;

namespace {

// Holds the three systems that work together here. They stay null until Start, because a test
// first sets up its stocks and tutorial state.
struct StockWorld : LogisticsWorld {
    StackSystem* stack = nullptr;
    StockSystem* stocks = nullptr;
    MoneySystem* money = nullptr;

    explicit StockWorld(float capacity = 5.0f) : LogisticsWorld(capacity) {}

    // Builds a stock whose grid has five places along x and two rows along z per layer, with steps
    // of 0.5, 0.25 and 0.4 in x, y and z.
    StockComponent* MakeStock(const char* name, EStockType type, EItemType kind, bool infinity, int maxCount,
                              glm::vec3 at) {
        engine::GameObject* o = world->CreateObject(name);
        o->transform.SetPosition(at);
        engine::GameObject* start = world->CreateObject("StartPoint", o);
        start->transform.SetLocalPosition({0, 0.1f, 0});
        auto* s = o->AddComponent<StockComponent>();
        s->type = type;
        s->itemType = kind;
        s->infinity = infinity;
        s->maxCount = maxCount;
        s->startPoint = start;
        s->stackCountProperties = {5, 1, 2};
        s->stackOffsetProperties = {0.5f, 0.25f, 0.4f};
        s->countText = world->CreateObject("Text", o)->AddComponent<engine::TextWidget>();
        s->RefreshCountText();
        return s;
    }
    void Start() {
        stack = AddSystem<StackSystem>();
        stocks = AddSystem<StockSystem>();
        money = AddSystem<MoneySystem>();
        Init();
    }
    // Passes the stock's transform, by which the system can tell which stock was entered.
    void Enter(StockComponent* s) { listener->OnStockEnterEvent.Dispatch(s->transform()); }
    void Exit() { listener->OnStockExitEvent.Dispatch(); }
};

TEST(StockComponent, GridFillsRowsThenRowsThenLayers) {
    StockWorld w;
    StockComponent* s = w.MakeStock("S", EStockType::put, EItemType::food, false, 50, {10, 0, 4});
    const glm::vec3 origin = s->startPoint->transform.position();
    struct Case {
        int index;
        glm::vec3 expected;
    } cases[] = {
        {0, origin},
        {4, origin + glm::vec3(2.0f, 0, 0)},
        {5, origin + glm::vec3(0, 0, -0.4f)},
        {9, origin + glm::vec3(2.0f, 0, -0.4f)},
        {10, origin + glm::vec3(0, 0.25f, 0)},  // the eleventh starts the second layer above the first
        {23, origin + glm::vec3(1.5f, 0.5f, 0)},
    };
    for (const Case& c : cases) {
        // Just the number of entries matters here, so empty references will do. With n entries the
        // result is the place for the next item, index n.
        s->items.assign(static_cast<size_t>(c.index), engine::Ref<ItemComponent>());
        // Index 23 shows the sum: ten places a layer put it in the third layer, y + 2 * 0.25, and
        // the remaining 3 is the fourth place of the first row, x + 3 * 0.5.
        const glm::vec3 p = s->CalculateLastItemPos();
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f) << c.index;
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f) << c.index;
        EXPECT_NEAR(p.z, c.expected.z, 1e-5f) << c.index;
    }
    // A grid of zero width is read as one item per row instead of dividing by zero.
    s->stackCountProperties = {0, 0, 0};
    s->items.assign(3, engine::Ref<ItemComponent>());
    // With one item per row and one row per layer, three items make three layers: 3 * 0.25 = 0.75.
    EXPECT_NEAR(s->CalculateLastItemPos().y, origin.y + 0.75f, 1e-5f);
}

TEST(StockSystem, ProductionStockStartsFullAndGivesOneItemPerInterval) {
    StockWorld w(3.0f);
    w.player.tutorState = ETutorState::takeClothes;
    StockComponent* s = w.MakeStock("Clothes", EStockType::take, EItemType::prisonCloth, true, 50, {3, 0, 0});
    w.Start();
    ASSERT_EQ(s->Count(), 50);
    EXPECT_EQ(s->countText->text, "MAX");
    EXPECT_EQ(w.stocks->stocks.size(), 1u);
    int tutor = 0;
    auto c = engine::Signals::Get<TutorSignal>().Listen([&] { ++tutor; });

    w.Enter(s);
    // The interval ends between 0.08 and 0.12 seconds after entering, so the first item does not
    // come at once.
    w.Run(0.08f);
    EXPECT_EQ(w.Pile().size(), 0u);
    w.Run(0.04f);
    EXPECT_EQ(w.Pile().size(), 1u);
    EXPECT_EQ(tutor, 1);
    w.Run(0.1f);
    EXPECT_EQ(w.Pile().size(), 2u);
    w.Run(0.1f);
    EXPECT_EQ(w.Pile().size(), 3u);
    EXPECT_EQ(s->countText->text, "47/50");
    w.Run(0.3f);
    // The stock still holds 47, but a full pile with no other kind in it has nothing to trade.
    EXPECT_EQ(w.Pile().size(), 3u) << "the pile is full of the stock's own kind";
    EXPECT_EQ(s->Count(), 47);
    EXPECT_EQ(w.PileKinds(), std::vector<EItemType>(3, EItemType::prisonCloth));
    w.Exit();

    // Taken while full, the stock resumes its ring from the time it had.
    s->currentTime = 0.7f;
    // One frame of 0.02 takes the timer from 0.7 to 0.72, which shows that it carries on instead
    // of starting from zero.
    w.Run(0.02f);
    EXPECT_TRUE(s->createProcess);
    EXPECT_NEAR(s->currentTime, 0.72f, 1e-4f);
}

// Permission is decided on entering. Reaching takeClothes while already standing inside changes
// nothing; the avatar has to leave and come back.
TEST(StockSystem, TutorialHoldsTakeStockUntilReentered) {
    StockWorld w;
    w.player.tutorState = ETutorState::moveToSelectPrisoner;
    StockComponent* s = w.MakeStock("Clothes", EStockType::take, EItemType::prisonCloth, true, 10, {3, 0, 0});
    w.Start();
    w.Enter(s);
    w.Run(0.3f);
    w.player.tutorState = ETutorState::takeClothes;
    w.Run(0.3f);
    EXPECT_TRUE(w.Pile().empty());
    w.Exit();
    w.Enter(s);
    w.Run(0.12f);
    EXPECT_EQ(w.Pile().size(), 1u);
}

TEST(StockSystem, PutStockTakesHighestItemOfItsKind) {
    StockWorld w;
    StockComponent* s = w.MakeStock("Shelf", EStockType::put, EItemType::food, false, 2, {3, 0, 0});
    w.Start();
    // Bottom to top this is food, cloth, food, food. The shelf holds two, so it takes the upper
    // two meals and leaves food and cloth.
    for (EItemType k : {EItemType::food, EItemType::prisonCloth, EItemType::food, EItemType::food})
        w.stack->AddToStack(w.Spawn(k));
    w.Run(0.6f);
    w.Enter(s);
    w.Run(0.5f);
    EXPECT_EQ(s->Count(), 2);
    EXPECT_EQ(s->countText->text, "MAX");
    EXPECT_EQ(w.PileKinds(), (std::vector<EItemType>{EItemType::food, EItemType::prisonCloth}));
}

TEST(StockSystem, AnItemLooksBiggerOnThePileThanInAStock) {
    // Only the looks grow: the item's own transform, and so its collider,
    // keeps its size on the pile and in the stock.
    StockWorld w;
    StockComponent* s = w.MakeStock("Shelf", EStockType::put, EItemType::food, false, 5, {3, 0, 0});
    w.Start();
    ItemComponent* meal = w.Spawn(EItemType::food);
    // The first child carries the visible shape, and its scale is the one that changes.
    engine::GameObject* look = meal->gameObject().children().front();
    w.stack->AddToStack(meal);
    w.Run(1.0f);  // landed, and its squash on landing sprung back
    EXPECT_EQ(look->transform.localScale(), glm::vec3(w.stack->pileScale));
    EXPECT_EQ(meal->transform().localScale(), glm::vec3(1.0f));
    w.Enter(s);
    w.Run(1.0f);
    ASSERT_EQ(s->Count(), 1);
    EXPECT_EQ(look->transform.localScale(), glm::vec3(1.0f));
    EXPECT_EQ(meal->transform().localScale(), glm::vec3(1.0f));
}

TEST(StockSystem, MoneyStockPaysNotesIntoTheBalance) {
    StockWorld w;
    StockComponent* s = w.MakeStock("MoneyStock", EStockType::take, EItemType::money, false, 40, {-9, 0, 0});
    w.Start();
    const float start = w.player.money;
    for (int i = 0; i < 3; ++i) {
        ItemComponent* note = w.Spawn(EItemType::money, {-5, 0, -5});
        // The test does the bookkeeping for each note itself, so that paying out can bring the sum
        // back to 0.
        w.player.moneyInStack += note->moneyCount;
        w.stocks->AddItemToStock(s, note);
    }
    w.Run(0.6f);
    ASSERT_EQ(s->Count(), 3);
    std::vector<float> paid;
    // A dispatch without animation is recorded as -1, so comparing with three tens also proves the
    // animate flag.
    auto c = engine::Signals::Get<UpdateMoneySignal>().Listen(
        [&](float v, glm::vec3, bool animate) { paid.push_back(animate ? v : -1.0f); });
    w.Enter(s);
    // Long enough for three intervals of about a tenth of a second, one note in each.
    w.Run(0.34f);
    EXPECT_EQ(paid, (std::vector<float>{10, 10, 10}));
    EXPECT_FLOAT_EQ(w.player.money, start + 30.0f);
    EXPECT_FLOAT_EQ(w.player.moneyInStack, 0.0f);
    EXPECT_EQ(s->Count(), 0);
}

// A full money stock must not lose a payment. The third note's 10 is added to the top one, giving
// 20, while the count stays at 2. The value moves at once; the spare object needs some time to
// disappear.
TEST(StockSystem, PaymentIntoFullMoneyStockJoinsTheTopNote) {
    StockWorld w;
    StockComponent* s = w.MakeStock("MoneyStock", EStockType::take, EItemType::money, false, 2, {-9, 0, 0});
    w.Start();
    for (int i = 0; i < 3; ++i) w.stocks->AddItemToStock(s, w.Spawn(EItemType::money));
    EXPECT_EQ(s->Count(), 2);
    EXPECT_FLOAT_EQ(s->items.back()->moneyCount, 20.0f);
    EXPECT_EQ(s->countText->text, "MAX");
    w.Run(0.6f);
    EXPECT_EQ(w.world->FindObjectsOfType<ItemComponent>().size(), 2u) << "the extra note is gone";
}

}  // namespace
