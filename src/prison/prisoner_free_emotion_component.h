#pragma once
// PrisonerFreeEmotionComponent: the speech bubble over a prisoner, shown for
// a few seconds when he is released.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/time/routine.h"

namespace engine {
class GameObject;
class TextWidget;
}  // namespace engine

class PrisonerFreeEmotionComponent : public engine::Component {
public:
    engine::Ref<engine::TextWidget> popupText;

    // Shows the bubble with `text` for 5 seconds; `emotion` is not shown.
    void ActivatePopup(const std::string& text, engine::GameObject* emotion);
    // Waits `time` seconds, then hides the bubble.
    engine::Routine TimeToDeactivatePopup(float time);

private:
    engine::RoutineHandle hideRoutine;
};

// PopupComponent: a short-lived text popup; its object is destroyed 2 seconds
// after it is created.
class PopupComponent : public engine::Component {
public:
    engine::Ref<engine::TextWidget> popupText;

    void Awake() override;
};
