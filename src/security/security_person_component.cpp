/*
 * Drives a guard's figures: it looks up the main animator, sends triggers to it and to the
 * animators on the upgrade models, switches the visible model and plays effects.
 */
#include "security/security_person_component.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/look/look.h"

// Searches only while the ref is empty, so an assigned animator stays; SetTrigger calls it again
// in case none was found by Start.
void SecurityPersonComponent::ResolveAnimator() {
    if (!animator) animator = gameObject().GetComponentInChildren<engine::Animator>(true);
}

namespace {

void Fire(engine::Animator& a, engine::AnimParam p) {
    a.SetTrigger(p);
    // The pose reads the bool; the trigger marks the moment.
    if (p == engine::anim::kHandsUp) a.SetBool(engine::anim::kHandsUp, true);
    if (p == engine::anim::kNormal || p == engine::anim::kStrong) a.SetBool(engine::anim::kHandsUp, false);
}

}  // namespace

void SecurityPersonComponent::SetTrigger(engine::AnimParam p) {
    ResolveAnimator();
    engine::Animator* first = animator.Get();
    if (first) Fire(*first, p);
    // Each look poses its own figure, so the hidden ones keep in step too.
    for (auto& m : upgradeModels)
        if (engine::GameObject* o = m.Get())
            if (auto* a = o->GetComponent<engine::Animator>(); a && a != first) Fire(*a, p);
}

void SecurityPersonComponent::PlayFX(const engine::Ref<engine::ParticleBurst>& fx) {
    if (engine::ParticleBurst* b = fx.Get()) b->Play(world().time.time);
}

void SecurityPersonComponent::ShowModel(int level) {
    if (upgradeModels.empty()) return;
    for (auto& m : upgradeModels)
        if (engine::GameObject* o = m.Get()) o->SetActive(false);
    const int last = static_cast<int>(upgradeModels.size()) - 1;
    // The others are hidden first, so one model stays visible. With three models level 7 shows
    // index 2, and a negative level shows index 0.
    if (engine::GameObject* o = upgradeModels[std::clamp(level, 0, last)].Get()) o->SetActive(true);
}
