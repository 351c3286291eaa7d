/*
 * Looks up a prisoner's scene parts once, in Awake, and gives other code guarded calls on them.
 * The animator and agent are fetched again at each call, so a missing one turns the call into
 * nothing. DistanceToMovePos measures to movePos, which SetAgentDestination does not write: a
 * caller must store the target there as well, or arrival is tested against an old point.
 */
#include "prison/prisoner_component.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/look/look.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "prison/prisoner_free_emotion_component.h"

void PrisonerComponent::Awake() {
    engine::GameObject& self = gameObject();
    agent = self.GetComponent<engine::NavMeshAgent>();
    // The solid body; the trigger the avatar touches is a designer reference.
    capsuleCollider = nullptr;
    // The first live capsule that is not a trigger wins; with none, the reference stays empty.
    for (auto& c : self.components()) {
        auto* capsule = dynamic_cast<engine::CapsuleCollider*>(c.get());
        if (capsule && !capsule->destroyed && !capsule->isTrigger) {
            capsuleCollider = capsule;
            break;
        }
    }
    if (engine::GameObject* model = currentModel.Get()) animator = model->GetComponent<engine::Animator>();
    skinnedMeshRenderer = self.GetComponentInChildren<engine::FigureLook>(true);
    emotion = self.GetComponentInChildren<PrisonerFreeEmotionComponent>(true);
    if (PrisonerFreeEmotionComponent* e = emotion.Get()) e->gameObject().SetActive(false);
}

void PrisonerComponent::SetAnimBool(uint32_t hash, bool value) {
    if (engine::Animator* a = animator.Get()) a->SetBool(hash, value);
}

void PrisonerComponent::SetAnimTrigger(uint32_t hash) {
    if (engine::Animator* a = animator.Get()) a->SetTrigger(hash);
}

void PrisonerComponent::SetAgentDestination(const glm::vec3& target) {
    if (engine::NavMeshAgent* a = agent.Get()) a->SetDestination(target);
}

float PrisonerComponent::DistanceToMovePos() const {
    return glm::distance(transform().position(), movePos);
}
