#pragma once
// Draws the widget trees of the canvases found in the scene walk: world-space
// canvases (count and cost labels, progress rings, bubbles, tutorial marks)
// first, facing the camera and sized by their distance, far ones under near
// ones; then screen-space canvases in ascending sortingOrder; then the
// joystick. It also remembers where each button landed, so that a tap can be
// given to the topmost one.
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/camera/camera.h"
#include "engine/core/ref.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_widget.h"
#include "engine/ui/widgets.h"
#include "render/label_layout.h"
#include "render/scene_collector.h"
#include "render/ui_batch.h"
#include "render/ui_sprites.h"

namespace render {

class UiPainter {
public:
    explicit UiPainter(UiBatch& batch) : batch(batch) {}

    // `screen` in pixels; `camera` may be null (world canvases are then skipped).
    void Draw(const std::vector<SceneCollector::Found>& found, const engine::Camera* camera,
              glm::vec2 screen);
    // The avatar, whom world labels keep clear of (none when `height` is 0).
    void SetAvatar(glm::vec3 feet, float height) {
        avatarFeet = feet;
        avatarHeight = height;
    }
    // Where the world labels were drawn in the last Draw (after moving
    // apart): text, and the whole of standing labels (bubbles, rings, icons);
    // and the avatar's box they kept clear of.
    const std::vector<ScreenBox>& labelBoxes() const { return layout.placed(); }
    const std::vector<ScreenBox>& labelObstacles() const { return obstacles; }
    // The pieces of the interface drawn in the last Draw (panels, texts,
    // icons of the screen canvases), which world labels stay out from under.
    const std::vector<ScreenBox>& interfaceBoxes() const { return interface; }
    // The world labels as they asked to stand, each with where it went.
    const std::vector<LabelBox>& labelRequests() const { return labels; }

    // `pointScale`: pixels per window point (the joystick's positions are in points).
    void DrawJoystick(const engine::Joystick& joystick, float pointScale);

    // The topmost interactable button drawn at `pixel` (y down) in the last
    // Draw, or null.
    engine::ButtonWidget* ButtonAt(glm::vec2 pixel) const;

    // Sprites by kind at a pixel rectangle; also used by the host's own panels.
    void DrawSprite(Sprite sprite, glm::vec2 centre, glm::vec2 size, float rotation, glm::vec4 color,
                    UiFill fill, float fillAmount);

private:
    // Canvas units to pixels: x right, y flipped; `origin` is the pixel of canvas (0, 0).
    struct Mapping {
        glm::vec2 origin;
        float scale;
        glm::vec2 ToPixels(glm::vec2 p) const { return {origin.x + p.x * scale, origin.y - p.y * scale}; }
    };
    // Transform scale and offset of interface objects, in canvas units.
    struct Affine {
        glm::vec2 scale{1.0f};
        glm::vec2 offset{0.0f};
        glm::vec2 Apply(glm::vec2 p) const { return p * scale + offset; }
    };
    void DrawCanvas(const engine::GameObject& root, const engine::UiRect& canvasRect, const Mapping& map,
                    bool hittable);
    void Visit(const engine::GameObject& object, const engine::UiRect& parentRect,
               const engine::UiRect& canvasRect, const Affine& affine, const Mapping& map, bool hittable);
    Sprite SpriteOf(const engine::ImageWidget& image);
    // The box the ink of a text drawn in a rect covers.
    ScreenBox InkBox(const engine::TextWidget& text, float size, glm::vec2 rectMin, glm::vec2 rectMax) const;
    void MeasureInterface(const engine::GameObject& root, glm::vec2 screen, float scale);
    // Pointers at the screen's edge towards what asks for the player off screen.
    struct EdgePointer {
        glm::vec2 at;         // the badge's centre, pixels
        glm::vec2 direction;  // towards the thing, unit
        Sprite sprite;
        glm::vec4 color;
    };
    void AddEdgePointer(const engine::Canvas& canvas, glm::vec2 screenPoint, glm::vec2 screen);
    void DrawEdgePointers(glm::vec2 screen);
    std::vector<EdgePointer> edgePointers;

public:
    // The edge pointers of the last Draw.
    const std::vector<EdgePointer>& pointers() const { return edgePointers; }

private:
    void Grow(const ScreenBox& box);

    UiBatch& batch;
    struct Hit {
        engine::Ref<engine::ButtonWidget> button;
        glm::vec2 min, max;
    };
    std::vector<Hit> hits;
    std::vector<std::pair<float, const SceneCollector::Found*>> worldOrder;
    struct WorldCanvas {
        const SceneCollector::Found* found;
        glm::vec2 origin;
        float scale;
        float lift;
        bool hidden;
    };
    std::vector<WorldCanvas> worldCanvases;
    std::vector<LabelBox> labels;
    std::vector<ScreenBox> obstacles;
    std::vector<ScreenBox> interface;
    bool collectingInterface = false;  // measuring: each piece is a box of its own
    bool plates = false;               // drawing world labels: texts sit on plates
    glm::vec2 screenSize{0.0f};
    LabelLayout layout;
    glm::vec3 avatarFeet{0.0f};
    float avatarHeight = 0.0f;
    // The measuring pass: Visit only grows `measured` around the text it would draw.
    bool measuring = false;
    bool measureImages = false;  // images count too (standing labels), not only text
    bool measuredAny = false;
    ScreenBox measured;
    std::vector<std::pair<int, const SceneCollector::Found*>> screenOrder;
    struct SpriteEntry {
        uint32_t generation = 0;
        std::string name;
        Sprite sprite = Sprite::plain;
    };
    std::vector<SpriteEntry> sprites;
};

}  // namespace render
