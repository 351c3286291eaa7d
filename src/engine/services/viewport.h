#pragma once
// Viewport: the size of the screen the game is shown on, in pixels. Both
// front ends set it (the window from its drawable size, the simulator to the
// default portrait size); the game reads it and hears when it changes, so the
// headless game takes the path the window takes.
#include <glm/glm.hpp>

#include "engine/signals/signal.h"

namespace engine {

class Viewport {
public:
    // The portrait phone screen the game is designed for.
    static constexpr glm::vec2 kDefaultPortrait{1080.0f, 1920.0f};

    // Zero until a front end sets it.
    glm::vec2 Size() const { return size; }
    bool Known() const { return size.x > 0.0f && size.y > 0.0f; }
    // Announces a real change only; the window calls this every frame.
    void SetSize(glm::vec2 pixels) {
        if (pixels == size) return;
        size = pixels;
        OnResize.Dispatch(size);
    }

    Signal<glm::vec2> OnResize;

private:
    glm::vec2 size{0.0f};
};

}  // namespace engine
