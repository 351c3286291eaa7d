/*
 * Finds a policeman's agent, animator and collider on waking and passes walking orders on to the
 * first two.
 */
#include "intake/policeman_component.h"

#include "engine/anim/anim_params.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"

namespace {
using engine::anim::kMove;
}

void PolicemanComponent::Awake() {
    agent = gameObject().GetComponentInChildren<engine::NavMeshAgent>(true);
    animator = gameObject().GetComponentInChildren<engine::Animator>(true);
    capsuleCollider = gameObject().GetComponentInChildren<engine::CapsuleCollider>(true);
}

void PolicemanComponent::SetMove(bool moving) {
    // Without an animator the call does nothing, and SetAgentDestination treats a missing agent
    // the same way, so callers need no checks.
    if (engine::Animator* a = animator.Get()) a->SetBool(kMove, moving);
}

void PolicemanComponent::SetAgentDestination(const glm::vec3& target) {
    if (engine::NavMeshAgent* a = agent.Get()) a->SetDestination(target);
}
