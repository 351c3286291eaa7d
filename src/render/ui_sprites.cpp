/*
 * Turns a sprite name into a picture built from tinted boxes and font glyphs. ResolveSprite maps
 * the name to a Sprite. DrawSprite packs its arguments into one UiBox, takes the smaller side as
 * the unit m, and hands both to the helper for that group of sprites. The helpers copy the box,
 * change size, centre, radius or colour as fractions of m, and send the copies to the batch back
 * to front, so the order of Box calls decides what covers what. Several steps use Sprite values as
 * numbers, which ties this code to the enum's order.
 */
#include "render/ui_sprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "render/furniture_icons.h"

namespace render {

namespace {

// Multiplies channel by channel, alpha included. The base colours here have alpha 1, so the result
// takes the tint's alpha, and a white tint leaves the base as it is.
glm::vec4 Tint(glm::vec4 base, glm::vec4 tint) {
    return base * tint;
}

// Weights green most and blue least, as the eye does; the weights add up to 1, so white gives 1.
// Alpha plays no part.
float Luminance(glm::vec4 c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// Glyph icons get a soft dark rim when they are light.
UiText IconStyle(glm::vec4 color, float size) {
    UiText s;
    s.size = size;
    s.color = color;
    // The coin's dollar sign under a white tint, (0.72, 0.42, 0.02), comes to about 0.47 and gets
    // a rim; the banknote's, (0.2, 0.5, 0.22), comes to about 0.38 and gets none.
    if (Luminance(color) > 0.45f) {
        // The rim's alpha follows the icon's, so both fade together.
        s.outline = {0.05f, 0.05f, 0.1f, 0.42f * color.a};
        // The floor of 1.2 holds up to size 15; above that the rim grows with the glyph, to 3.2 at
        // size 40.
        s.outlineWidth = std::max(1.2f, size * 0.08f);
    }
    return s;
}

}  // namespace

// Matches are exact and case-sensitive. The alias tables are searched first, then the furniture
// models behind their prefix; a name that gets through all of them ends as the rounded panel.
Sprite ResolveSprite(std::string_view name) {
    if (name.empty()) return Sprite::plain;
    static constexpr std::array<std::pair<std::string_view, Sprite>, 30> kNames{{
        {"rounded", Sprite::rounded},     {"panel", Sprite::rounded},
        {"button", Sprite::rounded},      {"circle", Sprite::circle},
        {"dot", Sprite::circle},          {"ring", Sprite::ring},
        {"progress", Sprite::ring},       {"coin", Sprite::coin},
        {"money", Sprite::coin},          {"banknote", Sprite::banknote},
        {"cash", Sprite::banknote},       {"arrow", Sprite::arrowDown},
        {"arrowDown", Sprite::arrowDown}, {"arrowUp", Sprite::arrowUp},
        {"arrowLeft", Sprite::arrowLeft}, {"arrowRight", Sprite::arrowRight},
        {"check", Sprite::check},         {"cross", Sprite::cross},
        {"close", Sprite::cross},         {"star", Sprite::star},
        {"heart", Sprite::heart},         {"gear", Sprite::gear},
        {"sound", Sprite::sound},         {"pause", Sprite::pause},
        {"lock", Sprite::lock},           {"bubble", Sprite::bubble},
        {"cloth", Sprite::cloth},         {"clothes", Sprite::cloth},
        {"prisonCloth", Sprite::cloth},   {"food", Sprite::food},
    }};
    for (const auto& [key, sprite] : kNames) {
        if (key == name) return sprite;
    }
    static constexpr std::array<std::pair<std::string_view, Sprite>, 8> kMore{{
        {"vibration", Sprite::vibration},
        {"haptic", Sprite::vibration},
        {"smile", Sprite::smile},
        {"happy", Sprite::smile},
        {"cool", Sprite::cool},
        {"angry", Sprite::angry},
        {"wrench", Sprite::wrench},
        {"repair", Sprite::wrench},
    }};
    for (const auto& [key, sprite] : kMore) {
        if (key == name) return sprite;
    }
    constexpr std::string_view kUpgrade = "upgrade/";
    // substr shortens its count to what is left, so a name shorter than the prefix just compares
    // unequal.
    if (name.substr(0, kUpgrade.size()) == kUpgrade) {
        // The order must match the enum from bed1 to shelf3, because the index found is added to
        // bed1: "upgrade/wc_1" is at index 3, and bed1 + 3 is wc1.
        static constexpr std::array<std::string_view, 15> kModels{
            "bed_1", "bed_2",   "bed_3",   "wc_1",    "wc_2",    "wc_3",    "tv_1",   "tv_2",
            "tv_3",  "table_1", "table_2", "table_3", "shelf_1", "shelf_2", "shelf_3"};
        const std::string_view model = name.substr(kUpgrade.size());
        for (size_t i = 0; i < kModels.size(); ++i)
            if (kModels[i] == model)
                return static_cast<Sprite>(static_cast<int>(Sprite::bed1) + static_cast<int>(i));
    }
    return Sprite::rounded;
}

namespace {

// The sleeves go first so that the torso covers their inner ends; the collar goes last, on top of
// the torso.
void DrawCloth(UiBatch& batch, const UiBox& box, float m) {
    const glm::vec2 c = box.centre;
    const glm::vec4 color = box.color;
    const float rotation = box.rotation;
    const glm::vec4 shirt = Tint({1.0f, 0.56f, 0.16f, 1.0f}, color);
    UiBox sleeve = box;
    sleeve.color = shirt;
    sleeve.size = {m * 0.26f, m * 0.5f};
    sleeve.cornerRadius = m * 0.07f;
    sleeve.centre = c + glm::vec2(-m * 0.3f, -m * 0.12f);
    // A clockwise turn swings the left sleeve's lower end outwards; the right sleeve mirrors it
    // with the opposite sign.
    sleeve.rotation = rotation + 0.7f;
    batch.Box(sleeve);
    sleeve.centre = c + glm::vec2(m * 0.3f, -m * 0.12f);
    sleeve.rotation = rotation - 0.7f;
    batch.Box(sleeve);
    UiBox torso = box;
    torso.color = shirt;
    torso.size = {m * 0.52f, m * 0.78f};
    torso.cornerRadius = m * 0.08f;
    batch.Box(torso);
    UiBox collar = torso;
    collar.size = glm::vec2(m * 0.22f);
    // The torso's top edge is 0.39m above the centre, so this disc sits astride it and reads as a
    // neckline.
    collar.centre = c - glm::vec2(0, m * 0.38f);
    collar.cornerRadius = m * 0.11f;
    collar.color = Tint({0.75f, 0.35f, 0.05f, 1.0f}, color);
    batch.Box(collar);
}

// Four layers from top to bottom: bun, lettuce, patty, bun. Each starts a little above the lower
// edge of the one before (the top bun ends at -0.03m, the lettuce starts at -0.05m), so no gap
// shows between them.
void DrawFood(UiBatch& batch, const UiBox& box, float m) {
    const glm::vec2 c = box.centre;
    const glm::vec4 color = box.color;
    UiBox part = box;
    part.size = {m * 0.86f, m * 0.34f};
    part.cornerRadius = m * 0.17f;
    part.centre = c - glm::vec2(0, m * 0.2f);
    part.color = Tint({0.95f, 0.66f, 0.28f, 1.0f}, color);
    batch.Box(part);
    part.size = {m * 0.9f, m * 0.14f};
    part.centre = c + glm::vec2(0, m * 0.02f);
    part.cornerRadius = m * 0.07f;
    part.color = Tint({0.45f, 0.75f, 0.25f, 1.0f}, color);
    batch.Box(part);
    part.centre = c + glm::vec2(0, m * 0.12f);
    // The corner radius stays at the lettuce's 0.07m, half the height of both layers, which rounds
    // their ends fully.
    part.size = {m * 0.84f, m * 0.14f};
    part.color = Tint({0.5f, 0.28f, 0.15f, 1.0f}, color);
    batch.Box(part);
    part.size = {m * 0.86f, m * 0.16f};
    part.centre = c + glm::vec2(0, m * 0.26f);
    part.cornerRadius = m * 0.08f;
    part.color = Tint({0.95f, 0.66f, 0.28f, 1.0f}, color);
    batch.Box(part);
}

void DrawFace(UiBatch& batch, const UiBox& box, float m, Sprite sprite) {
    const glm::vec2 c = box.centre;
    const glm::vec4 color = box.color;
    const float rotation = box.rotation;
    // Only the tint's alpha is used, so eyes and mouth stay dark on a face of another colour but
    // still fade with it.
    const glm::vec4 dark = Tint({0.25f, 0.15f, 0.05f, 1.0f}, glm::vec4(1, 1, 1, color.a));
    UiBox face = box;
    face.size = glm::vec2(m);
    face.cornerRadius = m * 0.5f;
    face.fill = UiFill::none;
    face.color = Tint({1.0f, 0.84f, 0.25f, 1.0f}, color);
    batch.Box(face);
    // The same disc again, now as a thin ring: the face's outline.
    face.ring = m * 0.05f;
    face.color = Tint({0.8f, 0.55f, 0.1f, 1.0f}, glm::vec4(1, 1, 1, color.a));
    batch.Box(face);
    UiBox mouth = box;
    mouth.size = glm::vec2(m * (sprite == Sprite::angry ? 0.46f : 0.56f));
    mouth.cornerRadius = mouth.size.x * 0.5f;
    mouth.ring = m * 0.07f;
    // The mouth needs the radial fill for itself, to cut its ring in half, so the caller's fill is
    // replaced here and cleared for the face and the eyes.
    mouth.fill = UiFill::radial;
    mouth.fillAmount = 0.5f;
    mouth.color = dark;
    if (sprite == Sprite::angry) {
        // The upper half of a ring, lowered: a frown.
        mouth.rotation = rotation - 1.5707963f;
        // The frown's ring has radius 0.23m, so its top lies 0.07m below the face's centre. Left
        // at the smile's height, the arc would run through the eyes.
        mouth.centre = c + glm::vec2(0, m * 0.3f);
    } else {
        // The lower half of a ring: a smile.
        mouth.rotation = rotation + 1.5707963f;
        mouth.centre = c + glm::vec2(0, m * 0.04f);
    }
    batch.Box(mouth);
    UiBox eye = box;
    eye.fill = UiFill::none;
    eye.color = dark;
    if (sprite == Sprite::cool) {
        eye.size = {m * 0.3f, m * 0.2f};
        eye.cornerRadius = m * 0.08f;
        // Each lens spans 0.03m to 0.33m from the middle; the bar drawn after them bridges the gap
        // of 0.06m.
        for (float side : {-1.0f, 1.0f}) {
            eye.centre = c + glm::vec2(side * m * 0.18f, -m * 0.12f);
            batch.Box(eye);
        }
        eye.size = {m * 0.5f, m * 0.05f};
        eye.centre = c + glm::vec2(0, -m * 0.17f);
        batch.Box(eye);
    } else {
        eye.size = glm::vec2(m * 0.12f, m * 0.16f);
        eye.cornerRadius = m * 0.06f;
        for (float side : {-1.0f, 1.0f}) {
            eye.centre = c + glm::vec2(side * m * 0.16f, -m * 0.12f);
            batch.Box(eye);
        }
    }
}

void DrawWrench(UiBatch& batch, const UiBox& box, float m) {
    const glm::vec2 c = box.centre;
    const float rotation = box.rotation;
    // A bar at 45 degrees with an open ring at its upper end.
    const float a = rotation + 0.785398f;
    // The unit vector of the bar's axis with y down: unrotated it is about (0.71, -0.71). Bar and
    // head are both placed along it, so they turn together.
    const glm::vec2 along(std::sin(a), -std::cos(a));  // towards the upper right
    UiBox bar = box;
    bar.fill = UiFill::none;
    bar.size = {m * 0.2f, m * 0.75f};
    bar.cornerRadius = m * 0.1f;
    bar.rotation = a;
    // Moved back by 0.08m, the bar's upper end lies 0.295m along the axis, almost at the head's
    // centre at 0.3m, so the two join.
    bar.centre = c - along * (m * 0.08f);
    batch.Box(bar);
    UiBox head = box;
    head.fill = UiFill::radial;
    head.fillAmount = 0.8f;
    head.size = glm::vec2(m * 0.42f);
    head.cornerRadius = m * 0.21f;
    head.ring = m * 0.11f;
    // The ring lacks a fifth of a turn, about 1.26 radians. Turning it by half of that centres the
    // opening on the bar's axis, so the jaw faces away from the handle. A change of fillAmount
    // needs a new angle here.
    head.rotation = a + 0.63f;
    head.centre = c + along * (m * 0.3f);
    batch.Box(head);
}

void DrawLock(UiBatch& batch, const UiBox& box, float m) {
    const glm::vec2 c = box.centre;
    UiBox shackle = box;
    shackle.size = glm::vec2(m * 0.56f);
    shackle.centre = c - glm::vec2(0, m * 0.16f);
    shackle.cornerRadius = m * 0.28f;
    shackle.ring = m * 0.1f;
    batch.Box(shackle);
    UiBox body = box;
    body.size = {m * 0.8f, m * 0.52f};
    body.centre = c + glm::vec2(0, m * 0.2f);
    body.cornerRadius = m * 0.1f;
    batch.Box(body);
}

// Works from the full width and height instead of m, so the bubble stretches with its box.
void DrawBubble(UiBatch& batch, const UiBox& box) {
    const glm::vec2 c = box.centre;
    const glm::vec2 size = box.size;
    const glm::vec4 color = box.color;
    UiBox body = box;
    body.size = {size.x, size.y * 0.82f};
    // Raised by half of the 18% taken off the height, so the body's top stays on the box's top
    // edge and the free space is all below, for the tail.
    body.centre = c - glm::vec2(0, size.y * 0.09f);
    body.cornerRadius = 0.3f * std::min(body.size.x, body.size.y);
    batch.Box(body);
    // The tail: a small down arrow under the body's centre.
    UiText s;
    s.size = size.y * 0.4f;
    s.color = color;
    batch.TextInRect(s, "\u25BC", glm::vec2(c.x - size.x * 0.5f, c.y + size.y * 0.2f),
                     glm::vec2(c.x + size.x * 0.5f, c.y + size.y * 0.56f), TextAlign::centre, 0.0f);
}

void DrawVibration(UiBatch& batch, const UiBox& box, float m) {
    const glm::vec2 c = box.centre;
    UiBox phone = box;
    phone.size = {m * 0.42f, m * 0.72f};
    phone.cornerRadius = m * 0.08f;
    phone.ring = m * 0.07f;
    batch.Box(phone);
    UiBox mark = box;
    mark.size = {m * 0.07f, m * 0.36f};
    mark.cornerRadius = m * 0.035f;
    // The marks stand clear of the phone: its side is 0.21m from the centre, their inner edge
    // 0.305m.
    for (float side : {-1.0f, 1.0f}) {
        mark.centre = c + glm::vec2(side * m * 0.34f, 0);
        batch.Box(mark);
    }
}

void DrawPause(UiBatch& batch, const UiBox& box, float m) {
    const glm::vec2 c = box.centre;
    UiBox bar = box;
    bar.size = {m * 0.26f, m * 0.8f};
    bar.cornerRadius = m * 0.08f;
    // Each bar covers 0.07m to 0.33m on its side, which leaves a gap of 0.14m.
    bar.centre = c - glm::vec2(m * 0.2f, 0);
    batch.Box(bar);
    bar.centre = c + glm::vec2(m * 0.2f, 0);
    batch.Box(bar);
}

// Plain boxes: the panel shapes every window is built from.
void DrawShape(UiBatch& batch, UiBox box, float m, Sprite sprite) {
    switch (sprite) {
        case Sprite::rounded:
            box.cornerRadius = 0.22f * m;
            break;
        case Sprite::circle:
            box.cornerRadius = 0.5f * m;
            break;
        case Sprite::ring:
            // Squared to the smaller side, so a ring stays round in an oblong box; the circle
            // keeps the box's size.
            box.size = glm::vec2(m);
            box.cornerRadius = 0.5f * m;
            box.ring = 0.16f * m;
            break;
        default:
            break;
    }
    batch.Box(box);
}

// One glyph of the icon font, `height` pixels high and as wide as the sprite.
void DrawGlyph(UiBatch& batch, const char* utf8, glm::vec4 color, glm::vec2 centre, glm::vec2 size,
               float height) {
    const UiText s = IconStyle(color, height);
    batch.TextInRect(s, utf8, centre - glm::vec2(size.x, height) * 0.5f,
                     centre + glm::vec2(size.x, height) * 0.5f, TextAlign::centre, 0.5f);
}

// The coin and the banknote: a tinted body, an inner rim and a dollar sign.
void DrawMoney(UiBatch& batch, UiBox box, float m, Sprite sprite) {
    // Colour and size are saved before the box is overwritten: each part is tinted from the
    // caller's colour, not from the previous part's.
    const glm::vec4 color = box.color;
    const glm::vec2 size = box.size;
    auto dollar = [&](glm::vec4 col, float scale) {
        DrawGlyph(batch, "$", col, box.centre, size, m * scale);
    };
    if (sprite == Sprite::coin) {
        box.size = glm::vec2(m);
        box.cornerRadius = 0.5f * m;
        box.color = Tint({1.0f, 0.78f, 0.16f, 1.0f}, color);
        batch.Box(box);
        box.size = glm::vec2(m * 0.8f);
        box.ring = 0.06f * m;
        // The caller's fill clips the body only; the rim is drawn whole.
        box.fill = UiFill::none;
        box.color = Tint({0.82f, 0.52f, 0.05f, 1.0f}, color);
        batch.Box(box);
        dollar(Tint({0.72f, 0.42f, 0.02f, 1.0f}, color), 0.62f);
        return;
    }
    box.cornerRadius = 0.1f * m;
    box.color = Tint({0.36f, 0.74f, 0.36f, 1.0f}, color);
    batch.Box(box);
    UiBox inner = box;
    inner.size = size * 0.78f;
    inner.ring = 0.05f * m;
    inner.fill = UiFill::none;
    inner.color = Tint({0.2f, 0.5f, 0.22f, 1.0f}, color);
    batch.Box(inner);
    dollar(inner.color, 0.55f);
}

struct GlyphIcon {
    Sprite sprite;
    const char* utf8;
    float scale;  // height over the sprite's smaller side
};

// The icons that are a single glyph of the icon font.
constexpr GlyphIcon kGlyphIcons[] = {
    {Sprite::arrowDown, "\u25BC", 1.25f}, {Sprite::arrowUp, "\u25B2", 1.25f},
    {Sprite::arrowLeft, "\u25C0", 1.25f}, {Sprite::arrowRight, "\u25B6", 1.25f},
    {Sprite::check, "\u2714", 1.1f},      {Sprite::cross, "\u2716", 1.1f},
    {Sprite::star, "\u2605", 1.2f},       {Sprite::heart, "\u2764", 1.1f},
    {Sprite::gear, "\u2699", 1.1f},       {Sprite::sound, "\u266A", 1.1f},
};

// Returns a pointer into the static table, or null, which DrawSprite takes as a sign to try the
// next group.
const GlyphIcon* FindGlyphIcon(Sprite sprite) {
    for (const GlyphIcon& icon : kGlyphIcons)
        if (icon.sprite == sprite) return &icon;
    return nullptr;
}

// Holds only while the furniture models stay together in the enum, with bed1 first and shelf3
// last.
bool IsFurnitureModel(Sprite sprite) {
    return sprite >= Sprite::bed1 && sprite <= Sprite::shelf3;
}

// The furniture models come in threes per kind, in the enum's order.
void DrawFurnitureSprite(UiBatch& batch, const UiBox& box, float m, Sprite sprite) {
    static constexpr FurnitureKind kKinds[] = {FurnitureKind::bed, FurnitureKind::toilet, FurnitureKind::tv,
                                               FurnitureKind::table, FurnitureKind::shelf};
    // For example tv2 is 7 past bed1: 7 / 3 = 2 picks the tv, 7 % 3 = 1 its second model.
    const int i = static_cast<int>(sprite) - static_cast<int>(Sprite::bed1);
    DrawFurnitureIcon(batch, kKinds[i / 3], i % 3, box.centre, m, box.color);
}

// The drawn pictures, each made of several boxes.
void DrawPicture(UiBatch& batch, const UiBox& box, float m, Sprite sprite) {
    switch (sprite) {
        case Sprite::pause:
            DrawPause(batch, box, m);
            return;
        case Sprite::lock:
            DrawLock(batch, box, m);
            return;
        case Sprite::bubble:
            DrawBubble(batch, box);
            return;
        case Sprite::cloth:
            DrawCloth(batch, box, m);
            return;
        case Sprite::food:
            DrawFood(batch, box, m);
            return;
        case Sprite::smile:
        case Sprite::cool:
        case Sprite::angry:
            DrawFace(batch, box, m, sprite);
            return;
        case Sprite::wrench:
            DrawWrench(batch, box, m);
            return;
        case Sprite::vibration:
            DrawVibration(batch, box, m);
            return;
        default:
            // A sprite without a case of its own still shows, as a plain rectangle.
            batch.Box(box);
            return;
    }
}

}  // namespace

void DrawSprite(UiBatch& batch, Sprite sprite, glm::vec2 c, glm::vec2 size, float rotation, glm::vec4 color,
                UiFill fill, float fillAmount) {
    const float m = std::min(size.x, size.y);
    UiBox box;
    box.centre = c;
    box.size = size;
    box.rotation = rotation;
    box.color = color;
    box.fill = fill;
    box.fillAmount = fillAmount;
    // Relies on plain, rounded, circle and ring being the enum's first four values.
    if (sprite <= Sprite::ring) {
        DrawShape(batch, box, m, sprite);
    } else if (sprite == Sprite::coin || sprite == Sprite::banknote) {
        DrawMoney(batch, box, m, sprite);
    } else if (const GlyphIcon* icon = FindGlyphIcon(sprite)) {
        DrawGlyph(batch, icon->utf8, color, c, size, m * icon->scale);
    } else if (IsFurnitureModel(sprite)) {
        DrawFurnitureSprite(batch, box, m, sprite);
    } else {
        DrawPicture(batch, box, m, sprite);
    }
}

}  // namespace render
