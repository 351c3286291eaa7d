/*
 * Binds component names and field names to the C++ types and their data members, so that the
 * registry can reach a field by its name.
 */
#include "engine/physics/register.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    // The members isTrigger and center come from Collider, yet each collider type lists them again
    // beside its own shape fields.
    registry.Register<BoxCollider>("BoxCollider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("size", &BoxCollider::size);
    registry.Register<CapsuleCollider>("CapsuleCollider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height);
    registry.Register<SphereCollider>("SphereCollider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("radius", &SphereCollider::radius);
    // Left out are velocity, queued moves and physicsSlot, which are runtime state shared with the
    // physics world.
    registry.Register<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("freezeRotation", &Rigidbody::freezeRotation);
}

}  // namespace engine
