#pragma once
// The primary pointer (mouse or first finger) as every interface widget reads
// it: where it is, whether it is held, and the press and release edges of the
// current frame. The front end writes it before the frame; the world clears
// the edges when the frame ends, so each edge is seen by exactly one frame.
#include <glm/glm.hpp>

namespace engine {

class PointerInput {
public:
    // Front end side; positions are pixels, y down.
    void Press(glm::vec2 pixel) {
        position = pixel;
        pressPosition = pixel;
        held = true;
        pressed = true;
    }
    void Move(glm::vec2 pixel) { position = pixel; }
    void Release(glm::vec2 pixel) {
        position = pixel;
        if (held) released = true;
        held = false;
    }
    // Called by the world at the end of each frame.
    void EndFrame() { pressed = released = false; }

    bool IsHeld() const { return held; }
    bool PressedThisFrame() const { return pressed; }
    bool ReleasedThisFrame() const { return released; }
    glm::vec2 Position() const { return position; }
    // Where the current (or last) press began.
    glm::vec2 PressPosition() const { return pressPosition; }

private:
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    bool held = false;
    bool pressed = false;
    bool released = false;
};

}  // namespace engine
