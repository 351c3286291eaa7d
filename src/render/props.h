#pragma once
// Furniture and the rooms' machines built from the primitives: a bed is a
// frame on legs with a mattress, a blanket and a pillow; a toilet a bowl, a
// seat and a tank; a washer a white body with a round glass door. Each prop
// costs a handful of instances in the shapes' batches, never a draw call of
// its own. Parts are laid out in the prop's unit box (x and z from -0.5 to
// 0.5, y from 0 to 1, front towards -z) and stretched to the look's size.
#include <glm/glm.hpp>

#include "engine/look/look.h"
#include "render/draw_list.h"

namespace render {

// Appends the prop's parts (and its shadow) at the object's world matrix.
// `now` (game seconds) moves what moves: a television's picture.
void EmitProp(const engine::PropLook& look, const glm::mat4& world, double now, DrawList& out);

// The radius of a sphere round the object's origin that holds every part of
// a prop of `size`, broken or whole, for culling.
float PropRadius(const glm::vec3& size);

}  // namespace render
