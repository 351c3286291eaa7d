/*
 * Holds one raider's parts and passes orders on to them. Awake finds the agent, animator and
 * collider among the object's children; the setters look their part up on each call and do nothing
 * when it is absent.
 */
#include "security/bandit_component.h"

#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"

void BanditComponent::Awake() {
    agent = gameObject().GetComponentInChildren<engine::NavMeshAgent>(true);
    animator = gameObject().GetComponentInChildren<engine::Animator>(true);
    capsuleCollider = gameObject().GetComponentInChildren<engine::CapsuleCollider>(true);
}

void BanditComponent::GoTo(const glm::vec3& to) {
    // Kept even when there is no agent to walk there.
    movePos = to;
    if (engine::NavMeshAgent* a = agent.Get()) a->SetDestination(to);
}

void BanditComponent::SetTrigger(engine::AnimParam p) {
    if (engine::Animator* a = animator.Get()) a->SetTrigger(p);
}

void BanditComponent::SetBool(engine::AnimParam p, bool value) {
    if (engine::Animator* a = animator.Get()) a->SetBool(p, value);
}

void BanditComponent::ScaleSpeed(float factor) {
    // Multiplies the current speed, so calls add up: 2 halved twice is 0.5.
    if (engine::NavMeshAgent* a = agent.Get()) a->speed *= factor;
}

void BanditComponent::SetSpeed(float speed) {
    if (engine::NavMeshAgent* a = agent.Get()) a->speed = speed;
}

void BanditComponent::SetRadius(float radius) {
    if (engine::NavMeshAgent* a = agent.Get()) a->radius = radius;
}

void BanditComponent::SetFrozen(bool frozen) {
    if (engine::Animator* a = animator.Get()) a->SetEnabled(!frozen);
}
