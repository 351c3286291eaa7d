/*
 * Turns the object tree into one frame's draw list. Collect resets the per-frame state and derives
 * the frustum planes, then Visit goes down from the roots, multiplying matrices on the way.
 * Meshes, figures, props and bursts go straight into the list if their bounding sphere passes
 * Visible; other drawable kinds are only noted in foundList. The emitters read the planes, clock
 * and target that Collect sets, so they work only inside its walk. Figure blends are what carries
 * over between frames.
 */
#include "render/scene_collector.h"

#include "engine/camera/camera.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_widget.h"
#include "render/props.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace render {

namespace {

// Deterministic per-particle randomness: the same burst looks the same on
// every frame it plays.
float Hash01(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    // Keeping 24 bits lets the float hold the value exactly, so the result can be 0 but never
    // rounds up to 1.
    return static_cast<float>(x & 0xffffffu) / static_cast<float>(0x1000000);
}

// Length of the longest basis column, used to grow local radii to world size: axes scaled 1, 3 and
// 2 give 3. Comparing squares leaves a single root to take.
float MaxScale(const glm::mat4& m) {
    return std::sqrt(
        std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                  glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

}  // namespace

// Scaling the rotation's columns equals rotation times scale, so a point is scaled first, then
// rotated, then moved.
glm::mat4 LocalMatrix(const engine::Transform& t) {
    glm::mat4 m = glm::mat4_cast(t.localRotation());
    const glm::vec3& s = t.localScale();
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = glm::vec4(t.localPosition(), 1.0f);
    return m;
}

SceneCollector::SceneCollector() {
    foundList.reserve(256);
}

void SceneCollector::Collect(const engine::World& world, const glm::mat4& viewProj, float dt, DrawList& out) {
    out.Clear();
    foundList.clear();
    cameraIndex = -1;
    avatarTall = 0.0f;
    target = &out;
    now = world.time.time;
    frameDt = dt;
    culled = 0;
    // Frustum planes (Gribb-Hartmann), normalised so distances are in metres.
    glm::mat4 t = glm::transpose(viewProj);
    // After the transpose t[i] is a row of viewProj, so each sum or difference states one clip
    // bound, such as -w <= x, as a plane whose positive side is inside.
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
    for (auto& p : planes) p /= std::max(glm::length(glm::vec3(p)), 1e-6f);
    const glm::mat4 identity(1.0f);
    for (const engine::GameObject* root : world.roots()) Visit(*root, identity);
    target = nullptr;
}

// Rejects a sphere only when it lies wholly behind one plane: with radius 2, a centre 1.5 behind
// stays and 2.5 behind goes. Near a corner, a sphere outside the frustum can still pass, which
// costs a draw but loses nothing.
bool SceneCollector::Visible(const glm::vec3& centre, float radius) const {
    for (const auto& p : planes) {
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    }
    return true;
}

void SceneCollector::Visit(const engine::GameObject& object, const glm::mat4& parent) {
    // An inactive object takes its whole subtree with it.
    if (!object.activeSelf()) return;
    const glm::mat4 world = parent * LocalMatrix(object.transform);
    for (const auto& owned : object.components()) {
        const engine::Component& c = *owned;
        if (c.destroyed || !c.enabled) continue;
        const int kind = static_cast<int>(c.drawKind());
        switch (kind) {
            case kNone:
                break;
            case kMesh:
                EmitMesh(static_cast<const engine::MeshLook&>(c), world);
                break;
            case kFigure: {
                const auto& look = static_cast<const engine::FigureLook&>(c);
                FigureInput input = ReadFigureInput(object, now);
                FigureBlend& blend = blends.For(c.handle());
                const FigureStyle style = blends.StyleOf(c.handle(), look);
                // Stepped before the visibility test, so a figure off screen keeps its pose moving
                // and does not jump on return. A frozen one steps by zero.
                StepFigureBlend(blend, input, input.frozen ? 0.0f : frameDt);
                glm::vec3 feet(world[3]);
                // Recorded even when the figure is culled; avatarTall stays 0 if the walk meets no
                // avatar.
                if (style == FigureStyle::avatar) {
                    avatarAt = feet;
                    avatarTall = look.height;
                }
                // The origin is at the feet, so the sphere sits at half height: a height of 2
                // gives a centre 1 up and a radius of 1.6.
                if (Visible(feet + glm::vec3(0, look.height * 0.5f, 0), look.height * 0.8f)) {
                    const DrawList::Marks marks = target->Mark();
                    EmitFigure(look, style, blend, input.gestureAge, world, *target);
                    // The marks were taken just before emitting, so only this figure's parts are
                    // affected.
                    if (style == FigureStyle::avatar) target->SeeThroughSince(marks, 0.55f);
                } else {
                    ++culled;
                }
                break;
            }
            case kProp: {
                const auto& look = static_cast<const engine::PropLook&>(c);
                if (Visible(glm::vec3(world[3]), PropRadius(look.size) * MaxScale(world)))
                    EmitProp(look, world, now, *target);
                else
                    ++culled;
                break;
            }
            case kBurst:
                EmitBurst(static_cast<const engine::ParticleBurst&>(c), world);
                break;
            case kStandIn: {
                const engine::GameObject* subject = static_cast<const engine::StandInLook&>(c).subject.Get();
                // Returning, not breaking, also skips the object's remaining components and all
                // its children.
                if (subject && subject->activeInHierarchy()) return;  // the real thing is there
                break;
            }
            default:
                // The index is read before the push, so it names the entry about to be added. The
                // first camera in walk order wins.
                if (kind == kCamera && cameraIndex < 0) cameraIndex = static_cast<int>(foundList.size());
                foundList.push_back({&c, world, kind});
                break;
        }
    }
    for (const engine::GameObject* child : object.children()) Visit(*child, world);
}

void SceneCollector::EmitMesh(const engine::MeshLook& look, const glm::mat4& world) {
    glm::mat4 m = glm::translate(world, look.offset);
    glm::vec3 centre(m[3]);
    // Half the box's diagonal: a size of (2, 2, 1) gives 1.5 before scaling.
    float radius = 0.5f * glm::length(look.size) * MaxScale(world);
    if (!Visible(centre, radius)) {
        ++culled;
        return;
    }
    target->Add(look.shape, glm::scale(m, look.size), look.color);
    if (look.castShadow) {
        glm::vec3 ext =
            glm::vec3(glm::length(glm::vec3(world[0])), 0.0f, glm::length(glm::vec3(world[2]))) * look.size;
        float bottom = centre.y - 0.5f * look.size.y * glm::length(glm::vec3(world[1]));
        // High objects (a carried pile) cast fainter shadows, so a tall pile does not pool into a black blot.
        float fade = std::clamp(1.0f - bottom / 2.0f, 0.0f, 1.0f);
        // Full strength at or below the ground, gone from a height of 2. A bottom at 0.5 fades to
        // 0.75, giving an opacity of 0.3 * 0.75 * 0.75, about 0.17.
        if (fade > 0.0f) {
            target->shadows.push_back(
                {centre.x, centre.z, 0.62f * std::max(ext.x, ext.z) + 0.05f, 0.3f * fade * fade});
        }
    }
}

void SceneCollector::EmitBurst(const engine::ParticleBurst& burst, const glm::mat4& world) {
    // A negative start means not playing; the duration check also guards the division for life
    // below.
    if (burst.startedAt < 0.0 || burst.duration <= 0.0f) return;
    float age = static_cast<float>(now - burst.startedAt);
    if (age < 0.0f || age > burst.duration) return;
    glm::vec3 origin(world[3]);
    if (!Visible(origin, burst.speed * burst.duration + 0.5f)) {
        ++culled;
        return;
    }
    float life = age / burst.duration;
    // A puff at the burst's heart: a soft ball that swells and fades, so a
    // break, a repair or a purchase reads from across the screen.
    constexpr float kPuffLife = 0.5f;
    if (life < kPuffLife) {
        const float k = life / kPuffLife;
        // Eases out, swelling fast and then settling: a quarter through the burst k is 0.5, so r
        // is 1.625 and opacity 0.25.
        const float r = 0.5f + 1.5f * (1.0f - (1.0f - k) * (1.0f - k));
        const glm::vec4 puff(glm::mix(glm::vec3(burst.color), glm::vec3(1.0f), 0.55f), 0.5f * (1.0f - k));
        target->Add(
            engine::Shape::sphere,
            glm::scale(glm::translate(glm::mat4(1.0f), origin + glm::vec3(0.0f, 0.15f + 0.35f * k, 0.0f)),
                       glm::vec3(r, r * 0.8f, r)),
            puff);
    }
    float size = 0.26f * (1.0f - life * life);
    // Fixed for the whole burst, so its particles keep their paths from frame to frame, while a
    // later start gives a different scatter.
    uint32_t seed = burst.handle().index * 7919u + static_cast<uint32_t>(burst.startedAt * 1000.0);
    int count = std::clamp(burst.count, 0, 256);
    for (int i = 0; i < count; ++i) {
        // The wide stride keeps the k, k + 1 and k + 2 draws of different particles apart.
        uint32_t k = seed + static_cast<uint32_t>(i) * 104729u;
        float yaw = Hash01(k) * 6.2831853f;
        float up = 0.45f + 0.55f * Hash01(k + 1);
        float speed = burst.speed * (0.6f + 0.4f * Hash01(k + 2));
        glm::vec3 dir(std::cos(yaw) * (1.0f - up * 0.6f), up, std::sin(yaw) * (1.0f - up * 0.6f));
        // Position comes straight from age, with 4.9 as half of gravity, so no particle state is
        // stored between frames.
        glm::vec3 p = origin + dir * speed * age + glm::vec3(0, -4.9f * age * age, 0);
        // Rests the particle on the ground plane y = 0 instead of letting it sink through.
        p.y = std::max(p.y, size * 0.5f);
        // The spin axis can be normalised without a zero check, as dir.y is at least 0.45.
        glm::mat4 m =
            glm::translate(glm::mat4(1.0f), p) *
            glm::mat4_cast(glm::angleAxis(age * 9.0f + yaw, glm::normalize(dir + glm::vec3(0.3f, 0, 0))));
        target->Add(engine::Shape::box, glm::scale(m, glm::vec3(size)), burst.color);
    }
}

}  // namespace render
