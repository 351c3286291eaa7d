/*
 * Runs tweens through fixed steps of 1/60 second and checks the values they write, the frame on
 * which they end and the callbacks they fire. The fixture's world steps the runner it shares with
 * the tests, so durations can be counted in frames: 0.5 seconds are 30. A typical test starts a
 * tween, keeps its handle, runs some frames, then looks at the target and asks the handle whether
 * the tween is still active. Sequences take in tweens made beforehand and decide when these play.
 * The replaced allocation functions act on the whole program, but their count is read only by the
 * last test.
 */
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/world.h"
#include "engine/scene/scene_parts.h"
#include "engine/time/clock.h"

// Counts heap allocations, to show that a running tween costs none per
// frame. Weak, so that another counter elsewhere in this test program wins;
// the test then notices its own counter is idle and skips.
namespace {
// Atomic because operator new may be called from several threads. It is initialised at compile
// time, so allocations made by other static objects at start-up already find it ready.
std::atomic<long> allocationCount{0};
}  // namespace
// The default array form of new calls this one, and so does the standard allocator behind
// std::vector, so their allocations are counted too.
__attribute__((weak)) void* operator new(std::size_t size) {
    ++allocationCount;
    // malloc(0) may return null without being out of memory, while operator new must return a
    // usable pointer for size 0, hence at least one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Has to match the malloc above: once operator new is replaced, its memory must go back through
// free.
__attribute__((weak)) void operator delete(void* p) noexcept {
    std::free(p);
}
// The form that also receives the size, which compilers may call instead of the plain one. free
// does not need the size, so it is ignored.
__attribute__((weak)) void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace engine {
namespace {

constexpr float kStep = 1.0f / 60.0f;

// A component with plain fields, enough to try the tweens that take a pointer to a member. The
// colour starts with all four parts at 1.
struct Swatch : Component {
    glm::vec4 color{1.0f};
    float fill = 1.0f;
};

class TweenTest : public ::testing::Test {
protected:
    TweenTest() : world(clock, AddSceneParts) {}

    void Frames(int n) {
        // Each call steps the whole world, so objects destroyed during a frame are really gone at
        // its end, as several tests below rely on.
        for (int i = 0; i < n; ++i) world.Frame(kStep);
    }
    // Frames covering `seconds` of game time.
    void Run(float seconds) { Frames(static_cast<int>(std::lround(seconds / kStep))); }

    // The order of these three members matters: the world is built with the clock, and the runner
    // is fetched from the world.
    VirtualClock clock;
    World world;
    TweenRunner& tweens = engine::Tweens(world);
};

// Compares each part separately, so a failure shows which axis is off. The tolerance is absolute
// and applies to each axis.
void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// --- eases --------------------------------------------------------------------

TEST(EaseTest, CurvesStartAtZeroEndAtOneAndClamp) {
    // Goes through the name table of the enum, so an ease added there is tested without a change
    // here. The inputs -3 and 7 lie outside the range and must act like 0 and 1.
    for (const auto& [ease, name] : EnumNames<Ease>::values) {
        SCOPED_TRACE(std::string(name));
        EXPECT_NEAR(Evaluate(ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(Evaluate(ease, 1.0f), 1.0f, 1e-6f);
        EXPECT_NEAR(Evaluate(ease, -3.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(Evaluate(ease, 7.0f), 1.0f, 1e-6f);
    }
}

TEST(EaseTest, MidpointsHaveTheirShape) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The numbers follow from the formulas. InOutQuad is 2t² in the first half, so 0.25 gives
    // 0.125, and mirrored in the second, so 0.75 gives 0.875. OutCubic at 0.5 is 1 - 0.5³ = 0.875.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},         {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutBounce, 0.5f, 0.765625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EnumToString(c.ease)));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);  // overshoots, then settles
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);   // winds up first
    EXPECT_GT(Evaluate(Ease::OutElastic, 0.15f), 1.0f);
}

// --- float tweens -----------------------------------------------------------------

TEST_F(TweenTest, FloatTweenFollowsOutQuadAndCompletesOnce) {
    std::vector<float> values;
    int completed = 0;
    // No ease is set, so this also fixes the default: out-quad at half time is 1 - 0.5² = 0.75, or
    // 7.5 on the way to 10.
    const Tween t =
        tweens.To(0.0f, 10.0f, 1.0f, [&](float v) { values.push_back(v); }).OnComplete([&] { ++completed; });
    Run(0.5f);
    // One call for each of the 30 frames and none when the tween is created.
    ASSERT_EQ(values.size(), 30u);
    EXPECT_NEAR(values.back(), 7.5f, 1e-3f);  // out-quad at half time
    for (size_t i = 1; i < values.size(); ++i) EXPECT_GT(values[i], values[i - 1]);
    EXPECT_TRUE(t.IsActive());

    Run(0.5f);
    EXPECT_FLOAT_EQ(values.back(), 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    // Taken after the end, to show that neither the setter nor OnComplete runs again during the
    // next ten frames.
    const size_t calls = values.size();
    Frames(10);
    EXPECT_EQ(values.size(), calls);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, ZeroDurationEndsOnFirstFrameAndLoopsRepeat) {
    float v = -1.0f;
    int done = 0;
    // With no duration there is no fraction to compute, so the first frame must go straight to the
    // end value and complete.
    tweens.To(0.0f, 3.0f, 0.0f, [&](float x) { v = x; }).OnComplete([&] { ++done; });
    Frames(1);
    EXPECT_FLOAT_EQ(v, 3.0f);
    EXPECT_EQ(done, 1);

    float w = 0.0f;
    int loopsDone = 0;
    // Three rounds of 0.5 seconds make 1.5 in all, and OnComplete belongs to the last round only.
    // The runs below stop at 0.75, 1.45 and 1.55 seconds: in the second round, just before the end
    // and just after it.
    tweens.To(0.0f, 1.0f, 0.5f, [&](float x) { w = x; }).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] {
        ++loopsDone;
    });
    Run(0.75f);  // half way through the second round
    EXPECT_NEAR(w, 0.5f, 1e-3f);
    Run(0.7f);
    EXPECT_EQ(loopsDone, 0);
    Run(0.1f);
    EXPECT_EQ(loopsDone, 1);
    EXPECT_FLOAT_EQ(w, 1.0f);
}

TEST_F(TweenTest, FloatTweenWithTargetDiesWithIt) {
    GameObject* owner = world.CreateObject("owner");
    int updates = 0, completed = 0;
    // A tween that only calls a function has no object of its own; SetTarget ties its life to the
    // owner.
    const Tween t =
        tweens.To(0, 1, 1.0f, [&](float) { ++updates; }).SetTarget(*owner).OnComplete([&] { ++completed; });
    Frames(3);
    world.Destroy(owner);
    Frames(1);  // destruction happens at the end of this frame
    // Counted after the frame that destroys the owner, since the tween may still update during
    // that frame.
    const int seen = updates;
    Run(2.0f);
    EXPECT_EQ(updates, seen);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(t.IsActive());
}

// --- transforms -------------------------------------------------------------------

TEST_F(TweenTest, MoveCapturesStartWhenDelayEnds) {
    GameObject* o = world.CreateObject("mover");
    tweens.Move(o->transform, {10, 0, 0}, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    Run(0.25f);
    ExpectVec(o->transform.position(), {0, 0, 0});
    o->transform.SetPosition({4, 0, 0});  // moved during the delay: the tween starts from here
    // The first 0.25 seconds use up the rest of the delay, the other 0.5 are half of the move: 4 +
    // 0.5 × (10 - 4) = 7. A start captured at creation would give 5.
    Run(0.75f);
    ExpectVec(o->transform.position(), {7, 0, 0}, 1e-3f);
    Run(0.5f);
    ExpectVec(o->transform.position(), {10, 0, 0});
}

TEST_F(TweenTest, LocalMoveAndScaleReachTheirEnds) {
    GameObject* parent = world.CreateObject("parent");
    parent->transform.SetPosition({100, 0, 0});
    GameObject* child = world.CreateObject("child", parent);
    // The goal is in the parent's space: with the parent at x = 100, local (0, 2, 0) is (100, 2,
    // 0) in the world. Two tweens run on one transform here without disturbing each other.
    tweens.LocalMove(child->transform, {0, 2, 0}, 0.2f);
    tweens.Scale(child->transform, glm::vec3(0.5f), 0.2f);
    Run(0.2f);
    ExpectVec(child->transform.localPosition(), {0, 2, 0});
    ExpectVec(child->transform.position(), {100, 2, 0});
    ExpectVec(child->transform.localScale(), glm::vec3(0.5f));
}

TEST_F(TweenTest, RotateTakesTheShortWay) {
    struct Case {
        float fromYaw, toYaw, midYaw;
    };
    // From 350 to 10 the short way is 20 degrees through 0, while plain interpolation of the
    // angles would pass 180. From 170 to -170 it is the reverse: the short way does pass 180. The
    // last case needs no wrapping.
    const Case cases[] = {{350, 10, 0}, {10, 350, 0}, {170, -170, 180}, {0, 90, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fromYaw);
        GameObject* o = world.CreateObject("turner");
        o->transform.SetEulerAngles({0, c.fromYaw, 0});
        tweens.RotateEuler(o->transform, {0, c.toYaw, 0}, 1.0f).SetEase(Ease::Linear);
        Run(0.5f);
        const glm::quat mid = Transform::QuatFromEuler({0, c.midYaw, 0});
        // A quaternion and its negative are the same rotation, so the absolute value of the dot
        // product is what has to be close to 1.
        EXPECT_NEAR(std::abs(glm::dot(o->transform.rotation(), mid)), 1.0f, 1e-4f);
        Run(0.5f);
        const glm::quat end = Transform::QuatFromEuler({0, c.toYaw, 0});
        EXPECT_NEAR(std::abs(glm::dot(o->transform.rotation(), end)), 1.0f, 1e-5f);
    }
}

TEST_F(TweenTest, TweenOfDestroyedTargetStopsSilently) {
    GameObject* o = world.CreateObject("doomed");
    int updates = 0, completed = 0;
    const Tween t = tweens.Move(o->transform, {5, 0, 0}, 1.0f).OnUpdate([&] { ++updates; }).OnComplete([&] {
        ++completed;
    });
    auto* swatch = world.CreateObject("panel")->AddComponent<Swatch>();
    const Tween c =
        tweens.Colour(*swatch, &Swatch::color, glm::vec4(0, 0, 0, 1), 1.0f).OnComplete([&] { ++completed; });
    Frames(5);
    world.Destroy(o);
    // Only the component is destroyed and its object stays. The colour tween must still end,
    // because it writes to a field of the component.
    world.Destroy(swatch);
    Frames(1);
    // Updates up to and including the frame of the destruction are allowed; from here on the
    // number must not change, and neither tween may report completion.
    const int seen = updates;
    Run(2.0f);
    EXPECT_EQ(updates, seen);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(c.IsActive());
    // Killing or completing a dead tween is harmless.
    tweens.Kill(t, true);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, PunchAndShakeReturnToTheStart) {
    GameObject* o = world.CreateObject("bouncer");
    o->transform.SetLocalPosition({1, 2, 3});
    float maxRise = 0.0f;
    bool wentBelow = false;
    // The rise is measured from the start height of 2. Within the first half of the time it must
    // pass 25, stay within the punch of 50, and also swing to the other side.
    tweens.PunchPosition(o->transform, {0, 50, 0}, 0.3f, 10, 1.0f).OnUpdate([&] {
        const float dy = o->transform.localPosition().y - 2.0f;
        maxRise = std::max(maxRise, dy);
        wentBelow = wentBelow || dy < -1.0f;
    });
    tweens.PunchScale(o->transform, glm::vec3(0.3f), 0.5f);
    Run(0.15f);
    EXPECT_GT(maxRise, 25.0f);
    EXPECT_LE(maxRise, 50.0f + 1e-3f);
    EXPECT_TRUE(wentBelow);
    // Together with the first 0.15 this makes 0.55 seconds, past the end of both the 0.3 second
    // position punch and the 0.5 second scale punch.
    Run(0.4f);
    // The start is not the origin, so this shows a return to the captured position and not a reset
    // to zero.
    ExpectVec(o->transform.localPosition(), {1, 2, 3});
    ExpectVec(o->transform.localScale(), glm::vec3(1.0f));

    GameObject* bar = world.CreateObject("bar");
    bar->transform.SetLocalPosition({5, 5, 0});
    float maxOffset = 0.0f;
    // The strength is given for each axis. With 10 on x and on y the offset can be at most 10 ×
    // √2, about 14.14, which is the upper bound checked below.
    tweens.ShakePosition(bar->transform, 0.4f, {glm::vec3(10, 10, 0), 10, 90.0f, true}).OnUpdate([&] {
        const glm::vec3 d = bar->transform.localPosition() - glm::vec3(5, 5, 0);
        maxOffset = std::max(maxOffset, glm::length(d));
        EXPECT_FLOAT_EQ(d.z, 0.0f);  // zero z strength keeps it flat
    });
    tweens.ShakeRotation(bar->transform, 0.4f, {glm::vec3(0, 30, 0)});
    Run(0.4f);
    EXPECT_GT(maxOffset, 2.0f);
    EXPECT_LE(maxOffset, 10.0f * std::sqrt(2.0f) + 1e-3f);
    ExpectVec(bar->transform.localPosition(), {5, 5, 0});
    // The quaternion takes w first, so (1, 0, 0, 0) is no rotation, which is where the bar
    // started.
    EXPECT_NEAR(std::abs(glm::dot(bar->transform.localRotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f);
}

TEST_F(TweenTest, ComponentFieldsTween) {
    auto* swatch = world.CreateObject("image")->AddComponent<Swatch>();
    swatch->fill = 0.2f;
    // The start is read from the field: half way from 0.2 to 1 is 0.2 + 0.4 = 0.6. The colour
    // tween keeps the default ease, so only its end is checked.
    tweens.Fill(*swatch, &Swatch::fill, 1.0f, 0.3f).SetEase(Ease::Linear);
    tweens.Colour(*swatch, &Swatch::color, glm::vec4(0, 0.5f, 1, 0), 0.3f);
    Run(0.15f);
    EXPECT_NEAR(swatch->fill, 0.6f, 1e-3f);
    Run(0.15f);
    EXPECT_FLOAT_EQ(swatch->fill, 1.0f);
    // Compared without tolerance: the last step must leave exactly the end value, not an
    // interpolation close to it.
    EXPECT_EQ(swatch->color, glm::vec4(0, 0.5f, 1, 0));
}

// --- killing ----------------------------------------------------------------------

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    for (const bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        GameObject* o = world.CreateObject("mover");
        int completed = 0;
        const Tween t = tweens.Move(o->transform, {8, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
        Run(0.5f);
        const glm::vec3 mid = o->transform.position();
        // Kill acts at once, before another frame. With complete set it jumps to x = 8 and fires
        // OnComplete inside this call; without it the object stays where it is.
        tweens.Kill(t, complete);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(completed, complete ? 1 : 0);
        ExpectVec(o->transform.position(), complete ? glm::vec3(8, 0, 0) : mid);
        // A further second, longer than the tween had left, shows that nothing moves or completes
        // a second time.
        Run(1.0f);
        EXPECT_EQ(completed, complete ? 1 : 0);
        ExpectVec(o->transform.position(), complete ? glm::vec3(8, 0, 0) : mid);
    }
}

TEST_F(TweenTest, KillTargetEndsOnlyThatTargetsTweens) {
    GameObject* a = world.CreateObject("a");
    GameObject* b = world.CreateObject("b");
    std::vector<const char*> order;
    tweens.Move(a->transform, {1, 0, 0}, 1.0f).OnComplete([&] { order.push_back("move"); });
    // Not started yet (delay): completing still jumps to its end.
    tweens.Scale(a->transform, glm::vec3(2.0f), 1.0f).SetDelay(5.0f).OnComplete([&] {
        order.push_back("scale");
    });
    const Tween other = tweens.Move(b->transform, {0, 0, 1}, 1.0f);
    // The sequence drives both objects. After 0.25 seconds it is half way through the part for b,
    // and the part for a has not begun.
    Sequence seq = tweens.CreateSequence();
    seq.Append(tweens.LocalMove(b->transform, {0, 3, 0}, 0.5f))
        .Append(tweens.LocalMove(a->transform, {0, 0, 9}, 0.5f));
    seq.OnComplete([&] { order.push_back("sequence"); });
    Run(0.25f);

    EXPECT_TRUE(tweens.HasTweens(a->handle()));
    // Three are ended: the move, the scale and the sequence, which counts as one although only its
    // second child targets a. Completing the sequence also finishes the child for b, which is why
    // y is 3 below.
    EXPECT_EQ(tweens.KillTarget(a->transform, true), 3);
    EXPECT_EQ(order, (std::vector<const char*>{"move", "scale", "sequence"}));
    // The move ends first; the sequence's local move then starts from there.
    ExpectVec(a->transform.position(), {0, 0, 9});
    ExpectVec(a->transform.localScale(), glm::vec3(2.0f));
    EXPECT_NEAR(b->transform.localPosition().y, 3.0f, 1e-4f);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_TRUE(other.IsActive());
    EXPECT_FALSE(tweens.HasTweens(a->handle()));

    const glm::vec3 bNow = b->transform.position();
    // Only the separate move of b is left to end. This call passes the object and the one above a
    // transform; both name the same target.
    EXPECT_EQ(tweens.KillTarget(*b, false), 1);
    Run(1.0f);
    ExpectVec(b->transform.position(), bNow);
}

TEST_F(TweenTest, ClearKillsEverythingWithoutCompleting) {
    int completed = 0;
    for (int i = 0; i < 5; ++i) tweens.To(0, 1, 1.0f, [](float) {}).OnComplete([&] { ++completed; });
    Frames(2);
    tweens.Clear();
    // The count is 0 as soon as Clear returns, without a frame in between to tidy up.
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    Run(2.0f);
    EXPECT_EQ(completed, 0);
}

// --- sequences --------------------------------------------------------------------

TEST_F(TweenTest, SequenceAppendJoinTiming) {
    GameObject* coin = world.CreateObject("coin");
    std::vector<std::pair<const char*, int>> events;  // name, frame
    int frame = 0;
    // The returned callback refers to frame and so records its value when it fires, not when it is
    // made. The name is captured by value, because the parameter ends with this call.
    auto mark = [&](const char* name) {
        return [&events, &frame, name] { events.push_back({name, frame}); };
    };

    const Tween first = tweens.Move(coin->transform, {1, 0, 0}, 0.5f).OnComplete(mark("first"));
    const Tween joined = tweens.Scale(coin->transform, glm::vec3(0.5f), 0.25f).OnComplete(mark("joined"));
    const Tween second = tweens.Move(coin->transform, {1, 1, 0}, 0.25f).OnComplete(mark("second"));
    Sequence seq = tweens.CreateSequence();
    // Join starts at the same time as the tween appended before it. The first ends at 0.5 s (frame
    // 30), the joined at 0.25 (15), the second at 0.75 (45); the interval leads to 1.0 (60), where
    // the callback fires and then the sequence completes.
    seq.Append(first).Join(joined).Append(second).AppendInterval(0.25f).AppendCallback(mark("callback"));
    seq.OnComplete(mark("sequence"));

    // The outer variable is advanced before each step, so callbacks record the frame in progress,
    // counted from 1. Running to 80 would reveal late or repeated events.
    for (frame = 1; frame <= 80; ++frame) {
        world.Frame(kStep);
        if (frame == 30) {
            // The second move has not begun: the coin sits where the first left it.
            ExpectVec(coin->transform.position(), {1, 0, 0}, 1e-3f);
            ExpectVec(coin->transform.localScale(), glm::vec3(0.5f));
        }
    }
    const std::vector<std::pair<const char*, int>> expected = {
        {"joined", 15}, {"first", 30}, {"second", 45}, {"callback", 60}, {"sequence", 60}};
    EXPECT_EQ(events, expected);
    ExpectVec(coin->transform.position(), {1, 1, 0});
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(first.IsActive());
}

TEST_F(TweenTest, KillingASequenceKillsItsChildren) {
    GameObject* o = world.CreateObject("o");
    int completed = 0;
    const Tween a = tweens.Move(o->transform, {1, 0, 0}, 0.5f).OnComplete([&] { ++completed; });
    const Tween b = tweens.Move(o->transform, {2, 0, 0}, 0.5f).OnComplete([&] { ++completed; });
    Sequence seq = tweens.CreateSequence().Append(a).Append(b);
    Run(0.25f);
    EXPECT_TRUE(a.IsActive());
    // One child is half way and the other is still waiting. Both handles must go inactive, and x
    // staying below 1 shows that neither jumped to its end.
    seq.Kill();
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    Run(1.0f);
    EXPECT_EQ(completed, 0);
    EXPECT_LT(o->transform.position().x, 1.0f);
}

TEST_F(TweenTest, SequenceDiesWhenAChildsTargetDies) {
    GameObject* coin = world.CreateObject("coin");
    int completed = 0;
    Sequence seq = tweens.CreateSequence();
    seq.Append(tweens.Move(coin->transform, {1, 0, 0}, 0.2f))
        .Append(tweens.Move(coin->transform, {2, 0, 0}, 0.2f));
    seq.OnComplete([&] { ++completed; });
    Run(0.1f);
    // Happens during the first child. The sequence must end as a whole and silently: it may not
    // skip ahead to the second child or count as completed.
    world.Destroy(coin);
    Run(1.0f);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(seq.IsActive());
}

// --- callbacks during the update ------------------------------------------------------

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
    float chained = 0.0f;
    int chainedDone = 0;
    float victim = 0.0f;
    Tween victimTween;
    // The callback refers to victimTween, which is assigned only afterwards. That is in order
    // because callbacks run during frames, and the first frame comes later.
    tweens.To(0, 1, 0.1f, [](float) {}).OnComplete([&] {
        // Started inside the update: runs from the next frame on.
        tweens.To(0, 5, 0.1f, [&](float v) { chained = v; }).OnComplete([&] { ++chainedDone; });
        victimTween.Kill();
    });
    victimTween = tweens.To(0, 1, 1.0f, [&](float v) { victim = v; });
    Run(0.1f);
    EXPECT_FLOAT_EQ(chained, 0.0f);
    // The kill comes in the middle of an update, so the victim may or may not have moved in that
    // frame. What counts is that this value stays the same afterwards.
    const float victimAtKill = victim;
    EXPECT_FALSE(victimTween.IsActive());
    Run(0.1f);
    EXPECT_FLOAT_EQ(chained, 5.0f);
    EXPECT_EQ(chainedDone, 1);
    EXPECT_FLOAT_EQ(victim, victimAtKill);

    // A tween that kills itself from its own update callback.
    int selfUpdates = 0;
    // Declared apart from its assignment so that the lambda can refer to it. The setter does not
    // run before the first frame, when the handle is already filled in.
    Tween self;
    self = tweens.To(0, 1, 1.0f, [&](float) {
        ++selfUpdates;
        self.Kill(true);
    });
    Frames(3);
    EXPECT_EQ(selfUpdates, 1);  // the jump to the end does not re-enter the running callback
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, StaleHandlesNeverReachNewTweens) {
    const Tween old = tweens.To(0, 1, 0.0f, [](float) {});
    Frames(2);  // ended and its slot recycled
    float v = 0.0f;
    const Tween fresh = tweens.To(0, 1, 1.0f, [&](float x) { v = x; });
    // Proves that the slot really was reused, without which the test would show nothing. The two
    // ids share the index, so something else in the handle must tell old from new.
    EXPECT_EQ(old.id().index, fresh.id().index);
    // Asks for completion on purpose: if the old handle reached the new tween, v would jump to 1
    // and the tween would end.
    tweens.Kill(old, true);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FLOAT_EQ(v, 0.0f);
}

TEST_F(TweenTest, SequenceLoopsReplayItsChildren) {
    GameObject* o = world.CreateObject("pulse");
    int callbacks = 0, completed = 0;
    Sequence seq = tweens.CreateSequence();
    // One round lasts 0.2 seconds. The inserted tween ends on its first frame, about 0.05 into
    // each round, so it has fired twice by 0.3 seconds, and both rounds are over at 0.4.
    seq.Append(tweens.Scale(o->transform, glm::vec3(1.3f), 0.1f))
        .Append(tweens.Scale(o->transform, glm::vec3(1.0f), 0.1f))
        .Insert(0.05f, tweens.To(0, 1, 0.0f, [](float) {}).OnComplete([&] { ++callbacks; }))
        .SetLoops(2)
        .OnComplete([&] { ++completed; });
    Run(0.3f);  // half way up in the second round
    EXPECT_EQ(callbacks, 2);
    EXPECT_GT(o->transform.localScale().x, 1.05f);
    EXPECT_EQ(completed, 0);
    Run(0.1f);
    EXPECT_EQ(completed, 1);
    ExpectVec(o->transform.localScale(), glm::vec3(1.0f));
}

TEST_F(TweenTest, RunningTweensAllocateNothingPerFrame) {
    // A new-expression and its delete may be elided as a pair; through a
    // volatile pointer they cannot, so the probe really allocates.
    const long probe = allocationCount;
    int* volatile probed = new int(1);
    delete probed;
    if (allocationCount == probe) GTEST_SKIP() << "allocation counter not in use";

    std::vector<GameObject*> objects;
    objects.reserve(50);
    for (int i = 0; i < 50; ++i) objects.push_back(world.CreateObject("o"));
    float sink = 0.0f;
    for (GameObject* o : objects) {
        // A loop count of -1 repeats without end, so no tween finishes while allocations are
        // counted. The 120 steps cover 2 seconds, four rounds of this move and ten of the 0.2
        // second tween, so restarting a round is measured too.
        tweens.Move(o->transform, {5, 0, 0}, 0.5f).SetLoops(-1);
        tweens.ShakeRotation(o->transform, 0.3f).SetLoops(-1);
        tweens.To(0, 1, 0.2f, [&sink](float v) { sink += v; }).SetLoops(-1).OnUpdate([] {});
        Sequence seq = tweens.CreateSequence();
        seq.Append(tweens.Scale(o->transform, glm::vec3(2.0f), 0.1f)).AppendInterval(0.1f).SetLoops(-1);
    }
    Frames(3);  // first frames start the tweens
    const long before = allocationCount;
    // Calls the runner directly, so that allocations made by other parts of a world frame do not
    // enter the count.
    for (int i = 0; i < 120; ++i) tweens.Update(kStep);
    EXPECT_EQ(allocationCount - before, 0);
    // Four for each of the 50 objects: a sequence counts as one, and the scale tween inside it is
    // not counted separately.
    EXPECT_EQ(tweens.ActiveCount(), 200u);
}

}  // namespace
}  // namespace engine
