/*
 * Shows a prisoner's bubble for five seconds and gives text popups a life of two. ActivatePopup
 * cancels the pending hide before starting a new one: a bubble shown again after 4 s hides at 9 s,
 * not at 5.
 */
#include "prison/prisoner_free_emotion_component.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"

namespace {
constexpr float kPopupSeconds = 5.0f;
constexpr float kPopupLife = 2.0f;
}  // namespace

void PrisonerFreeEmotionComponent::ActivatePopup(const std::string& text, engine::GameObject* /*emotion*/) {
    gameObject().SetActive(true);
    if (engine::TextWidget* label = popupText.Get()) label->text = text;
    // A newer bubble keeps its full time.
    if (hideRoutine) StopRoutine(hideRoutine);
    hideRoutine = StartRoutine(TimeToDeactivatePopup(kPopupSeconds));
}

engine::Routine PrisonerFreeEmotionComponent::TimeToDeactivatePopup(float time) {
    co_await engine::WaitSeconds(time);
    gameObject().SetActive(false);
}

void PopupComponent::Awake() {
    world().Destroy(&gameObject(), kPopupLife);
}
