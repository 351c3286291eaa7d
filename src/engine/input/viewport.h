#pragma once
// The screen the game is shown on, in pixels. Both front ends set it (the
// simulator to the default portrait size), so layout and pointer hit tests
// take one path with and without a window.
#include <glm/glm.hpp>

namespace engine {

class Viewport {
public:
    static constexpr glm::vec2 kDefaultPortrait{540.0f, 960.0f};
    glm::vec2 Size() const { return size; }
    void SetSize(glm::vec2 pixels) { size = pixels; }

private:
    glm::vec2 size = kDefaultPortrait;
};

}  // namespace engine
