#pragma once
// The screen the game is shown on, in pixels. Both front ends set it (the
// window from its drawable size, the simulator to the default portrait size),
// so layout, pointer hit tests and the camera adapter take one path with and
// without a window.
#include <glm/glm.hpp>

#include "engine/signals/signal_hub.h"

namespace engine {

class Viewport {
public:
    static constexpr glm::vec2 kDefaultPortrait{540.0f, 960.0f};
    glm::vec2 Size() const { return size; }
    // Announces a real change only, so the window may call it every frame.
    void SetSize(glm::vec2 pixels) {
        if (pixels == size) return;
        size = pixels;
        OnResize.Dispatch(size);
    }

    Signal<glm::vec2> OnResize;

private:
    glm::vec2 size = kDefaultPortrait;
};

}  // namespace engine
