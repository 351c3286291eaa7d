/*
 * Turns SDL events into one held press, either a button or a joystick drag, and turns that once a
 * frame into a stick vector. Handle sends mouse and touch through the same Press, Move and
 * Release, with `fingerId` naming the owner so the two do not mix. Apply then reads the drag or,
 * without one, the keys and after them the controllers. Positions stay in points and are scaled to
 * pixels only to look up buttons. FeedPointer stands apart and touches none of this state.
 */
#include "render/input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "render/ui_painter.h"

namespace render {

void FeedPointer(engine::PointerInput& pointer, const SDL_Event& e, float pointScale) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT)
                pointer.Press(glm::vec2(e.button.x, e.button.y) * pointScale);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                pointer.Release(glm::vec2(e.button.x, e.button.y) * pointScale);
            break;
        case SDL_MOUSEMOTION:
            pointer.Move(glm::vec2(e.motion.x, e.motion.y) * pointScale);
            break;
        default:
            break;
    }
}

namespace {
constexpr float kControllerDeadZone = 0.22f;
}  // namespace

// Takes in the controllers present now; later ones come through Handle. SDL's controller support
// must already be running, or the loop finds none.
GameInput::GameInput() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) {
            if (SDL_GameController* c = SDL_GameControllerOpen(i)) controllers.push_back(c);
        }
    }
}

GameInput::~GameInput() {
    for (SDL_GameController* c : controllers) SDL_GameControllerClose(c);
}

void GameInput::Rumble(uint16_t low, uint16_t high, uint32_t ms) {
    for (SDL_GameController* c : controllers) SDL_GameControllerRumble(c, low, high, ms);
}

void GameInput::Handle(const SDL_Event& e, glm::vec2 pointSize, float pointScale, const UiPainter& painter) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL also makes mouse events from touches. Those are skipped, since the finger cases
            // below handle the same touch and it would press twice.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                // The mouse takes the press over from a finger, whose later motion and lift no
                // longer match.
                fingerId = -1;
                Press({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, pointSize, pointScale,
                      painter);
            }
            break;
        case SDL_MOUSEMOTION:
            if (fingerId == -1 && e.motion.which != SDL_TOUCH_MOUSEID) {
                Move({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && fingerId == -1 && e.button.which != SDL_TOUCH_MOUSEID) {
                Release({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, pointScale,
                        painter);
            }
            break;
        case SDL_FINGERDOWN:
            // A further finger is ignored while a press is held. Touch positions are shares of the
            // window, so 0.5 across a window 400 points wide is 200.
            if (!dragging && !pressedButton) {
                fingerId = static_cast<int64_t>(e.tfinger.fingerId);
                Press({e.tfinger.x * pointSize.x, e.tfinger.y * pointSize.y}, pointSize, pointScale, painter);
            }
            break;
        case SDL_FINGERMOTION:
            if (static_cast<int64_t>(e.tfinger.fingerId) == fingerId)
                Move({e.tfinger.x * pointSize.x, e.tfinger.y * pointSize.y});
            break;
        case SDL_FINGERUP:
            if (static_cast<int64_t>(e.tfinger.fingerId) == fingerId) {
                Release({e.tfinger.x * pointSize.x, e.tfinger.y * pointSize.y}, pointScale, painter);
                fingerId = -1;
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // SDL also announces the controllers already there when its
            // controller support starts: one this input has open already is
            // not taken twice (it would outlive its unplugging).
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                if (std::find(controllers.begin(), controllers.end(), c) == controllers.end()) {
                    controllers.push_back(c);
                } else {
                    SDL_GameControllerClose(c);  // the second reference the open above took
                }
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            // Here `which` is an instance id, while for an added device it is a device index. An
            // id that is not open gives null, which the list never holds.
            SDL_GameController* gone = SDL_GameControllerFromInstanceID(e.cdevice.which);
            auto it = std::find(controllers.begin(), controllers.end(), gone);
            if (it != controllers.end()) {
                SDL_GameControllerClose(*it);
                controllers.erase(it);
            }
            break;
        }
        default:
            break;
    }
}

// A button wins over the joystick wherever it lies. With the fraction at 0.3 and a window 800
// points high, a press above y 240 that misses the buttons does nothing.
void GameInput::Press(glm::vec2 point, glm::vec2 pointSize, float pointScale, const UiPainter& painter) {
    if (engine::ButtonWidget* b = painter.ButtonAt(point * pointScale)) {
        pressedButton = b;
        b->pressed = true;
        return;
    }
    if (point.y < pointSize.y * joystickTopFraction) return;
    dragging = true;
    base = current = point;
}

void GameInput::Move(glm::vec2 point) {
    if (dragging) current = point;
}

void GameInput::Release(glm::vec2 point, float pointScale, const UiPainter& painter) {
    if (engine::ButtonWidget* b = pressedButton.Get()) {
        b->pressed = false;
        // A click needs the release over the same button, as on a phone.
        if (painter.ButtonAt(point * pointScale) == b) b->Click();
    }
    pressedButton = nullptr;
    dragging = false;
}

// Lets a held button go without a click, unlike Release.
void GameInput::Cancel() {
    if (engine::ButtonWidget* b = pressedButton.Get()) b->pressed = false;
    pressedButton = nullptr;
    dragging = false;
    fingerId = -1;
}

glm::vec2 GameInput::StickFromKeys() const {
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    glm::vec2 v(0.0f);
    if (keys[SDL_SCANCODE_W] || keys[SDL_SCANCODE_UP]) v.y += 1.0f;
    if (keys[SDL_SCANCODE_S] || keys[SDL_SCANCODE_DOWN]) v.y -= 1.0f;
    if (keys[SDL_SCANCODE_D] || keys[SDL_SCANCODE_RIGHT]) v.x += 1.0f;
    if (keys[SDL_SCANCODE_A] || keys[SDL_SCANCODE_LEFT]) v.x -= 1.0f;
    float len = glm::length(v);
    // Keeps diagonals no faster than straight moves: (1, 1) becomes about (0.71, 0.71). Opposite
    // keys cancel to zero, which must not be divided by.
    return len > 0.0f ? v / len : v;
}

// The first controller pushed past the dead zone steers and the rest are not read. SDL's y axis
// grows downwards, hence the minus.
glm::vec2 GameInput::StickFromController() const {
    for (SDL_GameController* c : controllers) {
        glm::vec2 v(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f,
                    -SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f);
        float len = glm::length(v);
        if (len > kControllerDeadZone) {
            // Rescale past the dead zone so small pushes still creep.
            float k = std::min((len - kControllerDeadZone) / (1.0f - kControllerDeadZone), 1.0f);
            // A push of 0.61 gives (0.61 - 0.22) / 0.78 = 0.5; corner pushes longer than 1 are
            // capped at full.
            return v / len * k;
        }
    }
    return glm::vec2(0.0f);
}

void GameInput::Apply(engine::Joystick* joystick) {
    if (!joystick) return;
    // The floor of 10 keeps the division below away from zero and tiny ranges.
    range = std::max(joystick->handleRange, 10.0f);
    glm::vec2 stick(0.0f);
    // With a range of 80, a drag by (40, -30) gives (0.5, 0.375); y flips because points grow
    // downwards. A held drag shuts out keys and controllers even before it has moved.
    if (dragging) {
        glm::vec2 d = current - base;
        stick = glm::vec2(d.x, -d.y) / range;
    } else {
        stick = StickFromKeys();
        if (stick == glm::vec2(0.0f)) stick = StickFromController();
    }
    joystick->SetPointer(dragging, base);
    joystick->SetInput(stick);
}

}  // namespace render
