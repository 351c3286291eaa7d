#pragma once
// Pictures of the cell furniture models for the upgrade window: a bed, a
// toilet, a television, a table and a shelf, each in the three variants the
// cells show (the colours of the 3D looks), with one to three gold dots for
// the variant.
#include <glm/glm.hpp>

#include "render/ui_batch.h"

namespace render {

enum class FurnitureKind { bed, toilet, tv, table, shelf };

// `variant` is 0, 1 or 2; `m` the icon's size in pixels; `tint` multiplies every colour.
void DrawFurnitureIcon(UiBatch& batch, FurnitureKind kind, int variant, glm::vec2 centre, float m,
                       glm::vec4 tint);

}  // namespace render
