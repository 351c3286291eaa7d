#pragma once
// On-screen joystick: the movement input of the avatar. The host writes the
// pointer state and the stick deflection every frame (mouse drag, touch,
// keys or a gamepad stick); game code reads the direction and may take the
// stick away from the player (DeactivateJoystick) and give it back.
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

class Joystick : public Component {
public:
    Joystick() : Component(DrawKind::joystick) {}
    // Designer values.
    float handleRange = 80.0f;  // pixels the handle travels at full deflection
    float deadZone = 0.0f;      // deflections shorter than this read as zero

    // Input, -1..1 each; zero while deactivated.
    float Horizontal() const { return input.x; }
    float Vertical() const { return input.y; }
    glm::vec2 Direction() const { return input; }

    // Host side. The deflection is clamped to unit length and ignored while
    // deactivated; NaN or infinity reads as zero.
    void SetInput(glm::vec2 deflection);
    // Whether the primary pointer is held down, and where it went down
    // (pixels, y down). Tracked while deactivated too, so that activation
    // knows whether a finger is on the screen.
    void SetPointer(bool down, glm::vec2 screenPosition);
    void SetPointerDown(bool down) { SetPointer(down, basePosition); }

    // Takes no input, reads zero, handle centred, background hidden.
    void DeactivateJoystick();
    // Takes input again; the background shows only while the pointer is held.
    void ActivateJoystick();
    bool IsActive() const { return active; }

    // Visual state for the renderer.
    bool pressed = false;                                    // primary pointer held down
    glm::vec2 basePosition{0.0f};                            // where the background is drawn (pixels, y down)
    glm::vec2 HandleOffset() const { return handleOffset; }  // from the base, pixels, y down
    bool BackgroundVisible() const { return active && pressed; }

private:
    glm::vec2 input{0.0f};
    glm::vec2 handleOffset{0.0f};
    bool active = true;
};

}  // namespace engine
