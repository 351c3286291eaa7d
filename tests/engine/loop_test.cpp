// Frame loop: routines on both clocks, deferred continuations, fixed steps.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/routines/scheduler.h"
#include "engine/scene/scene_parts.h"

using namespace engine;

namespace {

struct Host : Component {};

Routine WaitGame(uint64_t* resumedAt, World* w) {
    co_await WaitSeconds(0.5);
    *resumedAt = w->time.frameCount;
}

Routine WaitReal(uint64_t* resumedAt, World* w) {
    co_await WaitMs(500);
    *resumedAt = w->time.frameCount;
}

Routine Counter(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await NextFrame();
    }
}

class LoopTest : public ::testing::Test {
protected:
    VirtualClock clock;
    World world{clock, AddSceneParts};
    Host* host = nullptr;
    void SetUp() override { host = world.CreateObject("host")->AddComponent<Host>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0f / 60.0f);
    }
};

TEST_F(LoopTest, GameAndRealWaitsResumeAtTheRightFrame) {
    uint64_t game = 0, real = 0;
    Frames(1);  // start inside a running game: frame 1, t = 1/60
    host->StartRoutine(WaitGame(&game, &world));
    host->StartRoutine(WaitReal(&real, &world));
    Frames(29);
    EXPECT_EQ(game, 0u);
    EXPECT_EQ(real, 0u);
    Frames(1);
    EXPECT_EQ(game, 31u);  // 30 frames of 1/60 s after frame 1
    EXPECT_EQ(real, 31u);
}

TEST_F(LoopTest, RoutinesStartEagerlyAndEndWithTheirOwner) {
    int ticks = 0;
    RoutineHandle h = host->StartRoutine(Counter(&ticks));
    EXPECT_EQ(ticks, 1);  // ran to its first wait at once
    Frames(3);
    EXPECT_EQ(ticks, 4);
    host->StopRoutine(h);
    Frames(2);
    EXPECT_EQ(ticks, 4);

    host->StartRoutine(Counter(&ticks));
    world.Destroy(&host->gameObject());
    Frames(3);
    EXPECT_EQ(ticks, 6);  // one eager run plus the frame of the destroy
    EXPECT_EQ(Routines(world).Count(), 0u);
}

TEST_F(LoopTest, DeferredRunsAfterLateUpdateAndChains) {
    std::vector<int> order;
    world.Defer([&] {
        order.push_back(1);
        world.Defer([&] { order.push_back(2); });
    });
    EXPECT_TRUE(order.empty());
    Frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(LoopTest, FixedStepCountFollowsGameTime) {
    struct Fixed : Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto* f = world.CreateObject("f")->AddComponent<Fixed>();
    Frames(60);  // one second
    EXPECT_EQ(f->steps, 50);
    world.Frame(0.5f);  // a long frame is capped, not stretched
    EXPECT_LE(f->steps, 50 + 9);
}

}  // namespace
