#pragma once
// PlayerComponent: the avatar. Systems reach it as GameData.player.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
class CapsuleCollider;
class GameObject;
class Rigidbody;
}  // namespace engine
class PlayerTriggerListenerComponent;

class PlayerComponent : public engine::Component {
public:
    engine::Ref<engine::GameObject> cameraTarget;  // what the follow camera follows
    engine::Ref<engine::GameObject> stackPoint;    // where the carried pile sits
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::CapsuleCollider> capsuleCollider;
    engine::Ref<PlayerTriggerListenerComponent> triggerListener;

    void Awake() override { ResolveParts(); }
    void Start() override { ResolveParts(); }
    // Finds the animator and trigger listener on the avatar or below it and
    // the body and capsule on the avatar itself. Safe to call again; the
    // world set-up calls it so that no system depends on start order.
    void ResolveParts();
};
