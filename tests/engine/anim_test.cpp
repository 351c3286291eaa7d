// Animator parameters addressed by hash.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/scene/scene_parts.h"
#include "engine/ui/register.h"

using namespace engine;

namespace {

// FNV-1a reference values, checked at compile time as the game relies on it.
static_assert(AnimatorHash("") == 0x811c9dc5u);
static_assert(AnimatorHash("a") == 0xe40c292cu);
static_assert(AnimatorHash("foobar") == 0xbf9cf968u);
// The parameter constants below carry this same hash, so a call given a constant and one given a
// raw AnimatorHash reach the same parameter.
static_assert(AnimParam("Move").hash == AnimatorHash("Move"));

constexpr AnimParam kMove{"Move"};
constexpr AnimParam kStack{"Stack"};
constexpr AnimParam kRaid{"Raid"};

class AnimatorTest : public ::testing::Test {
protected:
    VirtualClock clock;
    // Members are initialised in the order they are declared: the world takes the clock and the
    // animator is created in the world, so these three must stay in this order.
    World world{clock, AddSceneParts};
    Animator* animator = world.CreateObject("prisoner")->AddComponent<Animator>();
};

TEST_F(AnimatorTest, BoolsAreIndependentAndRememberWhenTheyChanged) {
    EXPECT_FALSE(animator->GetBool(kMove));
    EXPECT_EQ(animator->FindBool(kMove), nullptr) << "reading creates nothing";

    world.time.time = 2.0;
    animator->SetBool(kMove, true);
    // Writes the value that an unset bool already reads as. It still takes a slot and a change
    // time, which sets a parameter written as false apart from one never written.
    animator->SetBool(kStack, false);
    EXPECT_TRUE(animator->GetBool(kMove));
    EXPECT_FALSE(animator->GetBool(kStack));
    EXPECT_EQ(animator->FindBool(kStack)->changedAt, 2.0) << "the first write counts as a change";

    world.time.time = 5.0;
    animator->SetBool(kMove, true);  // same value: not a change
    EXPECT_EQ(animator->FindBool(kMove)->changedAt, 2.0);
    // Goes by raw hash instead of the constant. The count of 2 at the end shows that it found the
    // slot of kMove and took no third one.
    animator->SetBool(AnimatorHash("Move"), false);
    EXPECT_FALSE(animator->GetBool(kMove));
    EXPECT_EQ(animator->FindBool(kMove)->changedAt, 5.0);
    EXPECT_EQ(animator->BoolCount(), 2u);
}

TEST_F(AnimatorTest, TriggersCountFiresAndKeepTheLastFireTime) {
    EXPECT_EQ(animator->FireCount(kRaid), 0u);
    // A negative time stands for never fired, so it can't be confused with a fire at time 0.
    EXPECT_LT(animator->LastFireTime(kRaid), 0.0);
    animator->ResetTrigger(kRaid);
    EXPECT_EQ(animator->TriggerCount(), 0u) << "resetting an unknown trigger takes no slot";

    world.time.time = 1.0;
    animator->SetTrigger(kRaid);
    world.time.time = 1.5;
    animator->SetTrigger(kRaid);
    EXPECT_EQ(animator->FireCount(kRaid), 2u);
    EXPECT_EQ(animator->LastFireTime(kRaid), 1.5);
    EXPECT_TRUE(animator->FindTrigger(kRaid)->pending);

    animator->ResetTrigger(kRaid);
    EXPECT_FALSE(animator->FindTrigger(kRaid)->pending);
    EXPECT_EQ(animator->FireCount(kRaid), 2u) << "reset keeps the history";

    // The reset above left nothing pending, so the trigger is set once more. The first consume
    // takes the pending fire and the second finds none, although the fire count is not zero.
    animator->SetTrigger(kRaid);
    EXPECT_TRUE(animator->ConsumeTrigger(kRaid));
    EXPECT_FALSE(animator->ConsumeTrigger(kRaid));
    // A trigger and a bool of the same name are separate parameters.
    EXPECT_FALSE(animator->GetBool(kRaid));
}

TEST_F(AnimatorTest, DisabledAnimatorStillRecords) {
    animator->SetEnabled(false);
    world.time.time = 4.0;
    animator->SetBool(kMove, true);
    animator->SetTrigger(kRaid);
    EXPECT_TRUE(animator->GetBool(kMove));
    EXPECT_EQ(animator->FireCount(kRaid), 1u);
    EXPECT_EQ(animator->LastFireTime(kRaid), 4.0);
    EXPECT_FALSE(animator->enabled);
}

TEST_F(AnimatorTest, ParametersBeyondCapacityAreDroppedNotCorrupting) {
    // Plain consecutive numbers serve as hashes here, which makes them distinct and fills each
    // bool slot exactly once. The write of kMove that follows is then the first without room.
    for (uint32_t i = 0; i < Animator::kCapacity; ++i) animator->SetBool(1000 + i, true);
    animator->SetBool(kMove, true);
    EXPECT_FALSE(animator->GetBool(kMove));
    EXPECT_EQ(animator->droppedParameters, 1u);
    // Reads all the earlier bools again, to show that the dropped write replaced none of them.
    for (uint32_t i = 0; i < Animator::kCapacity; ++i) EXPECT_TRUE(animator->GetBool(1000 + i));
    // Triggers have their own room.
    animator->SetTrigger(kMove);
    EXPECT_EQ(animator->FireCount(kMove), 1u);
}

TEST_F(AnimatorTest, RegisteredForTheLoader) {
    ComponentRegistry registry;
    RegisterAnimComponents(registry);
    const ComponentType* type = registry.Find("Animator");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type, registry.Find<Animator>());
    ASSERT_NE(type->create, nullptr);
    // The temporary owner returned by create lives until the end of this statement, so the cast
    // looks at a live object. It checks the real type behind the base pointer.
    EXPECT_NE(dynamic_cast<Animator*>(type->create().get()), nullptr);
}

}  // namespace
