#pragma once
// WorkerComponent: what every hired helper has: a navigation agent, an
// animator, a body volume and a post. The helper kinds derive from it and add
// their own state and pile.
#include <glm/glm.hpp>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/anim/anim_params.h"

namespace engine {
class NavMeshAgent;
class CapsuleCollider;
}  // namespace engine

class WorkerComponent : public engine::Component {
public:
    engine::Ref<engine::NavMeshAgent> agent;       // on his own object
    engine::Ref<engine::Animator> animator;        // the first among his descendants
    engine::Ref<engine::CapsuleCollider> capsule;  // his body; no behaviour reads it
    glm::vec3 movePos{0.0f};                       // current walk target
    glm::vec3 startPos{0.0f};                      // his post
    glm::vec3 startRotation{0.0f};                 // Euler degrees he takes at his post

    void Awake() override;

    void SetAnim(uint32_t hash, bool value);
    void EnableAgent(bool on);
    // Enables the agent and sends it to `target`, which becomes `movePos`.
    void WalkTo(const glm::vec3& target);
    float DistanceToMovePos() const;
    float DistanceTo(const glm::vec3& p) const;
};

