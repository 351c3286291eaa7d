#pragma once
// GameWindow: a popup panel that slides onto the screen while the avatar
// stands in a zone and slides away again. It is laid out in its shown place;
// at start it remembers that place and moves off screen to hidePosition.
// Show and hide interrupt each other: the running slide is killed and the
// new one starts from wherever the panel is.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/signals/connection_list.h"

namespace engine {
class ButtonWidget;
class RectWidget;
}  // namespace engine

class GameWindow : public engine::Component {
public:
    engine::Ref<engine::RectWidget> rect;  // the window's own panel
    glm::vec3 showPosition{0.0f};          // captured at start from the layout
    glm::vec3 hidePosition{0.0f};          // off screen; designer value
    float showAndHideTime = 0.3f;
    bool show = false;

    void Start() override { StartWindow(); }

    // Slides in, then bounces up briefly; nothing when already shown.
    void ShowWindow();
    // Slides out; nothing when already hidden.
    virtual void HideWindow();

    // The start of the window; runs once, also when a system shows or hides
    // the window before its first frame.
    void StartWindow();

protected:
    // The button that closes this window by itself, or null when the owning
    // system wires it instead.
    virtual engine::ButtonWidget* SelfClosingExitButton() const { return nullptr; }
    // Extra start work of a derived window.
    virtual void OnWindowStart() {}

private:
    bool started = false;
    engine::ConnectionList connections;
};
