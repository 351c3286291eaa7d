// Frame loop: routines on both clocks, deferred continuations, fixed steps,
// and the parts a world steps beside its scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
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

// A part that writes down each call the world makes of it, as `name`.
template <int N>
struct Recorder final : WorldPart {
    Recorder(std::vector<std::string>& calls, std::string name) : calls(calls), name(std::move(name)) {}
    ~Recorder() override { calls.push_back(name + " gone"); }
    void Step(float dt) override {
        calls.push_back(name + (dt == Time::fixedDeltaTime ? " fixed" : " frame"));
    }
    void Clear() override { calls.push_back(name + " clear"); }
    std::vector<std::string>& calls;
    std::string name;
};

struct Callbacks : Component {
    std::vector<std::string>* calls = nullptr;
    void FixedUpdate() override { calls->push_back("FixedUpdate"); }
    void Update() override { calls->push_back("Update"); }
    void LateUpdate() override { calls->push_back("LateUpdate"); }
};

TEST(WorldPartsTest, EachIsSteppedAtItsStageInTheOrderAddedClearedWithTheSceneAndDestroyedLastFirst) {
    VirtualClock clock;
    std::vector<std::string> calls;
    std::vector<std::string> errors;
    {
        World world{clock};
        Connection log = world.log.Subscribe([&](std::string_view m, LogType t) {
            if (t == LogType::Error) errors.emplace_back(m);
        });
        // Added after-update first, so that the stage and not the order
        // of adding puts the fixed one first.
        auto& a = world.AddPart(std::make_unique<Recorder<1>>(calls, "a"), PartStage::afterUpdate);
        world.AddPart(std::make_unique<Recorder<2>>(calls, "fixed"), PartStage::fixedStep);
        world.AddPart(std::make_unique<Recorder<3>>(calls, "b"), PartStage::afterUpdate);
        // A second of a class is refused: the first stays, stepped once.
        EXPECT_EQ(&world.AddPart(std::make_unique<Recorder<1>>(calls, "a again"), PartStage::fixedStep), &a);
        EXPECT_EQ(world.FindPart<Recorder<1>>(), &a);
        EXPECT_EQ(world.FindPart<Recorder<4>>(), nullptr);
        EXPECT_EQ(errors.size(), 1u);
        world.CreateObject("o")->AddComponent<Callbacks>()->calls = &calls;
        calls.clear();  // the refused one went at once

        world.Frame(0.025f);  // one fixed step, and a frame longer than it
        EXPECT_EQ(calls, (std::vector<std::string>{"FixedUpdate", "fixed fixed", "Update", "a frame",
                                                   "b frame", "LateUpdate"}));
        calls.clear();
        world.ClearScene();
        EXPECT_EQ(calls, (std::vector<std::string>{"a clear", "fixed clear", "b clear"}));
        calls.clear();
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"a clear", "fixed clear", "b clear", "b gone", "fixed gone",
                                               "a gone"}));
}

TEST(WorldPartsTest, AWorldWithoutPartsRunsItsSceneAndRefusesRoutinesWithAnError) {
    VirtualClock clock;
    World world{clock};
    std::vector<std::string> errors;
    Connection log = world.log.Subscribe([&](std::string_view m, LogType t) {
        if (t == LogType::Error) errors.emplace_back(m);
    });
    std::vector<std::string> calls;
    auto* c = world.CreateObject("o")->AddComponent<Callbacks>();
    c->calls = &calls;
    int ticks = 0;
    EXPECT_FALSE(c->StartRoutine(Counter(&ticks)));
    EXPECT_EQ(errors.size(), 1u);
    c->transform().SetLocalPosition({1, 0, 0});  // nobody watches: nothing to tell
    for (int i = 0; i < 3; ++i) world.Frame(Time::fixedDeltaTime);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Update"), 3);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "FixedUpdate"), 3);
    world.Destroy(&c->gameObject());
    world.Frame(Time::fixedDeltaTime);
    EXPECT_EQ(world.ObjectCount(), 0u);
}

}  // namespace
