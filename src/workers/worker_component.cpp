/*
 * Gives helpers their shared movement and animation calls, which quietly do nothing to an agent or
 * animator that is missing.
 */
#include "workers/worker_component.h"

#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"

void WorkerComponent::Awake() {
    agent = gameObject().GetComponent<engine::NavMeshAgent>();
    animator = gameObject().GetComponentInChildren<engine::Animator>(true);
    capsule = gameObject().GetComponentInChildren<engine::CapsuleCollider>(true);
    startPos = transform().position();
    movePos = startPos;
}

void WorkerComponent::SetAnim(uint32_t hash, bool value) {
    if (engine::Animator* a = animator.Get()) a->SetBool(hash, value);
}

void WorkerComponent::EnableAgent(bool on) {
    if (engine::NavMeshAgent* a = agent.Get(); a && a->enabled != on) a->SetEnabled(on);
}

void WorkerComponent::WalkTo(const glm::vec3& target) {
    movePos = target;
    // The agent may be off after an arrival or a raid, so it is switched on before it gets the
    // destination.
    EnableAgent(true);
    if (engine::NavMeshAgent* a = agent.Get()) a->SetDestination(target);
}

float WorkerComponent::DistanceToMovePos() const {
    // Straight-line distance, height included, not the length of the path.
    return DistanceTo(movePos);
}

float WorkerComponent::DistanceTo(const glm::vec3& p) const {
    return glm::distance(transform().position(), p);
}
