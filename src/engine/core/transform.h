#pragma once
// Transform: local pose relative to the parent; world values are derived on
// demand by walking up the parent chain (prison hierarchies are shallow).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner(&owner) {}

    GameObject& gameObject() const { return *owner; }

    // Local pose.
    const glm::vec3& localPosition() const { return localPos; }
    const glm::quat& localRotation() const { return localRot; }
    const glm::vec3& localScale() const { return localScl; }
    void SetLocalPosition(const glm::vec3& p) {
        localPos = p;
        Changed();
    }
    void SetLocalRotation(const glm::quat& q) {
        localRot = glm::normalize(q);
        Changed();
    }
    void SetLocalScale(const glm::vec3& s) {
        localScl = s;
        Changed();
    }

    // World pose.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    glm::mat4 LocalToWorld() const;
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
        SetPosition(p);
        SetRotation(q);
    }

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    // Euler angles in degrees, each in [0, 360): yaw about y, pitch about x, roll
    // about z, applied roll first, then pitch, then yaw.
    glm::vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    glm::vec3 localEulerAngles() const { return EulerFromQuat(localRot); }
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
    void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

    // Turns so that forward points at `target` (world), keeping `worldUp` up.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

    // Parenting lives on GameObject; these forward for convenience.
    Transform* parent() const;
    void SetParent(Transform* newParent, bool worldPositionStays = true);

    static glm::quat QuatFromEuler(const glm::vec3& degrees);
    static glm::vec3 EulerFromQuat(const glm::quat& q);
    static glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});

    // Bumped on every local change (and on a change of parent); services
    // compare it to skip unchanged work.
    uint32_t version = 0;
    // Internal: the scene watcher's (the physics world's) record of what
    // moves with this transform (its colliders and those below it), told of
    // every change; -1: none.
    int32_t physicsWatch = -1;
    // A change of the local pose or of the parent: bumps the version and
    // tells the scene watcher when it follows this transform.
    void Changed() {
        ++version;
        if (physicsWatch >= 0) ReportChange();
    }

private:
    void ReportChange() const;
    GameObject* owner;
    glm::vec3 localPos{0.0f};
    glm::quat localRot{1, 0, 0, 0};
    glm::vec3 localScl{1.0f};
};

}  // namespace engine
