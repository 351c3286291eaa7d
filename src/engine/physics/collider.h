#pragma once
// Collision volumes on the ground plane. A collider joins the physics world
// while it is enabled on an active object; it belongs to the nearest enabled
// Rigidbody above it, or else stands on its own: a solid is static until its
// transform moves, then kinematic and carried along with the transform (out
// of the solver while no dynamic body is near); a trigger is only ever looked
// up for overlaps.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {

class Rigidbody;

enum class ColliderShape { Box, Capsule, Sphere };

class Collider : public Component {
public:
    // A trigger reports enter and exit instead of blocking.
    bool isTrigger = false;
    // Offset of the volume in the object's local space.
    glm::vec3 center{0.0f};

    virtual ColliderShape shape() const = 0;
    // The body this collider moves with, or null for a standalone collider.
    Rigidbody* attachedRigidbody() const;

    // Moved transforms are picked up at the next step. Designer values
    // (size, radius, isTrigger, center) are read when the collider joins, and
    // again at its first step (so values set just after AddComponent count);
    // a later change takes effect with Refresh, which applies it at once.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    HandleId physicsSlot;  // internal: the physics world's record
};

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};
    ColliderShape shape() const override { return ColliderShape::Box; }
};

// Upright capsule; on the ground plane it is a circle of `radius`.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    ColliderShape shape() const override { return ColliderShape::Capsule; }
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    ColliderShape shape() const override { return ColliderShape::Sphere; }
};

}  // namespace engine
