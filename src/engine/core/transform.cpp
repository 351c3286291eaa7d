/*
 * Computes world poses from chains of local ones and back, and converts between quaternions, Euler
 * angles and look directions. Setters of world values first convert into the parent's space and
 * then use the local setters, which bump the version and reach ReportChange when the transform is
 * watched. A parent should therefore be placed before its child's world pose is set, since moving
 * it later carries the child along.
 */
#include "engine/core/transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

namespace {
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // Also catches tiny negatives: -1e-6 + 360 rounds to exactly 360 in float, which would fall
    // outside [0, 360).
    if (r >= 360.0f - 1e-4f) r = 0.0f;
    return r;
}
}  // namespace

void Transform::ReportChange() const {
    owner->world().WatchedTransformChanged(physicsWatch);
}

Transform* Transform::parent() const {
    GameObject* p = owner->parent();
    return p ? &p->transform : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    owner->SetParent(newParent ? &newParent->gameObject() : nullptr, worldPositionStays);
}

glm::vec3 Transform::position() const {
    const Transform* p = parent();
    if (!p) return localPos;
    return p->TransformPoint(localPos);
}

glm::quat Transform::rotation() const {
    glm::quat q = localRot;
    // Each ancestor multiplies from the left, so the root's rotation is applied last.
    for (const Transform* p = parent(); p; p = p->parent()) q = p->localRot * q;
    return q;
}

glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScl;
    // Per-axis product that ignores rotation; a rotated child under a non-uniformly scaled parent
    // is sheared in LocalToWorld, which no vector can express.
    for (const Transform* p = parent(); p; p = p->parent()) s *= p->localScl;
    return s;
}

glm::mat4 Transform::LocalToWorld() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPos) * glm::mat4_cast(localRot) *
                  glm::scale(glm::mat4(1.0f), localScl);
    const Transform* p = parent();
    return p ? p->LocalToWorld() * m : m;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    glm::vec3 w = localPos + localRot * (localScl * local);
    const Transform* p = parent();
    return p ? p->TransformPoint(w) : w;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    const Transform* p = parent();
    // Undoes the root first, then each level down. With localPos.x 1, scale 2 and no rotation,
    // world x 3 gives (3 - 1) / 2 = 1. An axis scaled to zero cannot be inverted and yields 0.
    glm::vec3 inParent = p ? p->InverseTransformPoint(world) : world;
    glm::vec3 d = glm::inverse(localRot) * (inParent - localPos);
    return {localScl.x != 0 ? d.x / localScl.x : 0, localScl.y != 0 ? d.y / localScl.y : 0,
            localScl.z != 0 ? d.z / localScl.z : 0};
}

void Transform::SetPosition(const glm::vec3& world) {
    const Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const glm::quat& world) {
    const Transform* p = parent();
    SetLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    // Closer than 1e-6 there is no direction to normalize, so the rotation is kept.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(LookRotation(dir, worldUp));
}

glm::quat Transform::LookRotation(const glm::vec3& forwardIn, const glm::vec3& upIn) {
    glm::vec3 f = glm::normalize(forwardIn);
    glm::vec3 r = glm::cross(upIn, f);
    if (glm::dot(r, r) < 1e-12f) {
        // Looking straight along up: any right vector will do.
        r = glm::cross(glm::vec3(0, 0, 1), f);
        if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    // Recomputed because upIn need not be perpendicular to f; quat_cast needs orthonormal axes.
    glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

glm::quat Transform::QuatFromEuler(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::EulerFromQuat(const glm::quat& qIn) {
    glm::quat q = glm::normalize(qIn);
    // Rotation matrix for q = qy * qx * qz; pitch from the forward vector's y.
    glm::mat3 m = glm::mat3_cast(q);
    glm::vec3 f = m[2], u = m[1], rgt = m[0];
    float sinPitch = -f.y;
    // Rounding can push the sine just past 1, where asin returns NaN.
    sinPitch = glm::clamp(sinPitch, -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw, roll;
    if (std::abs(sinPitch) < 0.9999f) {
        yaw = std::atan2(f.x, f.z);
        roll = std::atan2(rgt.y, u.y);
    } else {
        // Gimbal lock: fold roll into yaw.
        yaw = std::atan2(-rgt.z, rgt.x);
        roll = 0.0f;
    }
    return {Wrap360(glm::degrees(pitch)), Wrap360(glm::degrees(yaw)), Wrap360(glm::degrees(roll))};
}

}  // namespace engine
