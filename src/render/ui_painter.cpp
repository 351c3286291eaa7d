/*
 * Turns the canvases of a scene walk into boxes, sprites and text in a UiBatch, and keeps the
 * button rectangles for taps. Draw sorts the canvases, measures the interface and then each world
 * label, lets the layout lift or hide labels, and only then draws, world canvases before screen
 * ones. One recursive walk, Visit, serves both measuring and drawing, steered by member flags that
 * its callers set just before the walk and reset after it. Sharing the walk keeps the measured
 * boxes in step with what is drawn. ButtonAt answers from the rectangles of the last Draw, so it
 * must follow one.
 */
#include "render/ui_painter.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"

namespace render {

namespace {

// A billboard turns to face the way the camera looks; a floor marker lies flat.
bool FacesCamera(const glm::mat4& world, const glm::vec3& cameraForward) {
    // The third column is the object's z axis in world space, its length being the z scale. A dot
    // product above 0.95 means within about 18 degrees of the camera's forward direction; an axis
    // pointing the opposite way does not count. The length check keeps an object scaled to zero
    // from dividing by zero.
    const glm::vec3 normal(world[2]);
    const float length = glm::length(normal);
    return length > 1e-6f && glm::dot(normal / length, cameraForward) > 0.95f;
}

// The usual luma weights, which add up to 1, so white gives 1 and pure red 0.3. Alpha plays no
// part.
float Luminance(glm::vec4 c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

TextAlign HorizontalOf(engine::TextAlignment a) {
    switch (a) {
        case engine::TextAlignment::upperLeft:
        case engine::TextAlignment::middleLeft:
        case engine::TextAlignment::lowerLeft:
            return TextAlign::left;
        case engine::TextAlignment::upperRight:
        case engine::TextAlignment::middleRight:
        case engine::TextAlignment::lowerRight:
            return TextAlign::right;
        default:
            return TextAlign::centre;
    }
}

// The share of the spare height that goes above the text: with 60 pixels to spare, 0.5 starts it
// 30 pixels down.
float VerticalOf(engine::TextAlignment a) {
    switch (a) {
        case engine::TextAlignment::upperLeft:
        case engine::TextAlignment::upperCenter:
        case engine::TextAlignment::upperRight:
            return 0.0f;
        case engine::TextAlignment::lowerLeft:
        case engine::TextAlignment::lowerCenter:
        case engine::TextAlignment::lowerRight:
            return 1.0f;
        default:
            return 0.5f;
    }
}

UiFill FillOf(engine::FillMethod m) {
    switch (m) {
        case engine::FillMethod::radial:
            return UiFill::radial;
        case engine::FillMethod::horizontal:
            return UiFill::horizontal;
        default:
            return UiFill::none;
    }
}

// Light text gets a dark rim so it reads over any floor or panel.
UiText LabelStyle(glm::vec4 color, float size) {
    // White (luminance 1) and pure green (0.59) get the rim; pure red (0.3) keeps the default
    // outline, whose alpha of 0 means none. The rim is 8% of the size, 1.92 pixels at size 24, and
    // stays at 1.2 below size 15. Its alpha follows the text's, so a fading label takes its rim
    // along.
    UiText s;
    s.size = size;
    s.color = color;
    if (Luminance(color) > 0.45f) {
        s.outline = {0.05f, 0.05f, 0.1f, 0.7f * color.a};
        s.outlineWidth = std::max(1.2f, size * 0.08f);
    }
    return s;
}

}  // namespace

// The steps depend on each other: the interface and every world label must be measured before the
// layout runs, and the layout must run before the first label is drawn, as it decides where each
// one goes.
void UiPainter::Draw(const std::vector<SceneCollector::Found>& found, const engine::Camera* camera,
                     glm::vec2 screen) {
    // The two order lists, and worldCanvases further down, hold pointers into `found`. They are
    // good only while that vector stands unchanged, so each Draw starts them afresh.
    hits.clear();
    worldOrder.clear();
    screenOrder.clear();
    for (const auto& f : found) {
        if (f.kind != SceneCollector::kCanvas) continue;
        const auto& canvas = static_cast<const engine::Canvas&>(*f.component);
        if (canvas.renderMode == engine::CanvasRenderMode::screenSpace) {
            screenOrder.push_back({canvas.sortingOrder, &f});
        } else if (camera) {
            glm::vec3 sp = camera->WorldToScreen(glm::vec3(f.world[3]), screen.x, screen.y);
            // A canvas whose origin is not beyond the near plane has no useful place on the
            // screen. The depth kept here is the sort key for far and near.
            if (sp.z > camera->nearClip) worldOrder.push_back({sp.z, &f});
        }
    }

    // Ascending sortingOrder; scene order among equals (the walk's order).
    std::sort(screenOrder.begin(), screenOrder.end(), [](const auto& a, const auto& b) {
        // The pointers lead into one vector, so comparing addresses compares places in the walk.
        // std::sort alone may reorder equals, which could make overlapping canvases swap from
        // frame to frame.
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
    screenSize = screen;
    interface.clear();
    // Only world labels need to know where the interface lies. Without them the pass is skipped
    // and the interface list stays empty.
    if (camera && !worldOrder.empty()) {
        for (const auto& [order, f] : screenOrder) {
            const auto& canvas = static_cast<const engine::Canvas&>(*f->component);
            MeasureInterface(f->component->gameObject(), screen, canvas.ScaleFactor(screen));
        }
    }

    worldCanvases.clear();
    labels.clear();
    obstacles.clear();
    edgePointers.clear();
    if (camera && !worldOrder.empty()) {
        // Farthest first. worldCanvases is filled in this same order, which the drawing loop below
        // relies on.
        std::sort(worldOrder.begin(), worldOrder.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        const glm::vec3 up = camera->transform().up();
        if (avatarHeight > 0.0f) {
            const glm::vec3 feet = camera->WorldToScreen(avatarFeet, screen.x, screen.y);
            const glm::vec3 head =
                camera->WorldToScreen(avatarFeet + glm::vec3(0, avatarHeight, 0), screen.x, screen.y);
            // The box takes its height from the projected feet and head, and its width from that
            // height. With feet at y 800 and head at 600, it is 200 pixels high and reaches 60 to
            // either side of the head.
            if (feet.z > camera->nearClip) {
                const float h = std::abs(feet.y - head.y);
                const float halfWidth = h * 0.3f;
                obstacles.push_back({{head.x - halfWidth, std::min(head.y, feet.y)},
                                     {head.x + halfWidth, std::max(head.y, feet.y)}});
            }
        }
        const glm::vec3 forward = camera->transform().forward();
        const glm::vec3 eye = camera->transform().position();
        for (const auto& [depth, f] : worldOrder) {
            const auto& canvas = static_cast<const engine::Canvas&>(*f->component);
            const glm::vec3 origin(f->world[3]);
            // World size of one canvas unit: the length of the world x axis brings in the scale of
            // the object and its parents.
            const float worldPerUnit = canvas.worldScale * glm::length(glm::vec3(f->world[0]));
            const glm::vec3 a = camera->WorldToScreen(origin, screen.x, screen.y);
            // This has to come before the culling below, which drops the very canvases that lie
            // off the screen and need a pointer.
            if (canvas.pointWhenOffscreen) AddEdgePointer(canvas, glm::vec2(a), screen);
            // Projects a second point 100 canvas units along the camera's up to find the pixels
            // per unit: if it lands 50 pixels away, the scale is 0.5. Going along the camera's up
            // keeps the measure independent of how the canvas itself is turned.
            const glm::vec3 b =
                camera->WorldToScreen(origin + up * worldPerUnit * 100.0f, screen.x, screen.y);
            const float scale = glm::length(glm::vec2(b) - glm::vec2(a)) / 100.0f;
            // Written as a negated comparison so that a NaN scale is skipped as well as a tiny
            // one.
            if (!(scale > 1e-4f)) continue;
            // Far outside the screen: nothing of it can show.
            const float margin = 600.0f * scale + 200.0f;
            // The origin may lie outside while parts of the canvas still reach in, hence a margin
            // that grows with scale: 500 pixels at scale 0.5.
            if (a.x < -margin || a.y < -margin || a.x > screen.x + margin || a.y > screen.y + margin)
                continue;
            // Measure first. What stands over things facing the camera (counts,
            // need bubbles, rings) takes part whole; what is painted on the floor
            // (pads) only with its text, so its ring never pushes a label away.
            measuring = true;
            measuredAny = false;
            measureImages = FacesCamera(f->world, forward);
            // With `measuring` set this draws nothing; it only grows `measured`. The mapping is
            // the one used for drawing later, before any lift.
            DrawCanvas(f->component->gameObject(), engine::UiRect{}, Mapping{glm::vec2(a), scale}, false);
            measuring = false;
            // Priority by where the label stands on the floor: the one standing
            // nearer keeps its place, and the marks stacked over one character
            // keep their order (scene order on a tie).
            const float standing = glm::distance(eye, glm::vec3(origin.x, 0.0f, origin.z));
            // The label's source is the index its canvas is about to get, so this must stay ahead
            // of the push below. A canvas with nothing to measure gets no label, and keeps a lift
            // of 0 and stays shown.
            if (measuredAny) labels.push_back({measured, standing, static_cast<int>(worldCanvases.size())});
            worldCanvases.push_back({f, glm::vec2(a), scale, 0.0f, false});
        }
        layout.Place(labels, obstacles, interface);
        for (const LabelBox& l : labels) {
            worldCanvases[static_cast<size_t>(l.source)].lift = l.lift;
            worldCanvases[static_cast<size_t>(l.source)].hidden = l.hidden;
        }
        // Far ones first, so near ones draw over them.
        plates = true;
        for (const WorldCanvas& w : worldCanvases) {
            if (w.hidden) continue;
            // Pixels run downwards, so subtracting the lift moves the label up. Not hittable:
            // buttons on world canvases take no taps.
            DrawCanvas(w.found->component->gameObject(), engine::UiRect{},
                       Mapping{w.origin - glm::vec2(0.0f, w.lift), w.scale}, false);
        }
        plates = false;
        DrawEdgePointers(screen);
    }

    for (const auto& [order, f] : screenOrder) {
        const auto& canvas = static_cast<const engine::Canvas&>(*f->component);
        const float scale = canvas.ScaleFactor(screen);
        const engine::UiRect area{{0.0f, 0.0f}, canvas.CanvasSize(screen)};
        // Canvas (0, 0) is the bottom left corner of the screen, y up. At scale 2 on a screen 1600
        // pixels high, canvas point (100, 50) lands on pixel (200, 1500).
        DrawCanvas(f->component->gameObject(), area, Mapping{{0.0f, screen.y}, scale}, true);
    }
}

void UiPainter::DrawCanvas(const engine::GameObject& root, const engine::UiRect& canvasRect,
                           const Mapping& map, bool hittable) {
    // Looks at the parents too, once for the root; below it Visit needs only each object's own
    // switch.
    if (!root.activeInHierarchy()) return;
    // The canvas object's own transform places a world canvas (already in the
    // mapping) and means nothing for a screen canvas.
    Visit(root, canvasRect, canvasRect, Affine{}, map, hittable);
}

// Caches the resolved sprite per widget, so the name is looked up again only when it changes. The
// generation tells a new widget in a reused slot from the old one. A widget without a handle has
// no slot and is resolved on every call.
Sprite UiPainter::SpriteOf(const engine::ImageWidget& image) {
    const engine::HandleId id = image.handle();
    if (!id) return ResolveSprite(image.sprite);
    // Grows past the index by 64 entries so that a run of new widgets does not resize each time.
    // It must come before the reference below is taken, as resizing may move the entries.
    if (id.index >= sprites.size()) sprites.resize(id.index + 64);
    SpriteEntry& e = sprites[id.index];
    if (e.generation != id.generation || e.name != image.sprite) {
        e.generation = id.generation;
        e.name = image.sprite;
        e.sprite = ResolveSprite(image.sprite);
    }
    return e.sprite;
}

// Handles one object and then its children, so parents lie under children. An inactive object ends
// the walk for its whole subtree, while a disabled component is merely passed over. The first
// enabled component of each kind is the one used.
void UiPainter::Visit(const engine::GameObject& object, const engine::UiRect& parentRect,
                      const engine::UiRect& canvasRect, const Affine& affine, const Mapping& map,
                      bool hittable) {
    if (!object.activeSelf()) return;
    const engine::RectWidget* rectWidget = nullptr;
    const engine::ImageWidget* image = nullptr;
    const engine::TextWidget* text = nullptr;
    engine::ButtonWidget* button = nullptr;
    for (const auto& owned : object.components()) {
        engine::Component* c = owned.get();
        if (c->destroyed || !c->enabled) continue;
        if (!rectWidget) rectWidget = dynamic_cast<const engine::RectWidget*>(c);
        if (!image) image = dynamic_cast<const engine::ImageWidget*>(c);
        if (!text) text = dynamic_cast<const engine::TextWidget*>(c);
        if (!button) button = dynamic_cast<engine::ButtonWidget*>(c);
    }
    const engine::UiRect rect = rectWidget ? rectWidget->ComputeRect(parentRect) : parentRect;

    // The transform's scale (pulses, coin bursts) acts about the rect's pivot;
    // its local position adds to the anchored position.
    Affine local = affine;
    const engine::Transform& t = object.transform;
    const glm::vec2 s(t.localScale());
    const glm::vec2 offset(t.localPosition());
    if (s != glm::vec2(1.0f) || offset != glm::vec2(0.0f)) {
        const glm::vec2 pivot = rectWidget ? rectWidget->pivot : glm::vec2(0.5f);
        const glm::vec2 p = rect.min + rect.size() * pivot;
        local.scale = affine.scale * s;
        // Scaling about p sends x to (x - p) * s + p + offset, and the parent's affine is applied
        // on top. With p = 50, s = 2 and no offset under an identity parent, the offset is -50: 50
        // stays put and 60 goes to 70.
        local.offset = (p + offset - p * s) * affine.scale + affine.offset;
    }

    const glm::vec2 a = map.ToPixels(local.Apply(rect.min));
    const glm::vec2 b = map.ToPixels(local.Apply(rect.max));
    // The y flip turns the rect's lower corner into the larger pixel y, and a negative scale can
    // swap either axis, so the corners are sorted again.
    const glm::vec2 pixMin(std::min(a.x, b.x), std::min(a.y, b.y));
    const glm::vec2 pixMax(std::max(a.x, b.x), std::max(a.y, b.y));

    if (measuring) {
        if (text && !text->text.empty()) {
            const float size = text->fontSize * map.scale * std::abs(local.scale.y);
            // The same size limit as in drawing below; the two must agree, or labels would make
            // room for text that never appears.
            if (size >= 2.0f) {
                const ScreenBox ink = InkBox(*text, size, pixMin, pixMax);
                if (collectingInterface) {
                    interface.push_back(ink);
                } else {
                    Grow(ink);
                }
            }
        }
        if (collectingInterface) {
            // Backdrops the size of the screen (a dimmed window's shade) hide nothing in particular.
            const glm::vec2 size = pixMax - pixMin;
            // On a 1080 by 1920 screen the limit is 1,036,800 square pixels: a 1080 by 900 panel
            // counts, a 1080 by 1000 one does not. The children of a skipped backdrop are still
            // visited and count on their own.
            if (image && image->color.a > 0.05f && size.x * size.y < 0.5f * screenSize.x * screenSize.y)
                interface.push_back({pixMin, pixMax});
        } else if (measureImages && image && image->color.a > 0.01f) {
            Grow({pixMin, pixMax});
        }
        for (const engine::GameObject* child : object.children())
            Visit(*child, rectWidget ? rect : canvasRect, canvasRect, local, map, hittable);
        // Leaving here keeps the measuring pass from adding boxes to the batch or entries to
        // `hits`.
        return;
    }
    if (image) {
        glm::vec4 color = image->color;
        if (button && !button->interactable) {
            float grey = Luminance(color);
            // Goes 60% of the way to grey and keeps the alpha: pure red, with luminance 0.3,
            // becomes (0.58, 0.18, 0.18).
            color = glm::vec4(glm::mix(glm::vec3(color), glm::vec3(grey), 0.6f), color.a);
        } else if (button && button->pressed) {
            color = glm::vec4(glm::vec3(color) * 0.8f, color.a);
        }
        float rotation = 0.0f;
        const glm::quat& q = t.localRotation();
        // w is the cosine of half the angle, so turns under about half a degree count as none and
        // skip the Euler conversion. The sign flips because the batch turns clockwise. Only the
        // image turns; the text, the children and the tap rectangle stay upright.
        if (std::abs(q.w) < 0.99999f) rotation = -glm::radians(t.localEulerAngles().z);
        DrawSprite(SpriteOf(*image), (pixMin + pixMax) * 0.5f, pixMax - pixMin, rotation, color,
                   FillOf(image->fillMethod), image->fillAmount());
    }
    if (text && !text->text.empty()) {
        const float size = text->fontSize * map.scale * std::abs(local.scale.y);
        if (size >= 2.0f) {
            if (plates) {
                // A plate under a world label, so its number reads on any floor.
                const ScreenBox ink = InkBox(*text, size, pixMin, pixMax);
                UiBox plate;
                plate.centre = (ink.min + ink.max) * 0.5f;
                // At size 20 the plate reaches 5 pixels past the ink on the left and right and 1.5
                // above and below.
                plate.size = ink.max - ink.min + glm::vec2(size * 0.5f, size * 0.15f);
                plate.cornerRadius = size * 0.35f;
                plate.color = {0.08f, 0.1f, 0.18f, 0.5f * text->color.a};
                batch.Box(plate);
            }
            batch.TextInRect(LabelStyle(text->color, size), text->text, pixMin, pixMax,
                             HorizontalOf(text->alignment), VerticalOf(text->alignment));
        }
    }
    // Entries follow drawing order, which is what lets ButtonAt find the topmost by searching
    // backwards. A button needs no image to be tapped; its rect is enough.
    if (hittable && button && button->interactable)
        hits.push_back({engine::Ref<engine::ButtonWidget>(button), pixMin, pixMax});

    // Children of an object without a RectWidget are laid out against the whole canvas, not the
    // nearest rect above. The measuring branch does the same.
    const engine::UiRect& childParent = rectWidget ? rect : canvasRect;
    for (const engine::GameObject* child : object.children())
        Visit(*child, childParent, canvasRect, local, map, hittable);
}

namespace {

// The band of the screen that pointers keep to: clear of the HUD at the top
// and the hint bar at the bottom (fractions of the height), and of the sides.
constexpr float kPointerTop = 0.14f, kPointerBottom = 0.84f, kPointerSide = 0.03f;

}  // namespace

// Notes a pointer for a canvas whose origin `p` falls outside the band. Draw calls this farthest
// canvas first, so where several lie the same way the farthest gives the icon, and the limit of
// six fills in that order too.
void UiPainter::AddEdgePointer(const engine::Canvas& canvas, glm::vec2 p, glm::vec2 screen) {
    if (edgePointers.size() >= 6) return;
    const glm::vec2 lo(screen.x * kPointerSide, screen.y * kPointerTop);
    const glm::vec2 hi(screen.x * (1.0f - kPointerSide), screen.y * kPointerBottom);
    if (p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y) return;  // in view
    const glm::vec2 centre = (lo + hi) * 0.5f;
    const glm::vec2 d = p - centre;
    const float length = glm::length(d);
    // Keeps the division by length below defined should the band shrink to nothing.
    if (length < 1e-3f) return;
    // Where the way from the centre leaves the band.
    const glm::vec2 half = (hi - lo) * 0.5f;
    // The share of the way at which the first edge is met; an axis without movement gets a huge
    // value so the other decides. On a 1000 by 2000 screen the band's half size is (470, 700): for
    // d = (940, 350), t is min(0.5, 2) = 0.5 and the badge sits at (970, 1155).
    const float t =
        std::min(d.x != 0.0f ? half.x / std::abs(d.x) : 1e9f, d.y != 0.0f ? half.y / std::abs(d.y) : 1e9f);
    Sprite sprite = Sprite::circle;
    glm::vec4 color{1.0f, 0.55f, 0.2f, 1.0f};
    if (const auto* image = canvas.gameObject().GetComponentInChildren<engine::ImageWidget>()) {
        sprite = SpriteOf(*image);
        color = image->color;
    }
    const glm::vec2 at = centre + d * std::min(t, 1.0f);
    // Things the same way share one pointer.
    const float apart = screen.x * 0.1f;
    for (const EdgePointer& e : edgePointers)
        if (glm::distance(e.at, at) < apart) return;
    edgePointers.push_back({at, d / length, sprite, color});
}

void UiPainter::DrawEdgePointers(glm::vec2 screen) {
    const float r = screen.x * 0.05f;
    for (const EdgePointer& e : edgePointers) {
        // An arrow beyond a badge, the badge holding the thing's own icon.
        // The arrows are glyphs, which do not turn: the one nearest the way.
        const glm::vec2 d = e.direction;
        // The longer axis picks the arrow, an exact diagonal going to up or down. Pixel y grows
        // downwards, so a positive y is down.
        const Sprite arrow = std::abs(d.x) > std::abs(d.y)
                                 ? (d.x > 0.0f ? Sprite::arrowRight : Sprite::arrowLeft)
                                 : (d.y > 0.0f ? Sprite::arrowDown : Sprite::arrowUp);
        // With r = 50 the arrow's centre is 72.5 pixels out and its box 45 wide, so it begins just
        // where the badge ends.
        const glm::vec2 tip = e.at + d * r * 1.45f;
        DrawSprite(arrow, tip, glm::vec2(r * 0.9f), 0.0f, {1.0f, 1.0f, 1.0f, 0.95f}, UiFill::none, 1.0f);
        UiBox badge;
        badge.centre = e.at;
        badge.size = glm::vec2(r * 2.0f);
        badge.cornerRadius = r;
        badge.color = {1.0f, 1.0f, 1.0f, 0.95f};
        batch.Box(badge);
        // The same box again with a ring set draws only the rim, over the filled disc: 8 pixels
        // thick at r = 50.
        badge.ring = std::max(2.0f, r * 0.16f);
        badge.color = glm::vec4(glm::vec3(e.color) * 0.85f, 1.0f);
        batch.Box(badge);
        DrawSprite(e.sprite, e.at, glm::vec2(r * 1.3f), 0.0f, glm::vec4(glm::vec3(e.color), 1.0f),
                   UiFill::none, 1.0f);
    }
}

// Collects the pieces of one screen canvas with the area and mapping that Draw uses for it later,
// so the boxes match what will be shown.
void UiPainter::MeasureInterface(const engine::GameObject& root, glm::vec2 screen, float scale) {
    if (!root.activeInHierarchy()) return;
    const engine::GameObject* canvasObject = &root;
    const auto* canvas = canvasObject->GetComponent<engine::Canvas>();
    if (!canvas) return;
    const engine::UiRect area{{0.0f, 0.0f}, canvas->CanvasSize(screen)};
    measuring = collectingInterface = true;
    measureImages = true;
    Visit(root, area, area, Affine{}, Mapping{{0.0f, screen.y}, scale}, false);
    // Both flags must be off again, or the drawing walks that follow would only measure.
    measuring = collectingInterface = false;
}

ScreenBox UiPainter::InkBox(const engine::TextWidget& text, float size, glm::vec2 rectMin,
                            glm::vec2 rectMax) const {
    // The box the ink of TextInRect covers: its shrink to fit and its alignment.
    glm::vec2 m = batch.font().Measure(FontFace::bold, text.text, size);
    // Measured in bold because LabelStyle leaves the face at its default, bold.
    const float width = rectMax.x - rectMin.x;
    if (m.x > width && width > 0.0f) {
        // Text 150 wide in a 100 wide rect shrinks by 2/3 and fits. The factor stops at 0.4, so
        // text 400 wide becomes 160 and, when centred, hangs over by 30 on each side.
        const float k = std::max(width / m.x, 0.4f);
        size *= k;
        m.x *= k;
    }
    // m.y counts lines here, and `size` is already the shrunken one.
    const float height = batch.font().LineHeight(size) * m.y;
    const float top = rectMin.y + (rectMax.y - rectMin.y - height) * VerticalOf(text.alignment);
    const TextAlign align = HorizontalOf(text.alignment);
    const float left = align == TextAlign::left     ? rectMin.x
                       : align == TextAlign::centre ? (rectMin.x + rectMax.x - m.x) * 0.5f
                                                    : rectMax.x - m.x;
    return {{left, top}, {left + m.x, top + height}};
}

void UiPainter::Grow(const ScreenBox& box) {
    if (!measuredAny) {
        // `measured` still holds the previous canvas's box, so the first box replaces it instead
        // of joining it.
        measured = box;
        measuredAny = true;
    } else {
        measured.min = glm::min(measured.min, box.min);
        measured.max = glm::max(measured.max, box.max);
    }
}

engine::ButtonWidget* UiPainter::ButtonAt(glm::vec2 pixel) const {
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
        if (pixel.x >= it->min.x && pixel.x <= it->max.x && pixel.y >= it->min.y && pixel.y <= it->max.y) {
            // A button that has gone since the last Draw gives null, and the search goes on to the
            // one beneath. Whether a button was interactable is as of that Draw.
            if (engine::ButtonWidget* b = it->button.Get()) return b;
        }
    }
    return nullptr;
}

// Adds to the batch on top of what is already there, so it belongs after Draw. Positions are only
// scaled, without the y flip that canvases get.
void UiPainter::DrawJoystick(const engine::Joystick& joystick, float pointScale) {
    if (!joystick.BackgroundVisible()) return;
    // At least 10 points, so a tiny range still shows. A range of 50 points at scale 2 is 100
    // pixels: the disc is 260 across and the knob 110.
    const float range = std::max(joystick.handleRange, 10.0f) * pointScale;
    const glm::vec2 base = joystick.basePosition * pointScale;
    const glm::vec2 handle = base + joystick.HandleOffset() * pointScale;
    UiBox b;
    b.centre = base;
    b.size = glm::vec2(range * 2.6f);
    b.cornerRadius = range * 1.3f;
    b.color = {0.1f, 0.12f, 0.2f, 0.28f};
    batch.Box(b);
    b.ring = std::max(3.0f, range * 0.06f);
    b.color = {1.0f, 1.0f, 1.0f, 0.55f};
    batch.Box(b);
    UiBox h;
    h.centre = handle;
    h.size = glm::vec2(range * 1.1f);
    h.cornerRadius = range * 0.55f;
    h.color = {1.0f, 1.0f, 1.0f, 0.9f};
    batch.Box(h);
}

void UiPainter::DrawSprite(Sprite sprite, glm::vec2 centre, glm::vec2 size, float rotation, glm::vec4 color,
                           UiFill fill, float fillAmount) {
    // The member hides the free function of the same name, so the namespace must be spelled out.
    render::DrawSprite(batch, sprite, centre, size, rotation, color, fill, fillAmount);
}

}  // namespace render
