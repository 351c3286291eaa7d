// The scene side of the renderer without a GL context: primitive meshes, the
// scene walk that turns looks into instances, and figure posing.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "data/figure_kinds.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/look/look.h"
#include "engine/scene/scene_parts.h"
#include "engine/time/clock.h"
#include "render/figure.h"
#include "render/mesh.h"
#include "render/scene_collector.h"

namespace {

using engine::Shape;

// Every triangle's counter-clockwise normal points away from the centre, so
// back-face culling keeps the outside, and its last vertex carries that
// normal for flat shading; flat shapes face up.
TEST(Mesh, TrianglesWindOutwards) {
    for (Shape shape :
         {Shape::box, Shape::cylinder, Shape::capsule, Shape::sphere, Shape::plane, Shape::disc}) {
        render::MeshData m = render::BuildShapeMesh(shape);
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        // The bounds start inside out, so the first position sets both of them.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (auto p : m.positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        const bool flat = shape == Shape::plane || shape == Shape::disc;
        EXPECT_NEAR(hi.x - lo.x, 1.0f, 1e-3f) << static_cast<int>(shape);
        EXPECT_NEAR(hi.z - lo.z, 1.0f, 1e-3f) << static_cast<int>(shape);
        EXPECT_NEAR(hi.y - lo.y, flat ? 0.0f : 1.0f, 1e-4f) << static_cast<int>(shape);
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                      c = m.positions[m.indices[i + 2]];
            // The cross product points towards the side from which a, b, c run counter-clockwise,
            // and its length is twice the triangle's area. Swapping two indices would flip it and
            // fail the outward check below.
            glm::vec3 n = glm::cross(b - a, c - a);
            ASSERT_GT(glm::length(n), 1e-7f) << "degenerate triangle in shape " << static_cast<int>(shape);
            // For a solid, the triangle's own centre serves as the outward direction. That holds
            // for convex shapes built around the origin; a hollow or off-centre mesh would need
            // another reference.
            glm::vec3 outward = flat ? glm::vec3(0, 1, 0) : (a + b + c) / 3.0f;
            EXPECT_GT(glm::dot(n, outward), 0.0f)
                << "shape " << static_cast<int>(shape) << " triangle " << i / 3;
            // Flat shading reads the face's normal from the triangle's last vertex.
            ASSERT_EQ(m.normals.size(), m.positions.size());
            // Only the last index of each triangle is checked, so a vertex may be shared as long
            // as it is last in triangles of one facing. The limit of 0.9999 allows a unit normal
            // to stray by about 0.8 degrees.
            EXPECT_GT(glm::dot(m.normals[m.indices[i + 2]], glm::normalize(n)), 0.9999f)
                << "shape " << static_cast<int>(shape) << " triangle " << i / 3;
        }
    }
}

// Gives each test its own world, collector and draw list. Tests build objects, call Collect and
// read the list. The list is reused between calls, so the collector has to drop the previous
// frame's instances: the particle test expects empty lists after an earlier Collect filled them.
class CollectorTest : public ::testing::Test {
protected:
    engine::VirtualClock clock;
    // The world is built from the clock, so the clock must stay declared above it; members are
    // initialised in declaration order.
    engine::World world{clock, engine::AddSceneParts};
    render::SceneCollector collector;
    render::DrawList list;
    // A camera at the south looking north over the origin.
    glm::mat4 viewProj = glm::perspective(glm::radians(60.0f), 0.5625f, 0.3f, 200.0f) *
                         glm::lookAt(glm::vec3(0, 12, -12), glm::vec3(0), glm::vec3(0, 1, 0));

    // Returns the component so that a test can go on to set its size, offset or shadow, or reach
    // its object. The default colour has an alpha of 1, which sends the mesh to the opaque pass.
    engine::MeshLook* AddMesh(engine::GameObject* o, Shape shape, glm::vec4 color = glm::vec4(1)) {
        auto* m = o->AddComponent<engine::MeshLook>();
        m->shape = shape;
        m->color = color;
        return m;
    }
    void Collect() { collector.Collect(world, viewProj, 1.0f / 60.0f, list); }
};

TEST_F(CollectorTest, GroupsByShapeAndSkipsWhatIsHidden) {
    for (int i = 0; i < 5; ++i) AddMesh(world.CreateObject("box"), Shape::box);
    AddMesh(world.CreateObject("ball"), Shape::sphere);
    AddMesh(world.CreateObject("glass"), Shape::box, {1, 1, 1, 0.4f});
    engine::GameObject* off = world.CreateObject("off");
    AddMesh(off, Shape::box);
    AddMesh(world.CreateObject("offChild", off), Shape::box);
    // Switching off the parent must hide the child as well, though the child itself is never
    // switched off. If either box got through, the opaque count would exceed 5.
    off->SetActive(false);
    AddMesh(world.CreateObject("disabled"), Shape::cylinder)->SetEnabled(false);
    // The camera stands at z = -12 and looks towards +z, so z = -60 is 48 units behind it.
    AddMesh(world.CreateObject("behind"), Shape::box)->gameObject().transform.SetLocalPosition({0, 0, -60});
    Collect();
    EXPECT_EQ(list.opaque[render::ShapeIndex(Shape::box)].size(), 5u);
    EXPECT_EQ(list.opaque[render::ShapeIndex(Shape::sphere)].size(), 1u);
    EXPECT_EQ(list.transparent[render::ShapeIndex(Shape::box)].size(), 1u);
    EXPECT_TRUE(list.opaque[render::ShapeIndex(Shape::cylinder)].empty());
    // Only the box behind the camera counts as culled. The two inactive boxes and the disabled
    // cylinder are skipped without being counted.
    EXPECT_EQ(collector.culledCount(), 1u);
}

TEST_F(CollectorTest, ChildPoseComposesWithParentAndLookOffset) {
    engine::GameObject* parent = world.CreateObject("parent");
    parent->transform.SetLocalPosition({2, 0, 1});
    parent->transform.SetLocalEulerAngles({0, 90, 0});
    parent->transform.SetLocalScale({2, 2, 2});
    engine::GameObject* child = world.CreateObject("child", parent);
    child->transform.SetLocalPosition({0, 0, 1});
    auto* m = AddMesh(child, Shape::box);
    m->size = {0.5f, 1.0f, 0.5f};
    // The offset is in the child's space, so the parent's scale of 2 applies to it too: the box's
    // centre ends up 0.5 * 2 = 1 above the child's position.
    m->offset = {0, 0.5f, 0};
    Collect();
    ASSERT_EQ(list.opaque[0].size(), 1u);
    const glm::mat4& model = list.opaque[0][0].model;
    // The object's centre agrees with the engine's own world position.
    glm::vec3 expected = child->transform.TransformPoint(m->offset);
    EXPECT_NEAR(glm::distance(glm::vec3(model[3]), expected), 0.0f, 1e-4f);
    // Full extents: size times the inherited scale.
    EXPECT_NEAR(glm::length(glm::vec3(model[1])), 2.0f, 1e-4f);
    // The length of a model matrix column is the full extent along that axis: 0.5 * 2 = 1 for x
    // here, and 1 * 2 = 2 for y above. Lengths ignore the parent's quarter turn.
    EXPECT_NEAR(glm::length(glm::vec3(model[0])), 1.0f, 1e-4f);
}

TEST_F(CollectorTest, ShadowsUnderFiguresAndShadowCastersOnly) {
    AddMesh(world.CreateObject("crate"), Shape::box)->castShadow = true;
    AddMesh(world.CreateObject("floor"), Shape::plane);
    engine::GameObject* high = world.CreateObject("high");
    high->transform.SetLocalPosition({0, 5, 0});
    AddMesh(high, Shape::box)->castShadow = true;  // too high above the floor to darken it
    world.CreateObject("guy")->AddComponent<engine::FigureLook>();
    Collect();
    // The two are the crate and the figure. The figure gets its shadow without asking for one,
    // while the plane, which leaves castShadow unset, gets none.
    EXPECT_EQ(list.shadows.size(), 2u);
}

TEST_F(CollectorTest, ParticlesLiveForTheBurstDuration) {
    engine::GameObject* o = world.CreateObject("burst");
    auto* b = o->AddComponent<engine::ParticleBurst>();
    b->count = 10;
    b->duration = 0.5f;
    Collect();
    EXPECT_TRUE(list.opaque[0].empty()) << "a burst never played draws nothing";
    // The clock is moved on by hand so that later calls can pass start times before now, 9.7 and
    // 9.4, and so age the burst without waiting.
    world.time.time = 10.0;
    b->Play(world.time.time);
    Collect();
    EXPECT_EQ(list.opaque[0].size(), 10u);
    // And a see-through puff at its heart, which has gone by the second half.
    const auto& puffs = list.transparent[render::ShapeIndex(Shape::sphere)];
    ASSERT_EQ(puffs.size(), 1u);
    EXPECT_GT(puffs[0].color.a, 0.3f);
    // The burst is now 0.3 s old out of 0.5, past its half-way point at 0.25, so the puff is gone
    // while all ten cubes remain.
    b->Play(world.time.time - 0.3);
    Collect();
    EXPECT_EQ(list.opaque[0].size(), 10u);
    EXPECT_TRUE(list.transparent[render::ShapeIndex(Shape::sphere)].empty());
    // At 0.6 s the burst has outlived its 0.5 s, so the cubes must go as well.
    b->Play(world.time.time - 0.6);
    Collect();
    EXPECT_TRUE(list.opaque[0].empty());
}

// The highest part of a figure, in its own space.
float TopOf(const render::DrawList& list, Shape shape) {
    // This compares the centres of parts, not their upper edges, and stays at -1e9 when the figure
    // has no opaque part of that shape.
    float top = -1e9f;
    for (const auto& inst : list.opaque[render::ShapeIndex(shape)]) top = std::max(top, inst.model[3].y);
    return top;
}

// Steps a fresh blend at 60 steps a second for the given time, then emits the figure once. The
// identity matrix keeps the heights in the figure's own space. The input, gesture age included,
// stays the same throughout, so only the blend moves on.
render::DrawList Pose(const engine::FigureLook& look, const render::FigureInput& input, float seconds) {
    render::FigureBlend blend;
    for (float t = 0; t < seconds; t += 1.0f / 60.0f) render::StepFigureBlend(blend, input, 1.0f / 60.0f);
    render::DrawList list;
    render::EmitFigure(look, render::FigureStyleNamed(look.kind), blend, input.gestureAge, glm::mat4(1.0f),
                       list);
    return list;
}

TEST(Figure, HandsUpRaisesTheHandsAboveTheHead) {
    engine::FigureLook look;
    render::FigureInput idle, up;
    up.handsUp = true;
    // The hands are the small skin-coloured cubes.
    auto handsHeight = [&](const render::DrawList& l) {
        // Taking the lower hand means that both must be raised to pass. If no box matched, the
        // result would be 1e9 and the idle check would fail.
        float lowest = 1e9f;
        for (const auto& inst : l.opaque[render::ShapeIndex(Shape::box)]) {
            // Colours are compared exactly, so the hands must be emitted with the look's skin
            // colour unchanged; any tint would hide them from this test.
            if (inst.color == look.skinColor) lowest = std::min(lowest, inst.model[3].y);
        }
        return lowest;
    };
    const float headY = 1.4f;
    EXPECT_LT(handsHeight(Pose(look, idle, 1.0f)), 1.0f);
    EXPECT_GT(handsHeight(Pose(look, up, 1.0f)), headY);
}

// A prisoner standing about now and then does something with his arms (a
// stretch, a wave); walking, or as another kind of figure, he does not.
TEST(Figure, APlainFigureAtRestNowAndThenRaisesAnArm) {
    struct Case {
        const char* what;
        const char* kind;
        bool moving;
        bool raises;
    } cases[] = {
        {"a prisoner standing about", "", false, true},
        {"a prisoner walking", "", true, false},
        {"the avatar standing", "avatar", false, false},
    };
    for (const Case& c : cases) {
        engine::FigureLook look;
        look.kind = c.kind;
        render::FigureInput input;
        input.move = c.moving;
        // The blend has to outlive the frame loop, because EmitFigure is given no running time and
        // the idle movement can advance only through it.
        render::FigureBlend blend;
        float highest = -1e9f;  // the higher hand over 21 s: three of the idle clock's cycles
        for (float t = 0.0f; t < 21.0f; t += 1.0f / 30.0f) {
            render::StepFigureBlend(blend, input, 1.0f / 30.0f);
            render::DrawList list;
            // A gesture age of -1 means that no gesture is playing, so a raised hand can come only
            // from the idle movement.
            render::EmitFigure(look, render::FigureStyleNamed(look.kind), blend, -1.0f, glm::mat4(1.0f),
                               list);
            for (const auto& inst : list.opaque[render::ShapeIndex(Shape::box)])
                if (inst.color == look.skinColor) highest = std::max(highest, inst.model[3].y);
        }
        // One comparison checks both ways: the prisoner at rest must pass 1.4 at some moment, and
        // the other two must stay at or below it in every sampled frame.
        EXPECT_EQ(highest > 1.4f, c.raises) << c.what << ": highest hand " << highest;
    }
}

TEST(Figure, PosesBlendInsteadOfSnapping) {
    render::FigureBlend blend;
    render::FigureInput walk;
    walk.move = true;
    render::StepFigureBlend(blend, walk, 1.0f / 60.0f);
    EXPECT_GT(blend.move, 0.0f);
    // A single frame must start the walk yet stay under half of it, while the further 120 steps,
    // two seconds' worth, must all but complete it.
    EXPECT_LT(blend.move, 0.5f);
    for (int i = 0; i < 120; ++i) render::StepFigureBlend(blend, walk, 1.0f / 60.0f);
    EXPECT_GT(blend.move, 0.99f);
}

TEST(Figure, KindsAndPosesAddTheirOwnParts) {
    engine::FigureLook prisoner, police, bandit, helper, avatar;
    prisoner.kind = "prisoner";
    police.kind = "policeman";
    bandit.kind = "bandit";
    helper.kind = "helper";
    avatar.kind = "avatar";
    render::FigureInput idle, cleaning;
    cleaning.cleaning = true;
    // The prisoner is the plain figure, so its part count is the baseline that each dressed kind
    // must exceed. Every pose here runs for the same half second.
    const size_t base = Pose(prisoner, idle, 0.5f).InstanceCount();
    EXPECT_GT(Pose(police, idle, 0.5f).InstanceCount(), base);
    EXPECT_GT(Pose(bandit, idle, 0.5f).InstanceCount(), base);
    EXPECT_GT(Pose(helper, idle, 0.5f).InstanceCount(), base);
    EXPECT_FALSE(Pose(avatar, idle, 0.5f).transparent[render::ShapeIndex(Shape::disc)].empty())
        << "the avatar stands on a ring";
    EXPECT_FALSE(Pose(prisoner, cleaning, 0.5f).opaque[render::ShapeIndex(Shape::cylinder)].empty())
        << "sweeping shows a broom";
    EXPECT_GT(TopOf(Pose(prisoner, idle, 0.5f), Shape::sphere), 1.3f);
}

TEST(Figure, KindNamesTheStyleAndAnUnknownOneIsPlain) {
    // Names must match exactly, in case and in length: a capital P or a trailing space falls back
    // to plain, as the empty name does.
    const std::pair<const char*, render::FigureStyle> cases[] = {
        {"avatar", render::FigureStyle::avatar},       {"prisoner", render::FigureStyle::plain},
        {"policeman", render::FigureStyle::policeman}, {"bandit", render::FigureStyle::bandit},
        {"helper", render::FigureStyle::helper},       {"", render::FigureStyle::plain},
        {"Policeman", render::FigureStyle::plain},     {"policeman ", render::FigureStyle::plain},
    };
    for (const auto& [name, style] : cases)
        EXPECT_EQ(render::FigureStyleNamed(name), style) << '"' << name << '"';
}

TEST(Figure, EveryKindTheGameAllowsHasAStyle) {
    // The loader refuses kinds outside the game's list, so a kind added there
    // but not here would pass the load and still draw plain.
    for (const std::string& kind : FigureKinds()) {
        if (kind == "prisoner") continue;  // the plain figure by design
        // Plain is also what an unknown name gives, so getting it here means the kind has no style
        // of its own.
        EXPECT_NE(render::FigureStyleNamed(kind), render::FigureStyle::plain) << kind;
    }
}

TEST(Figure, AnimatorParametersDrivePoseAndTriggersGesture) {
    engine::VirtualClock clock;
    engine::World world(clock, engine::AddSceneParts);
    engine::GameObject* o = world.CreateObject("guy");
    o->AddComponent<engine::FigureLook>();
    auto* anim = o->AddComponent<engine::Animator>();
    anim->SetBool(engine::AnimatorHash("Move"), true);
    anim->SetBool(engine::AnimatorHash("Stack"), true);
    render::FigureInput in = render::ReadFigureInput(*o, world.time.time);
    EXPECT_TRUE(in.move);
    EXPECT_TRUE(in.stack);
    EXPECT_FALSE(in.handsUp);
    // A negative age says that no gesture has been triggered yet.
    EXPECT_LT(in.gestureAge, 0.0f);
    // SetTrigger is given no time, so the start is the world's current time. Reading the input as
    // of 0.25 s later must then give an age of 0.25 without moving the clock.
    anim->SetTrigger(engine::AnimatorHash("Take"));
    in = render::ReadFigureInput(*o, world.time.time + 0.25);
    EXPECT_NEAR(in.gestureAge, 0.25f, 1e-4f);
    anim->SetEnabled(false);
    // A disabled animator is reported as frozen rather than as an idle figure.
    EXPECT_TRUE(render::ReadFigureInput(*o, world.time.time).frozen);
}

}  // namespace
