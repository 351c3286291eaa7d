#pragma once
// SecurityPersonComponent: a guard at the security checkpoint. He wears one
// model per security level and reacts to raids with his animator's triggers
// ("HandsUp" when the guards give up, "Strong" when they repel, "Normal"
// afterwards) and his effects.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/anim/anim_params.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
class ParticleBurst;
}  // namespace engine


class SecurityPersonComponent : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;                      // found among the descendants at start
    std::vector<engine::Ref<engine::GameObject>> upgradeModels;  // one per security level
    engine::Ref<engine::ParticleBurst> angryFX;
    engine::Ref<engine::ParticleBurst> weaknessFX;
    engine::Ref<engine::ParticleBurst> upgradeFX;

    void Awake() override { ResolveAnimator(); }
    void Start() override { ResolveAnimator(); }
    void ResolveAnimator();

    // Fires a trigger; "HandsUp" also raises the hands until "Normal".
    void SetTrigger(engine::AnimParam p);
    void PlayFX(const engine::Ref<engine::ParticleBurst>& fx);
    // Shows the model of `level` (clamped to the models there are), hides the others.
    void ShowModel(int level);
};
