/*
 * Switches a piece of cell furniture between its intact and broken looks. The installed model type
 * in itemData selects which scene models are touched, so it has to be set before SetDestroyState
 * can show the right ones. Effects and the scale jolt depend on the previous state, which is kept
 * in `destroyed`.
 */
#include "prison/prison_item_component.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/look/look.h"
#include "engine/tween/tween.h"
#include "engine/ui/widgets.h"
#include "prison/prison_component.h"

void PrisonItemComponent::Awake() {
    engine::GameObject* parent = gameObject().parent();
    engine::GameObject* cell = parent ? parent->parent() : nullptr;
    // The cell is the grandparent; placed at any other depth, the piece ends up with no prison.
    prison = cell ? cell->GetComponent<PrisonComponent>() : nullptr;
    if (engine::ImageWidget* ring = radialPB.Get()) ring->SetFillAmount(0.0f);
}

void PrisonItemComponent::SetDestroyState(bool destroyState) {
    if (destroyed && !destroyState) {
        // Repaired, by the avatar or a helper: a sparkle and a chime.
        if (engine::ParticleBurst* fx = cleanFX.Get()) fx->Play(world().time.time);
        world().sounds().Play(engine::SoundCue::repair);
    }
    // Must be read before `destroyed` is overwritten. Setting the same state again reapplies the
    // visibility but plays no jolt.
    const bool changes = destroyed != destroyState;
    destroyed = destroyState;
    for (UpgradeModel& m : itemData.upgradeModels) {
        if (m.modelType != itemData.modelType) continue;
        if (engine::GameObject* normal = m.normalObject.Get()) normal->SetActive(!destroyState);
        if (engine::GameObject* broken = m.destroyObject.Get()) broken->SetActive(destroyState);
        // The model that now shows jolts: squashed as it breaks, springing up as it is mended.
        engine::GameObject* shown = destroyState ? m.destroyObject.Get() : m.normalObject.Get();
        if (changes && shown)
            engine::Tweens(world()).PunchScale(
                shown->transform,
                destroyState ? glm::vec3(0.35f, -0.4f, 0.35f) : glm::vec3(-0.15f, 0.35f, -0.15f), 0.4f, 6,
                0.5f);
    }
    if (engine::GameObject* icon = brokenImage.Get()) icon->SetActive(destroyState);
}

// Only switches things on: `destroyed` and models of other types stay as they are.
void PrisonItemComponent::InstallModel(EPrisonUpgradeType model) {
    gameObject().SetActive(true);
    itemData.modelType = model;
    for (UpgradeModel& m : itemData.upgradeModels) {
        if (m.modelType != model) continue;
        if (engine::GameObject* normal = m.normalObject.Get()) normal->SetActive(true);
    }
}
