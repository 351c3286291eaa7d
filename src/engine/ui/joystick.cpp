/*
 * Turns a raw stick deflection into a bounded input and the matching handle offset, which are set
 * together and zeroed together.
 */
#include "engine/ui/joystick.h"

#include <cmath>

namespace engine {

void Joystick::SetInput(glm::vec2 deflection) {
    if (!active) return;
    float length = glm::length(deflection);
    // Has to come first: NaN fails both comparisons below, and dividing infinity by its length
    // gives NaN.
    if (!std::isfinite(length)) {
        deflection = glm::vec2(0.0f);
        length = 0.0f;
    }
    if (length > 1.0f) deflection /= length;
    if (length < deadZone || length == 0.0f) deflection = glm::vec2(0.0f);
    input = deflection;
    // Screen y grows downwards while the stick's up is positive.
    handleOffset = glm::vec2(input.x, -input.y) * handleRange;
}

void Joystick::SetPointer(bool down, glm::vec2 screenPosition) {
    pressed = down;
    basePosition = screenPosition;
}

void Joystick::DeactivateJoystick() {
    active = false;
    input = glm::vec2(0.0f);
    handleOffset = glm::vec2(0.0f);
}

void Joystick::ActivateJoystick() {
    active = true;
}

}  // namespace engine
