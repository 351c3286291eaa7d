#pragma once
// Rigidbody: a body simulated on the ground plane (the avatar). Its colliders
// are those on its object and below (down to the next Rigidbody). Moves given
// with MovePosition/MoveRotation are applied inside the next physics step, so
// walls still stop the body; after each step the body's pose is written to
// the transform. Heights are not simulated: y stays as the transform has it.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {

class Rigidbody : public Component {
public:
    // Designer values; changes apply at the next step (or at Refresh).
    float mass = 1.0f;
    float drag = 0.0f;          // linear damping
    float angularDrag = 0.05f;  // angular damping
    bool isKinematic = false;   // moved only by MovePosition/MoveRotation, pushes others
    bool freezeRotation = false;

    // Linear velocity on the ground plane (y is ignored and reads 0).
    glm::vec3 velocity() const { return linearVelocity; }
    void SetVelocity(const glm::vec3& v);
    // Turn rate about the up axis in radians per second (only y is used).
    glm::vec3 angularVelocity() const { return {0.0f, yawRate, 0.0f}; }
    void SetAngularVelocity(const glm::vec3& w);

    // Pose as of the last step (or as the transform stands while no step ran).
    glm::vec3 position() const;
    glm::quat rotation() const;
    // Applied within the next physics step; the last call before it wins.
    void MovePosition(const glm::vec3& p);
    void MoveRotation(const glm::quat& q);

    void Refresh();
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Internal state shared with the physics world.
    HandleId physicsSlot;
    glm::vec3 linearVelocity{0.0f};
    float yawRate = 0.0f;
    bool velocityDirty = false;
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    glm::vec3 movePosition{0.0f};
    glm::quat moveRotation{1, 0, 0, 0};
};

}  // namespace engine
