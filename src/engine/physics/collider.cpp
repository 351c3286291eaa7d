/*
 * Enters colliders and bodies in their world's physics when enabled, and takes them out when
 * disabled or destroyed. The Rigidbody setters only store a value and raise a flag; nothing here
 * moves the transform.
 */
#include "engine/physics/collider.h"

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const {
    return Physics(world()).BodyOf(*this);
}

void Collider::Refresh() {
    if (isActiveAndEnabled()) Physics(world()).RefreshCollider(*this);
}

void Collider::OnEnable() {
    Physics(world()).AddCollider(*this);
}
void Collider::OnDisable() {
    Physics(world()).RemoveCollider(*this);
}
void Collider::OnDestroy() {
    Physics(world()).RemoveCollider(*this);
}

// The vertical part is dropped: (3, 5, 4) is stored as (3, 0, 4).
void Rigidbody::SetVelocity(const glm::vec3& v) {
    linearVelocity = {v.x, 0.0f, v.z};
    velocityDirty = true;
}

// Only the turn about y is kept.
void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    yawRate = w.y;
    velocityDirty = true;
}

glm::vec3 Rigidbody::position() const {
    return transform().position();
}
glm::quat Rigidbody::rotation() const {
    return transform().rotation();
}

// A later call overwrites p, and position() still reads the transform, not this target.
void Rigidbody::MovePosition(const glm::vec3& p) {
    movePosition = p;
    hasMovePosition = true;
}

void Rigidbody::MoveRotation(const glm::quat& q) {
    moveRotation = glm::normalize(q);
    hasMoveRotation = true;
}

void Rigidbody::Refresh() {
    if (isActiveAndEnabled()) Physics(world()).RefreshBody(*this);
}

void Rigidbody::OnEnable() {
    Physics(world()).AddBody(*this);
}
void Rigidbody::OnDisable() {
    Physics(world()).RemoveBody(*this);
}
void Rigidbody::OnDestroy() {
    Physics(world()).RemoveBody(*this);
}

}  // namespace engine
