#pragma once
// A small built-in scene for trying the renderer without the game's content:
// a floor with walls and a cell, one character of every kind in a different
// pose, items, particles, world-space labels and a HUD. A fixture of the
// renderer's tests.
namespace engine {
class World;
}

namespace render {

// The avatar's body colour in the demo (tests look for it in screenshots).
inline constexpr float kDemoAvatarBody[4] = {0.16f, 0.55f, 0.95f, 1.0f};

void BuildDemoScene(engine::World& world);

}  // namespace render
