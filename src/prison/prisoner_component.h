#pragma once
// PrisonerComponent: one prisoner, from his arrival in the queue until he
// walks off stage after his release. The systems of the intake and of
// prison life drive him; he holds his own state and scene parts.
#include <glm/glm.hpp>

#include "engine/anim/anim_params.h"
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "prison/character_state.h"

namespace engine {
class GameObject;
class NavMeshAgent;
class CapsuleCollider;
class ImageWidget;
class FigureLook;
}  // namespace engine
class ItemComponent;
class PrisonComponent;
class PrisonerFreeEmotionComponent;

class PrisonerComponent : public engine::Component {
public:
    ECharacterState state = ECharacterState::inQueueToTakeClothes;
    engine::Ref<engine::GameObject> itemPoint;          // where a received item is held
    engine::Ref<engine::GameObject> currentModel;       // civilian look, shown on arrival
    engine::Ref<engine::GameObject> prisonerModel;      // prison outfit, shown after dressing
    engine::Ref<engine::GameObject> radialProgressbar;  // term ring over the head
    engine::Ref<engine::GameObject> foodNeedImage;      // hunger marker
    engine::Ref<engine::ImageWidget> radialProgressbarImage;
    bool foodNeeded = false;
    bool eatCheck = false;  // the hunger roll has been made
    float reward = 50.0f;
    float currentTimeInPrison = 0.0f;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::CapsuleCollider> capsuleCollider;         // solid body, found on the object
    engine::Ref<engine::CapsuleCollider> capsuleColliderTrigger;  // the volume the avatar touches
    engine::Ref<engine::FigureLook> skinnedMeshRenderer;          // first figure among the descendants
    engine::Ref<ItemComponent> item;                              // clothes or food given to him
    engine::Ref<PrisonComponent> prison;
    glm::vec3 movePos{0.0f};
    engine::Ref<PrisonerFreeEmotionComponent> emotion;

    void Awake() override;

    // Parameters of the current animator; nothing happens without one.
    void SetAnimBool(uint32_t hash, bool value);
    void SetAnimTrigger(uint32_t hash);
    // Sends the agent to `target` when it is enabled.
    void SetAgentDestination(const glm::vec3& target);
    float DistanceToMovePos() const;
};

// The navigation radius of a prisoner inside his cell, small enough for
// him to wander between the furniture.
inline constexpr float kPrisonerInCellRadius = 0.1f;
