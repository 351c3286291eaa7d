/*
 * Draws a piece of furniture as a stack of rounded boxes added to a UI batch. The kind picks the
 * switch branch, and the variant, clamped to 0..2, picks the colour, changes sizes and adds parts.
 * Boxes go through Painter, which turns icon units into pixels around a centre and applies the
 * tint. Where parts overlap the order of calls matters, as with the television's screen, added
 * after its dark frame.
 */
#include "render/furniture_icons.h"

#include <algorithm>

namespace render {

namespace {

using V = glm::vec4;

// The model colours of the cells' furniture, by variant.
constexpr V kBed[3] = {{0.55f, 0.6f, 0.75f, 1}, {0.5f, 0.65f, 0.55f, 1}, {0.75f, 0.55f, 0.5f, 1}};
constexpr V kToilet[3] = {{0.9f, 0.9f, 0.9f, 1}, {0.7f, 0.85f, 1.0f, 1}, {0.95f, 0.82f, 0.45f, 1}};
constexpr V kScreen[3] = {{0.35f, 0.38f, 0.4f, 1}, {0.3f, 0.5f, 0.9f, 1}, {0.45f, 0.85f, 1.0f, 1}};
constexpr V kTable[3] = {{0.55f, 0.4f, 0.25f, 1}, {0.35f, 0.5f, 0.7f, 1}, {0.85f, 0.72f, 0.5f, 1}};
constexpr V kShelf[3] = {{0.55f, 0.4f, 0.25f, 1}, {0.4f, 0.6f, 0.45f, 1}, {0.8f, 0.42f, 0.32f, 1}};
constexpr V kDark{0.16f, 0.16f, 0.19f, 1};
constexpr V kWhite{0.97f, 0.97f, 0.94f, 1};
constexpr V kWood{0.45f, 0.3f, 0.18f, 1};
constexpr V kGold{1.0f, 0.82f, 0.2f, 1};

struct Painter {
    UiBatch& batch;
    glm::vec2 c;
    float m;
    glm::vec4 tint;

    // A box at (x, y) of size (w, h), all in icon units (-0.5..0.5, y down).
    void Box(float x, float y, float w, float h, V color, float round = 0.15f) const {
        UiBox b;
        b.centre = c + glm::vec2(x, y) * m;
        b.size = glm::vec2(w, h) * m;
        // The radius follows the shorter side, so 0.5 rounds the ends fully: with m = 100 a 0.09
        // square gets a 4.5 pixel radius on a 9 pixel side, a circle.
        b.cornerRadius = round * std::min(w, h) * m;
        b.color = color * tint;
        batch.Box(b);
    }
};

}  // namespace

void DrawFurnitureIcon(UiBatch& batch, FurnitureKind kind, int variant, glm::vec2 centre, float m,
                       glm::vec4 tint) {
    // Keeps the colour table index in range: 7 draws as 2, -1 as 0.
    const int v = std::clamp(variant, 0, 2);
    // Shifted up by 6% of the size, as y grows down, to leave room for the dots, which use the
    // unshifted centre.
    const Painter p{batch, centre - glm::vec2(0.0f, m * 0.06f), m, tint};
    switch (kind) {
        case FurnitureKind::bed:
            // Side view: legs, mattress, then a pillow and a headboard for the better beds.
            p.Box(-0.34f, 0.2f, 0.06f, 0.14f, kDark, 0.2f);
            p.Box(0.34f, 0.2f, 0.06f, 0.14f, kDark, 0.2f);
            p.Box(0.0f, 0.08f, 0.8f, 0.16f + 0.03f * v, kBed[v]);
            if (v >= 2) p.Box(-0.42f, -0.04f, 0.07f, 0.5f, kWood, 0.3f);
            // Rises 0.015 per variant, just as the top of the thickening mattress does.
            if (v >= 1) p.Box(-0.24f, -0.05f - 0.015f * v, 0.24f, 0.11f, kWhite, 0.5f);
            break;
        case FurnitureKind::toilet:
            p.Box(0.16f, -0.14f, 0.2f, 0.36f, kToilet[v], 0.25f);  // tank
            p.Box(-0.06f, 0.06f, 0.48f, 0.12f, kToilet[v], 0.5f);  // seat
            p.Box(-0.04f, 0.2f, 0.28f, 0.2f, kToilet[v], 0.35f);   // bowl
            if (v == 2) p.Box(-0.06f, 0.02f, 0.48f, 0.04f, kGold, 0.5f);
            break;
        case FurnitureKind::tv: {
            const float w = 0.56f + 0.12f * v;
            const float h = 0.38f + 0.06f * v;
            p.Box(0.0f, -0.06f, w, h, kDark, 0.08f);
            // 0.07 smaller both ways, which leaves a frame of 0.035 on each side.
            p.Box(0.0f, -0.06f, w - 0.07f, h - 0.07f, kScreen[v], 0.05f);
            p.Box(0.0f, h * 0.5f + 0.02f, 0.06f, 0.1f, kDark, 0.2f);
            p.Box(0.0f, h * 0.5f + 0.08f, 0.3f, 0.04f, kDark, 0.5f);
            break;
        }
        case FurnitureKind::table:
            p.Box(0.0f, -0.08f, 0.74f + 0.06f * v, 0.09f, kTable[v], 0.3f);
            p.Box(-0.28f, 0.12f, 0.07f, 0.32f, kTable[v], 0.2f);
            p.Box(0.28f, 0.12f, 0.07f, 0.32f, kTable[v], 0.2f);
            if (v >= 1) p.Box(0.12f, -0.18f, 0.14f, 0.1f, kWhite, 0.3f);  // a cup
            break;
        case FurnitureKind::shelf: {
            const float h = 0.56f + 0.08f * v;
            p.Box(0.0f, 0.0f, 0.48f, h, kShelf[v], 0.06f);
            const int boards = 2 + v;
            for (int i = 0; i < boards; ++i) {
                // Centre of row i of equal rows: variant 0 has h = 0.56 and two rows, so y is
                // -0.14 and 0.14.
                const float y = -h * 0.5f + h * (static_cast<float>(i) + 0.5f) / static_cast<float>(boards);
                // The weights add up to 1, so the mixed colour stays opaque.
                p.Box(0.0f, y, 0.38f, h / static_cast<float>(boards) - 0.05f, kDark * 0.8f + kShelf[v] * 0.2f,
                      0.05f);
                p.Box(-0.08f + 0.06f * static_cast<float>(i % 2), y + 0.02f, 0.1f, 0.08f, kWhite, 0.2f);
            }
            break;
        }
    }
    // One to three gold dots below: the variant.
    const Painter dots{batch, centre, m, tint};
    // Centres v + 1 dots: x is 0 for variant 0, -0.07 and 0.07 for 1, and -0.14, 0 and 0.14 for 2.
    for (int i = 0; i <= v; ++i)
        dots.Box((static_cast<float>(i) - 0.5f * static_cast<float>(v)) * 0.14f, 0.44f, 0.09f, 0.09f, kGold,
                 0.5f);
}

}  // namespace render
