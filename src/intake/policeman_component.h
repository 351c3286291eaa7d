#pragma once
// PolicemanComponent: a policeman; here the escort who walks a called group
// in and then leaves.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
class CapsuleCollider;
class GameObject;
class NavMeshAgent;
}  // namespace engine

class PolicemanComponent : public engine::Component {
public:
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Animator> animator;  // bool "Move"
    engine::Ref<engine::CapsuleCollider> capsuleCollider;
    glm::vec3 movePos{0.0f};
    engine::Ref<engine::GameObject> itemPoint;  // designer reference, unused

    void Awake() override;
    void SetMove(bool moving);
    void SetAgentDestination(const glm::vec3& target);
};
