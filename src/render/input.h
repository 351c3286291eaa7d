#pragma once
// Desktop input for the game: a press and drag on the lower screen is the
// on-screen joystick (its base appears where the finger went down), WASD and
// the arrow keys steer, and so does a game controller's left stick. A press
// on an interface button goes to the topmost button instead and clicks it on
// release over the same button.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/input/pointer.h"
#include "engine/ui/joystick.h"
#include "engine/ui/widgets.h"

union SDL_Event;
struct _SDL_GameController;

namespace render {

class UiPainter;

// Feeds the engine's pointer (read by interface widgets such as the paged
// scroller) from the mouse, and so from the mouse SDL makes of a touch.
void FeedPointer(engine::PointerInput& pointer, const SDL_Event& e, float pointScale);

class GameInput {
public:
    GameInput();
    ~GameInput();
    GameInput(const GameInput&) = delete;
    GameInput& operator=(const GameInput&) = delete;

    // Presses above this share of the window height never start the
    // joystick (the money and pile counters live there).
    float joystickTopFraction = 0.3f;

    // Feeds one event; `pointSize` is the window in points, `pointScale`
    // pixels per point, `painter` finds buttons from the last drawn frame.
    void Handle(const SDL_Event& event, glm::vec2 pointSize, float pointScale, const UiPainter& painter);
    // Writes this frame's stick and pointer state into `joystick` (may be null).
    void Apply(engine::Joystick* joystick);
    // Forgets any press (the pause panel took over).
    void Cancel();

    bool pointerDown() const { return dragging; }
    glm::vec2 StickFromKeys() const;
    glm::vec2 StickFromController() const;
    // Rumbles every connected controller (motor strengths 0..65535).
    void Rumble(uint16_t low, uint16_t high, uint32_t ms);
    bool hasController() const { return !controllers.empty(); }
    size_t controllerCount() const { return controllers.size(); }

private:
    void Press(glm::vec2 point, glm::vec2 pointSize, float pointScale, const UiPainter& painter);
    void Move(glm::vec2 point);
    void Release(glm::vec2 point, float pointScale, const UiPainter& painter);

    bool dragging = false;  // the joystick is held
    glm::vec2 base{0.0f}, current{0.0f};
    float range = 80.0f;
    engine::Ref<engine::ButtonWidget> pressedButton;
    int64_t fingerId = -1;  // the touch that owns the press, -1 for the mouse
    std::vector<_SDL_GameController*> controllers;
};

}  // namespace render
