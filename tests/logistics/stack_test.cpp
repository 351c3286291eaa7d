/*
 * Exercises StackSystem on the avatar's pile: its count label, trading when full, closing gaps,
 * and where the pile hangs and how it sways. StackWorld makes the label and the system and calls
 * Init in its constructor, so a test starts with a running, empty pile. Items enter through Give
 * or AddToStack, and Run then gives them time to settle. Pile order is bottom to top, with index 0
 * at the stack point.
 */
#include <gtest/gtest.h>

#include "logistics/signals.h"
#include "logistics/stack_system.h"
#include "logistics_world.h"

using logistics_test::ExpectNear;
using logistics_test::LogisticsWorld;

namespace {

// Adds a count label and a StackSystem to the logistics world. The capacity is the number after
// the slash in the label, five unless a test asks otherwise.
struct StackWorld : LogisticsWorld {
    StackSystem* stack = nullptr;
    StackTextComponent* label = nullptr;
    engine::TextWidget* labelText = nullptr;

    explicit StackWorld(float capacity = 5.0f) : LogisticsWorld(capacity) {
        engine::GameObject* l = world->CreateObject("StackText", avatarObject);
        l->transform.SetLocalPosition({0, 1.5f, 0});
        labelText = world->CreateObject("Text", l)->AddComponent<engine::TextWidget>();
        label = l->AddComponent<StackTextComponent>();
        // Facing down the screen, as the game starts: the pile rests on the avatar's back.
        avatarObject->transform.SetEulerAngles({0.0f, 180.0f, 0.0f});
        stack = AddSystem<StackSystem>();
        // Comes last, once the label, its text and the avatar's heading are in place for the
        // system to start from.
        Init();
    }
};

// Short names keep the pile tables below readable as rows, leftmost item at the bottom.
constexpr EItemType C = EItemType::prisonCloth;
constexpr EItemType F = EItemType::food;

TEST(StackSystem, EmptyPileHidesLabelAndFirstItemShowsCount) {
    StackWorld w;
    EXPECT_FALSE(w.label->gameObject().activeSelf());
    EXPECT_FALSE(w.animator->GetBool(engine::AnimatorHash("Stack")));
    w.Give({C});
    EXPECT_TRUE(w.label->gameObject().activeSelf());
    EXPECT_EQ(w.labelText->text, "1/5");
    EXPECT_TRUE(w.animator->GetBool(engine::AnimatorHash("Stack")));
    ExpectNear(w.Pile()[0]->transform().position(), w.stackPoint->transform.position());
    EXPECT_TRUE(w.Pile()[0]->animate);
    w.Give({C, C, C, C});
    // One and four make five, the capacity, where the label changes from a count to MAX.
    EXPECT_EQ(w.labelText->text, "MAX");
}

// One trade on a full pile. Both lists run from bottom to top, and added says whether the arriving
// item ends up in the pile.
struct TradeCase {
    const char* name;
    std::vector<EItemType> pile;
    EItemType arriving;
    std::vector<EItemType> expected;
    bool added;
};

// A full pile gives up its highest item of another kind and puts the newcomer on top. In C C F C C
// with C arriving, the F at index 2 goes, the two above it move down, and the new C becomes index
// 4. With no other kind in the pile, nothing changes.
TEST(StackSystem, FullPileTradesHighestItemOfAnotherKind) {
    const TradeCase cases[] = {
        {"food onto clothes: top clothes go", {C, C, C, C, C}, F, {C, C, C, C, F}, true},
        {"clothes onto mixed: the food goes", {C, C, F, C, C}, C, {C, C, C, C, C}, true},
        {"clothes onto clothes: nothing", {C, C, C, C, C}, C, {C, C, C, C, C}, false},
    };
    for (const TradeCase& c : cases) {
        SCOPED_TRACE(c.name);
        StackWorld w;
        for (EItemType k : c.pile) w.stack->AddToStack(w.Spawn(k, {2, 0, 2}));
        w.Run(0.6f);
        // Keeps references of its own, because the pile drops its entry for the traded item. A
        // reference turns false once its object is destroyed, which is how the loss is counted
        // later.
        std::vector<engine::Ref<ItemComponent>> before(w.Pile().begin(), w.Pile().end());
        ItemComponent* arriving = w.Spawn(c.arriving, {4, 0, 4});
        engine::Ref<ItemComponent> arrivingRef = arriving;
        w.stack->AddToStack(arriving);
        w.Run(0.6f);
        EXPECT_EQ(w.PileKinds(), c.expected);
        EXPECT_EQ(w.labelText->text, "MAX");
        const bool inPile = w.Pile().back() == arrivingRef;
        EXPECT_EQ(inPile, c.added);
        if (!c.added) {
            // Must hold before the raw pointer is used below; a destroyed item would leave it
            // dangling.
            ASSERT_TRUE(arrivingRef);
            // A refused item stays where it lay and is not marked as stacked.
            ExpectNear(arriving->transform().position(), {4, 0, 4});
            EXPECT_FALSE(arriving->inStack);
        } else {
            // The traded item is destroyed; the rest stay, re-laid on each other.
            int gone = 0;
            for (auto& r : before) gone += r ? 0 : 1;
            EXPECT_EQ(gone, 1);
            for (size_t i = 0; i < w.Pile().size(); ++i)
                ExpectNear(w.Pile()[i]->transform().position(), w.RestingPlace(i), 1e-3f);
        }
    }
}

TEST(StackSystem, RemovalRelaysPileWithinATenthOfASecond) {
    StackWorld w;
    w.Give({C, F, F});
    // Fetched before the erase, which removes the pile's own reference to the item.
    ItemComponent* bottom = w.Pile()[0].Get();
    w.Pile().erase(w.Pile().begin());
    w.world->Destroy(&bottom->gameObject());
    // The pile was changed directly, so this signal is what tells the system to lay it out again.
    // While items slide, animate is off; it comes back between 0.06 and 0.12 seconds later.
    engine::Signals::Get<RemoveItemInStackSignal>().Dispatch();
    EXPECT_FALSE(w.Pile()[0]->animate);
    w.Run(0.06f);
    EXPECT_FALSE(w.Pile()[0]->animate) << "still sliding half way";
    w.Run(0.06f);
    EXPECT_TRUE(w.Pile()[0]->animate);
    EXPECT_TRUE(w.Pile()[1]->animate);
    ExpectNear(w.Pile()[0]->transform().position(), w.stackPoint->transform.position(), 1e-3f);
    ExpectNear(w.Pile()[1]->transform().position(), w.RestingPlace(1), 1e-3f);
    EXPECT_EQ(w.labelText->text, "2/5");
}

TEST(StackSystem, ThePileNeverStandsBetweenTheCameraAndTheAvatar) {
    // The camera looks from the south (-z). Whichever way the avatar faces,
    // its pile ends up level with it or north of it, never south.
    struct Heading {
        const char* name;
        float yaw;
        float minNorth;  // how far north of the avatar the pile rests, at least
    };
    const Heading headings[] = {
        {"down the screen: on its back", 180.0f, 0.3f},
        {"sideways: on its back", 90.0f, -0.01f},
        {"up the screen: carried in front", 0.0f, 0.3f},
        {"up and across", 35.0f, 0.2f},
    };
    for (const Heading& h : headings) {
        SCOPED_TRACE(h.name);
        StackWorld w;
        w.Give({C, C, C});
        // Turned after the pile was built, so the stack point has to move with items already on
        // it. Its usual offset is 0.4 behind the avatar: north when facing 180, level when facing
        // 90, but south when facing 0, where it must go to the front instead.
        w.avatarObject->transform.SetEulerAngles({0.0f, h.yaw, 0.0f});
        w.Run(1.0f);
        const glm::vec3 avatar = w.avatarObject->transform.position();
        EXPECT_GE(w.stackPoint->transform.position().z - avatar.z, h.minNorth);
        for (auto& item : w.stack->pile)
            EXPECT_GE(item->transform().position().z - avatar.z, h.minNorth - 0.05f);
    }
}

TEST(StackSystem, SwayKeepsSecondItemOnFirstAndHidesPileInRaid) {
    StackWorld w;
    w.Give({C, C, C, C});
    w.avatarObject->transform.SetPosition({2, 0, 1});
    // Kept to 0.04 seconds so that the upper items are still lagging; a longer run would let them
    // catch up.
    w.Run(0.04f);
    const glm::vec3 a = w.Pile()[0]->transform().position();
    const glm::vec3 b = w.Pile()[1]->transform().position();
    EXPECT_FLOAT_EQ(a.x, b.x);
    EXPECT_FLOAT_EQ(a.z, b.z);
    // The top trails behind the bottom while the avatar moves.
    const glm::vec3 top = w.Pile()[3]->transform().position();
    // The avatar jumped toward +x, so trailing means a smaller x.
    EXPECT_LT(top.x, a.x);
    w.raid.Set(true);
    w.Run(0.02f);
    // A raid only switches the objects off. The pile keeps its entries, and the same items show
    // again afterwards.
    for (auto& r : w.Pile()) EXPECT_FALSE(r->gameObject().activeSelf());
    w.raid.Set(false);
    w.Run(0.02f);
    for (auto& r : w.Pile()) EXPECT_TRUE(r->gameObject().activeSelf());
}

}  // namespace
