/*
 * Describes the three collider shapes and Rigidbody to the component registry, pairing each text
 * name with a C++ type and its fields with member pointers, most of the numeric ones followed by a
 * range.
 */
#include "engine/physics/register.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    // isTrigger and center are members of Collider, so the three shapes each list them again
    // beside their own dimensions.
    registry.Register<BoxCollider>("BoxCollider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("size", &BoxCollider::size)
        .Range(0, 10000);
    registry.Register<CapsuleCollider>("CapsuleCollider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Range(0, 1000)
        .Field("height", &CapsuleCollider::height)
        .Range(0, 1000);
    registry.Register<SphereCollider>("SphereCollider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("radius", &SphereCollider::radius)
        .Range(0, 1000);
    // Mass starts at 0.001, so zero lies outside its range, while both drags may be 0.
    registry.Register<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Range(0.001, 1e+06)
        .Field("drag", &Rigidbody::drag)
        .Range(0, 1000)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Range(0, 1000)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("freezeRotation", &Rigidbody::freezeRotation);
}

}  // namespace engine
