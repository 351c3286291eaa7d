#pragma once
// The interface's sprites are drawn, not loaded: each name below is a shape
// made of boxes, circles and glyphs, tinted by the image's colour. Unknown
// names draw as a rounded panel, so a typo shows rather than vanishing.
//
//   ""                           plain rectangle
//   rounded, panel, button       rounded rectangle
//   circle, dot                  disc
//   ring, progress               ring (radial fill makes a progress ring)
//   coin, money                  gold coin with a dollar sign
//   banknote, cash               green note
//   arrow, arrowDown             arrow pointing down (tutorial marker)
//   arrowUp, arrowLeft, arrowRight
//   check, cross, close, star, heart, gear, sound, pause
//   lock                         padlock
//   bubble                       speech bubble with a tail at the bottom
//   cloth, clothes, prisonCloth  folded shirt
//   food                         burger
//   vibration, haptic            phone with wave marks
//   smile, happy                 smiling face
//   cool                         face with sunglasses
//   angry                        frowning face
//   wrench, repair               wrench
#include <string_view>

#include <glm/glm.hpp>

#include "render/ui_batch.h"

namespace render {

enum class Sprite {
    plain,
    rounded,
    circle,
    ring,
    coin,
    banknote,
    arrowDown,
    arrowUp,
    arrowLeft,
    arrowRight,
    check,
    cross,
    star,
    heart,
    gear,
    sound,
    pause,
    lock,
    bubble,
    cloth,
    food,
    vibration,
    smile,
    cool,
    angry,
    wrench,
};

Sprite ResolveSprite(std::string_view name);

// Draws `sprite` tinted by `color` in a pixel box (y down) turned clockwise by
// `rotation` radians; `fill` clips it (a ring with a radial fill is a progress ring).
void DrawSprite(UiBatch& batch, Sprite sprite, glm::vec2 centre, glm::vec2 size, float rotation,
                glm::vec4 color, UiFill fill, float fillAmount);

}  // namespace render
