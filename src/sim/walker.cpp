/*
 * Steers the avatar by setting the joystick. Start stores a goal, Steer replans a navigation path
 * at intervals and points the stick at the next corner, and Arrived tells the caller when the walk
 * is over. Distances are measured on the ground plane, with heights set to 0. Bind caches the
 * avatar, the stick and the avatar's radius for one scene load; after another load it runs again
 * and drops the path and the target, while the goal point stays.
 */
#include "sim/walker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/collider.h"
#include "engine/ui/joystick.h"
#include "host/game_host.h"

bool InsideTriggerOf(const engine::GameObject& target, const glm::vec3& p, float radius,
                     std::vector<engine::Collider*>& scratch) {
    scratch.clear();
    target.GetComponentsInChildren<engine::Collider>(scratch, false);
    for (engine::Collider* c : scratch) {
        if (!c->isTrigger) continue;
        const engine::Transform& t = c->transform();
        const glm::vec3 local = t.InverseTransformPoint(p) - c->center;
        switch (c->shape()) {
            case engine::ColliderShape::Box: {
                const auto& box = static_cast<const engine::BoxCollider&>(*c);
                // How far the circle's centre lies outside the box on each axis, 0 when within.
                // With size.x 2 and local.x 1.3, dx is 0.3; if dz is 0, a radius of 0.5 overlaps,
                // since 0.09 < 0.25.
                const float dx = std::max(0.0f, std::abs(local.x) - box.size.x * 0.5f);
                const float dz = std::max(0.0f, std::abs(local.z) - box.size.z * 0.5f);
                if (dx * dx + dz * dz < radius * radius) return true;
                break;
            }
            case engine::ColliderShape::Capsule: {
                const float r = static_cast<const engine::CapsuleCollider&>(*c).radius + radius;
                if (local.x * local.x + local.z * local.z < r * r) return true;
                break;
            }
            case engine::ColliderShape::Sphere: {
                const float r = static_cast<const engine::SphereCollider&>(*c).radius + radius;
                if (local.x * local.x + local.z * local.z < r * r) return true;
                break;
            }
        }
    }
    return false;
}

AvatarWalker::AvatarWalker(GameHost& host) : host(host) {
    Bind();
}

void AvatarWalker::Bind() {
    sceneLoads = host.SceneLoads();
    avatar = host.world().Find("Avatar");
    stick = host.joystick();
    path.clear();
    targetRef = nullptr;
    // Far enough in the past that the next Steer plans at once, whatever the world's time is.
    planned = -1e9;
    if (engine::GameObject* a = avatar.Get())
        for (auto& c : a->components())
            if (auto* cap = dynamic_cast<engine::CapsuleCollider*>(c.get()); cap && !cap->isTrigger)
                radius = cap->radius;
}

glm::vec3 AvatarWalker::AvatarPosition() const {
    engine::GameObject* a = avatar.Get();
    if (!a) return glm::vec3(0.0f);
    glm::vec3 p = a->transform.position();
    p.y = 0;
    return p;
}

bool AvatarWalker::Inside(const engine::GameObject& o) const {
    return InsideTriggerOf(o, AvatarPosition(), radius, volumes);
}

// With a target, the point only counts until the first plan, which puts the target's own position
// in its place.
void AvatarWalker::Start(glm::vec3 point, engine::GameObject* target) {
    goal = {point.x, 0, point.z};
    targetRef = target;
    path.clear();
    planned = -1e9;
    next = 1;
}

bool AvatarWalker::Arrived() const {
    const glm::vec3 p = AvatarPosition();
    if (glm::distance(p, goal) <= kArriveDistance) return true;
    return targetRef && InsideTriggerOf(*targetRef, p, radius, volumes);
}

void AvatarWalker::Steer() {
    Sync();
    if (!Ready()) return;
    engine::World& w = host.world();
    const glm::vec3 p = AvatarPosition();
    if (w.time.time - planned >= kReplanInterval) {
        // A walk to an object follows it if it moves (a prisoner walking up to the queue).
        if (engine::GameObject* t = targetRef.Get()) {
            const glm::vec3 tp = t->transform.position();
            goal = {tp.x, 0, tp.z};
        }
        path.clear();
        // The straight line stands in when no usable path is found, so the path has at least two
        // points and index 1 is valid.
        if (!engine::Navigation(w).FindPath(p, goal, path) || path.size() < 2) path = {p, goal};
        next = 1;  // the first corner is where the avatar stands
        planned = w.time.time;
    }
    // Steer at the next corner; corners reached are passed.
    while (next + 1 < path.size() && glm::distance(glm::vec3(path[next].x, 0, path[next].z), p) < 0.3f)
        ++next;
    // The loop above stops at the last corner, so the index stays in range: with four points it
    // ends at 3.
    const glm::vec3 aim(path[next].x, 0, path[next].z);
    glm::vec2 d(aim.x - p.x, aim.z - p.z);
    const float len = glm::length(d);
    // Only the direction counts, so the stick is pushed fully; a near-zero length gives a centred
    // stick instead of a division by zero.
    stick->SetInput(len > 1e-5f ? d / len : glm::vec2(0));
}

void AvatarWalker::Push(glm::vec2 direction) {
    Sync();
    if (!stick) return;
    const float len = glm::length(direction);
    stick->SetInput(len > 1e-5f ? direction / len : glm::vec2(0));
    planned = -1e9;  // plan afresh from wherever the push ends
}

void AvatarWalker::Stop() {
    Sync();
    if (stick) stick->SetInput({0, 0});
}
