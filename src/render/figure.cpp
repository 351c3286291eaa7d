/*
 * Turns a character's animator state into boxes, spheres and cylinders in one frame's draw list.
 * ReadFigureInput collects the flags, StepFigureBlend eases stored weights towards them, and
 * EmitFigure computes the pose from those weights and keeps nothing itself. FigureBlendCache
 * carries weights and clocks between frames, and For has to run before StyleOf for the same
 * handle. Sizes are multiples of u, which is 1 for a figure 1.7 high. Parts are placed in nested
 * frames: world, then root (bob and sweep turn), then torso (lean).
 */
#include "render/figure.h"

#include "engine/anim/anim_params.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace render {

namespace {

using engine::Shape;

constexpr float kPi = 3.14159265358979f;
constexpr float kDeg = kPi / 180.0f;
constexpr float kGestureSeconds = 0.6f;

// Exponential easing: the gap to the target shrinks by exp(-rate * dt), so two half steps land
// where one full step does and the frame rate does not change the speed. At rate 10 and dt 0.1 a
// weight going from 0 to 1 reaches about 0.63.
float Approach(float value, float target, float rate, float dt) {
    float k = 1.0f - std::exp(-rate * dt);
    return value + (target - value) * k;
}

// The shape is scaled first, then shifted by `centre`, turned, and moved to `pivot`. A centre half
// a length below the pivot therefore makes a limb swing about its top end instead of its middle.
glm::mat4 Part(const glm::mat4& base, glm::vec3 pivot, const glm::quat& rot, glm::vec3 centre,
               glm::vec3 size) {
    glm::mat4 m = glm::translate(base, pivot) * glm::mat4_cast(rot);
    m = glm::translate(m, centre);
    return glm::scale(m, size);
}

glm::mat4 Box(const glm::mat4& base, glm::vec3 centre, glm::vec3 size) {
    return glm::scale(glm::translate(base, centre), size);
}

// The shortest rotation taking unit vector `from` to unit vector `to`.
glm::quat FromTo(glm::vec3 from, glm::vec3 to) {
    // Opposite vectors give a zero cross product and 1 + d near 0, leaving nothing to normalise,
    // so a half turn is returned instead. For the +y that Segment passes, the x axis is at right
    // angles, as that half turn needs.
    float d = glm::dot(from, to);
    if (d < -0.9999f)
        return glm::angleAxis(kPi, std::abs(from.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1));
    // Normalising (1 + cosine, cross product) yields the half-angle quaternion without
    // trigonometry. From +y to +z, d is 0 and c is (1, 0, 0), which makes a quarter turn about x.
    glm::vec3 c = glm::cross(from, to);
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

// A cylinder of `thickness` from `a` to `b` (both in the base's space).
glm::mat4 Segment(const glm::mat4& base, glm::vec3 a, glm::vec3 b, float thickness) {
    glm::vec3 d = b - a;
    float length = glm::length(d);
    // Ends that coincide have no direction, and dividing by their length would spoil the matrix,
    // so the cylinder stays upright.
    glm::quat rot = length > 1e-5f ? FromTo(glm::vec3(0, 1, 0), d / length) : glm::quat(1, 0, 0, 0);
    glm::mat4 m = glm::translate(base, (a + b) * 0.5f) * glm::mat4_cast(rot);
    return glm::scale(m, {thickness, length, thickness});
}

// A positive pitch tips an upright part towards +z but swings a hanging one towards -z, so the
// torso leans forward with positive angles and limbs reach forward with negative ones.
glm::quat Pitch(float radians) {
    return glm::angleAxis(radians, glm::vec3(1, 0, 0));
}
// A positive roll moves a hanging limb towards +x; EmitFigure multiplies by the side so that both
// arms open outwards.
glm::quat Roll(float radians) {
    return glm::angleAxis(radians, glm::vec3(0, 0, 1));
}
glm::quat Yaw(float radians) {
    return glm::angleAxis(radians, glm::vec3(0, 1, 0));
}

// One arm's angles: pitch about x (negative swings forward), roll about z
// (outward, mirrored for the left arm).
struct ArmAngles {
    float pitch = 0.0f;
    float roll = 0.0f;
};

// At t = 1 nothing of `a` is left, so in a chain of mixes the later pose wins.
ArmAngles Mix(ArmAngles a, ArmAngles b, float t) {
    return {a.pitch + (b.pitch - a.pitch) * t, a.roll + (b.roll - a.roll) * t};
}

glm::vec4 Darken(glm::vec4 c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// A broom held in both hands, its head on the floor ahead, grown in by `cleaning`.
void EmitBroom(const glm::mat4& torso, const glm::vec3 (&handPos)[2], float sweep, float hipY, float cleaning,
               float u, DrawList& out) {
    // EmitFigure calls this only above a weight of 0.05: easing gets ever closer to 0 without a
    // clean stop, and a sliver of broom would linger.
    glm::vec3 grip = (handPos[0] + handPos[1]) * 0.5f;
    // Torso space starts at the hip, so -hipY is floor level for an upright torso.
    glm::vec3 brushPoint{sweep * 0.25f * u, -hipY + 0.06f * u, 0.62f * u};
    // The handle runs on past the hands by a quarter of the distance between brush and grip.
    glm::vec3 top = grip + (grip - brushPoint) * 0.25f;
    glm::vec4 wood{0.55f, 0.38f, 0.2f, 1.0f};
    // The weight scales the handle's thickness but not its length, so it still joins hands and
    // brush while it grows in.
    out.Add(Shape::cylinder, Segment(torso, brushPoint, top, 0.045f * u * cleaning), wood);
    out.Add(Shape::box, Box(torso, brushPoint, glm::vec3(0.3f, 0.1f, 0.12f) * u * cleaning),
            {0.85f, 0.75f, 0.3f, 1.0f});
}

// Where the head sits on the torso, for the headwear placed around it.
struct HeadFrame {
    glm::vec3 headCentre;
    float headSize;
    float neckY;
    glm::vec3 bodySize;
    float breathe;
    float u;
};

// The cap, beanie or hat and the marks (badge, mask, apron) of each kind.
void EmitHeadwear(const engine::FigureLook& look, FigureStyle style, const glm::mat4& torso,
                  const HeadFrame& f, DrawList& out) {
    const glm::vec3 headCentre = f.headCentre;
    const glm::vec3 bodySize = f.bodySize;
    const float neckY = f.neckY;
    const float breathe = f.breathe;
    const float u = f.u;
    const float headTop = headCentre.y + f.headSize * 0.5f;
    // A hat colour with zero alpha means none was chosen: policeman, bandit and helper then fall
    // back to a colour of their own, while avatar and plain go bareheaded.
    const bool hasHat = look.hatColor.a > 0.0f;
    switch (style) {
        case FigureStyle::policeman: {
            glm::vec4 cap = hasHat ? look.hatColor : glm::vec4(0.1f, 0.14f, 0.35f, 1.0f);
            out.Add(Shape::cylinder,
                    Box(torso, {0, headTop - 0.02f * u, 0}, glm::vec3(0.4f, 0.12f, 0.4f) * u), cap);
            // The peak sits 0.2 u towards +z, the side the eyes are on, in half the cap's
            // brightness so that it stands out from it.
            out.Add(Shape::box,
                    Box(torso, {0, headTop - 0.07f * u, 0.2f * u}, glm::vec3(0.3f, 0.03f, 0.14f) * u),
                    Darken(cap, 0.5f));
            out.Add(
                Shape::box,
                Box(torso, {0.12f * u, neckY * 0.72f, bodySize.z * 0.5f}, glm::vec3(0.09f, 0.09f, 0.03f) * u),
                {1.0f, 0.82f, 0.2f, 1.0f});
            break;
        }
        case FigureStyle::bandit: {
            glm::vec4 beanie = hasHat ? look.hatColor : glm::vec4(0.12f, 0.12f, 0.12f, 1.0f);
            out.Add(Shape::sphere,
                    Box(torso, {0, headTop - 0.08f * u, 0}, glm::vec3(0.38f, 0.22f, 0.38f) * u), beanie);
            // The band is deeper than the head and reaches 0.1925 u forward, just past the front
            // of the eyes at about 0.184 u, so it covers them.
            out.Add(Shape::box,
                    Box(torso, headCentre + glm::vec3(0, 0.03f * u, 0), glm::vec3(0.385f, 0.09f, 0.385f) * u),
                    {0.05f, 0.05f, 0.05f, 1.0f});
            break;
        }
        case FigureStyle::helper: {
            glm::vec4 cap = hasHat ? look.hatColor : glm::vec4(0.2f, 0.65f, 0.3f, 1.0f);
            out.Add(Shape::sphere, Box(torso, {0, headTop - 0.07f * u, 0}, glm::vec3(0.37f, 0.2f, 0.37f) * u),
                    cap);
            out.Add(Shape::box,
                    Box(torso, {0, headTop - 0.08f * u, 0.2f * u}, glm::vec3(0.26f, 0.03f, 0.16f) * u), cap);
            // The apron's height takes the same breathing factor as the body box, so the two rise
            // and fall together.
            out.Add(Shape::box,
                    Box(torso, {0, neckY * 0.45f, bodySize.z * 0.5f},
                        glm::vec3(0.36f, 0.5f, 0.02f) * u * glm::vec3(1, breathe, 1)),
                    {0.95f, 0.95f, 0.92f, 1.0f});
            break;
        }
        case FigureStyle::avatar:
        case FigureStyle::plain:
            if (hasHat) {
                out.Add(Shape::cylinder, Box(torso, {0, headTop, 0}, glm::vec3(0.3f, 0.1f, 0.3f) * u),
                        look.hatColor);
            }
            break;
    }
}

}  // namespace

FigureInput ReadFigureInput(const engine::GameObject& object, double now) {
    using namespace engine::anim;
    FigureInput in;
    const auto* animator = object.GetComponent<engine::Animator>();
    if (!animator) return in;
    in.frozen = !animator->enabled;
    in.move = animator->GetBool(kMove);
    in.handsUp = animator->GetBool(kHandsUp);
    in.stack = animator->GetBool(kStack);
    in.cleaning = animator->GetBool(kCleaning);
    // The -1 means no trigger has fired, and a latest time still ahead of `now` counts as none
    // too. With fires at 3.0 and 12.25 and `now` at 12.5 the age is 0.25. The subtraction is done
    // in double, so a large clock value does not cost the age its precision.
    double latest = -1.0;
    for (size_t i = 0; i < animator->TriggerCount(); ++i)
        latest = std::max(latest, animator->TriggerAt(i).lastFireTime);
    if (latest >= 0.0 && now >= latest) in.gestureAge = static_cast<float>(now - latest);
    return in;
}

// `input.frozen` is not looked at here; holding a pose means not calling this for that figure.
void StepFigureBlend(FigureBlend& blend, const FigureInput& input, float dt) {
    blend.move = Approach(blend.move, input.move ? 1.0f : 0.0f, 10.0f, dt);
    blend.handsUp = Approach(blend.handsUp, input.handsUp ? 1.0f : 0.0f, 9.0f, dt);
    blend.stack = Approach(blend.stack, input.stack ? 1.0f : 0.0f, 9.0f, dt);
    blend.cleaning = Approach(blend.cleaning, input.cleaning ? 1.0f : 0.0f, 8.0f, dt);
    // The walk cycle keeps turning while the legs settle, so stopping eases out.
    blend.walkPhase =
        std::fmod(blend.walkPhase + dt * 10.0f * std::max(blend.move, 0.15f), 2.0f * kPi * 64.0f);
    // The idle clock runs at 2.2 radians a second, and EmitFigure divides by the same 2.2 to get
    // seconds back, so the two numbers must change together.
    blend.idlePhase = std::fmod(blend.idlePhase + dt * 2.2f, 2.0f * kPi * 64.0f);
}

void EmitFigure(const engine::FigureLook& look, FigureStyle style, const FigureBlend& blend, float gestureAge,
                const glm::mat4& world, DrawList& out) {
    // The floor of 0.1 keeps a zero or negative height from collapsing or inverting the figure.
    const float u = std::max(look.height, 0.1f) / 1.7f;
    const float walk = blend.move;
    const float swing = std::sin(blend.walkPhase);
    // Half a sine wave over 0.6 s: 0 at the start, 1 at 0.3 s and 0 at the end, so the pose has no
    // jump. An age of -1 gives 0.
    const float gesture = (gestureAge >= 0.0f && gestureAge < kGestureSeconds)
                              ? std::sin(kPi * gestureAge / kGestureSeconds)
                              : 0.0f;

    // A plain figure standing about (a prisoner in his cell, someone in the
    // queue) now and then does something: stretches, waves, or hops. Every
    // seven seconds of its own idle clock, for 1.4 s.
    float stretch = 0.0f, wave = 0.0f, hop = 0.0f;
    if (style == FigureStyle::plain) {
        const float t = blend.idlePhase / 2.2f;
        // Positive only from second 5 of each seven. At t = 12.7 this is 0.7, the middle of the
        // 1.4 s, and 12.7 / 7 truncates to 1, which picks the wave.
        const float inCycle = std::fmod(t, 7.0f) - 5.0f;
        if (inCycle > 0.0f && inCycle < 1.4f) {
            // The act fades out with walking, gone once `walk` reaches 0.25, and with carrying or
            // raised hands, so it does not fight a pose the animator asked for.
            const float w = std::sin(kPi * inCycle / 1.4f) * std::max(0.0f, 1.0f - walk * 4.0f) *
                            (1.0f - blend.stack) * (1.0f - blend.handsUp);
            switch (static_cast<int>(t / 7.0f) % 3) {
                case 0:
                    stretch = w;
                    break;
                case 1:
                    wave = w;
                    break;
                default:
                    hop = w;
                    break;
            }
        }
    }
    // Whole-body motion: a bob while walking, a hop on gestures, breathing at rest.
    float bob = std::abs(std::cos(blend.walkPhase)) * 0.05f * u * walk + (gesture + hop) * 0.08f * u;
    float sweep = std::sin(blend.idlePhase * 2.7f) * blend.cleaning;
    // Legs and torso both build on `root`, so the bob and the sweep's turn move the whole figure,
    // while the ring and the shadow use `world` and stay on the ground.
    glm::mat4 root = glm::translate(world, {0, bob, 0});
    root = root * glm::mat4_cast(Yaw(sweep * 12.0f * kDeg));

    // Legs.
    const float hipY = 0.55f * u;
    const glm::vec3 legSize = glm::vec3(0.17f, 0.56f, 0.19f) * u;
    for (int side = -1; side <= 1; side += 2) {
        // The sides get opposite signs, so one leg goes forward as the other goes back, up to 38
        // degrees. The arms below use the opposite sign, so each arm swings against the leg on its
        // own side.
        float angle = -static_cast<float>(side) * swing * 38.0f * kDeg * walk;
        out.Add(Shape::box,
                Part(root, {side * 0.11f * u, hipY, 0}, Pitch(angle), {0, -legSize.y * 0.5f, 0}, legSize),
                look.legColor);
    }

    // Body, leaning into the walk and the sweep.
    const float lean = (6.0f * walk + 14.0f * blend.cleaning) * kDeg;
    // Breathing changes the body's height by up to 2 percent and fades out with walking. Neck,
    // head and shoulders are measured from that height and move with it.
    const float breathe = 1.0f + 0.02f * std::sin(blend.idlePhase) * (1.0f - walk);
    // The lean pivots at the hip and is left out of the legs, which hang from `root`.
    glm::mat4 torso = glm::translate(root, {0, hipY, 0}) * glm::mat4_cast(Pitch(lean));
    const glm::vec3 bodySize = glm::vec3(0.48f, 0.64f * breathe, 0.32f) * u;
    out.Add(Shape::box, Box(torso, {0, bodySize.y * 0.5f, 0}, bodySize), look.bodyColor);
    const float neckY = bodySize.y;

    // Head with eyes, facing +z.
    const float headSize = 0.36f * u;
    const glm::vec3 headCentre{0, neckY + headSize * 0.5f + 0.02f * u, 0};
    out.Add(Shape::sphere, Box(torso, headCentre, glm::vec3(headSize)), look.skinColor);
    const glm::vec4 eyeColor{0.08f, 0.08f, 0.1f, 1.0f};
    for (int side = -1; side <= 1; side += 2) {
        // At 0.47 of the head's size the eye boxes poke out of the sphere, whose surface there is
        // a little nearer the centre.
        out.Add(Shape::box,
                Box(torso, headCentre + glm::vec3(side * 0.075f * u, 0.03f * u, headSize * 0.47f),
                    glm::vec3(0.05f, 0.07f, 0.03f) * u),
                eyeColor);
    }

    // Arms: the walk swing, blended towards each pose the animator asks for.
    const float shoulderY = neckY - 0.06f * u;
    const float armLength = 0.5f * u;
    const glm::vec3 armSize{0.13f * u, armLength, 0.14f * u};
    glm::vec3 handPos[2];
    for (int side = -1; side <= 1; side += 2) {
        // The order of the mixes is a priority: raised hands at full weight replace carrying and
        // sweeping, and a gesture comes last. From rest, (0, 6) degrees, a stack weight of 0.5
        // gives (-36, -1) degrees.
        ArmAngles a{static_cast<float>(side) * swing * 32.0f * kDeg * walk, 6.0f * kDeg};
        a = Mix(a, {-72.0f * kDeg, -8.0f * kDeg}, blend.stack);
        ArmAngles sweepPose{-40.0f * kDeg + sweep * 10.0f * kDeg, (side > 0 ? -14.0f : 4.0f) * kDeg};
        a = Mix(a, sweepPose, blend.cleaning);
        a = Mix(a, {-8.0f * kDeg, 158.0f * kDeg}, blend.handsUp);
        a = Mix(a, {-4.0f * kDeg, 165.0f * kDeg}, stretch);
        a = Mix(a, {0.0f, 40.0f * kDeg}, hop);
        // The wave and the gesture move just the arm on the +x side; the other keeps the pose
        // mixed so far.
        if (side > 0)
            a = Mix(a, {-20.0f * kDeg, 140.0f * kDeg + std::sin(blend.idlePhase * 8.0f) * 25.0f * kDeg},
                    wave);
        if (side > 0)
            a = Mix(a, {-20.0f * kDeg, 150.0f * kDeg + std::sin(gestureAge * 30.0f) * 12.0f * kDeg}, gesture);
        // The pitch is applied before the roll, and the hand below must use this same rotation to
        // stay at the arm's end.
        glm::quat rot = Roll(static_cast<float>(side) * a.roll) * Pitch(a.pitch);
        glm::vec3 shoulder{side * 0.31f * u, shoulderY, 0};
        out.Add(Shape::box, Part(torso, shoulder, rot, {0, -armLength * 0.5f, 0}, armSize), look.bodyColor);
        glm::vec3 hand = shoulder + rot * glm::vec3(0, -armLength, 0);
        handPos[side > 0 ? 1 : 0] = hand;
        out.Add(Shape::box, Part(torso, hand, rot, {0, 0, 0}, glm::vec3(0.12f * u)), look.skinColor);
    }

    // A broom while sweeping: from the hands down to the floor ahead.
    if (blend.cleaning > 0.05f) EmitBroom(torso, handPos, sweep, hipY, blend.cleaning, u, out);

    // Headwear and marks that tell the kinds apart at a glance.
    EmitHeadwear(look, style, torso, {headCentre, headSize, neckY, bodySize, breathe, u}, out);
    // The ring's alpha of 0.45 puts it in the transparent list, and its small lift keeps it from
    // coinciding with the ground plane.
    if (style == FigureStyle::avatar) {
        // A bright ring under the avatar's feet finds it in a crowd.
        out.Add(Shape::disc, Box(world, {0, 0.012f, 0}, glm::vec3(1.05f, 1.0f, 1.05f) * u),
                {0.35f, 0.9f, 1.0f, 0.45f});
    }

    // Just the position is taken from the matrix, so neither a scale in `world` nor the object's
    // height changes the shadow.
    glm::vec3 feet = glm::vec3(world[3]);
    out.shadows.push_back({feet.x, feet.z, 0.42f * u, 0.38f});
}

// Growing moves the entries, so a returned reference holds only until a later call with a higher
// index. The 64 spare slots make such growth rare.
FigureBlend& FigureBlendCache::For(engine::HandleId id) {
    if (id.index >= entries.size()) entries.resize(id.index + 64);
    Entry& e = entries[id.index];
    if (e.generation != id.generation) {
        e.generation = id.generation;
        e.blend = FigureBlend{};
        e.styled = false;
        // Spread idle phases by slot so a crowd does not move in lockstep.
        e.blend.idlePhase = static_cast<float>((id.index * 2654435761u) % 6283u) * 0.001f;
        // Slot 1, for example, gets 2654435761 % 6283 = 204, hence an idle phase of 0.204 and a
        // walk phase of 0.612 radians.
        e.blend.walkPhase = e.blend.idlePhase * 3.0f;
    }
    return e.blend;
}

// There is no bounds check here: For makes the slot exist and clears `styled` when the generation
// changes. A `kind` changed later goes unnoticed until the slot is recycled.
FigureStyle FigureBlendCache::StyleOf(engine::HandleId id, const engine::FigureLook& look) {
    Entry& e = entries[id.index];
    if (!e.styled) {
        e.style = FigureStyleNamed(look.kind);
        e.styled = true;
    }
    return e.style;
}

}  // namespace render
