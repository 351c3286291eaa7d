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
//   upgrade/MODEL                a cell furniture model (upgrade/bed_2, upgrade/wc_1, upgrade/tv_3, ...)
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
    // The furniture models, in the game's model order (bed_1 .. shelf_3).
    bed1, bed2, bed3, wc1, wc2, wc3, tv1, tv2, tv3, table1, table2, table3, shelf1, shelf2, shelf3,
};

Sprite ResolveSprite(std::string_view name);

// Draws `sprite` tinted by `color` in a pixel box (y down) turned clockwise by
// `rotation` radians; `fill` clips it (a ring with a radial fill is a progress ring).
void DrawSprite(UiBatch& batch, Sprite sprite, glm::vec2 centre, glm::vec2 size, float rotation,
                glm::vec4 color, UiFill fill, float fillAmount);

}  // namespace render
