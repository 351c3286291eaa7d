// Game controllers, through SDL's virtual controller: one plugged in is
// taken once whether SDL's controller support or the input started first (the
// window starts the support after its first frame), it steers, and it is let
// go when unplugged.
#include <gtest/gtest.h>

#include <SDL.h>

#include <optional>

#include "render/input.h"
#include "render/ui_batch.h"
#include "render/ui_painter.h"

namespace {

void HandleEvents(render::GameInput& input, const render::UiPainter& painter) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) input.Handle(e, glm::vec2(540, 960), 1.0f, painter);
}

TEST(GameControllers, EachIsTakenOnceSteersAndIsLetGoWhenUnplugged) {
    struct Case {
        const char* name;
        bool inputFirst;  // the input exists before the controller support starts
    } cases[] = {
        {"support, controller, then the input (which opens what is there)", false},
        {"the input, then support and controller (the window's order)", true},
    };
    render::UiBatch batch;
    render::UiPainter painter(batch);
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");  // the virtual controller only
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<render::GameInput> input;
        if (c.inputFirst) input.emplace();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        ASSERT_TRUE(SDL_IsGameController(index));
        if (!c.inputFirst) input.emplace();
        HandleEvents(*input, painter);
        EXPECT_EQ(input->controllerCount(), 1u) << "announced and already open: still one";

        SDL_Joystick* stick = SDL_JoystickOpen(index);  // to move its stick
        ASSERT_NE(stick, nullptr) << SDL_GetError();
        ASSERT_EQ(SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767), 0) << SDL_GetError();
        SDL_JoystickUpdate();
        EXPECT_NEAR(input->StickFromController().x, 1.0f, 1e-3f);

        ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
        HandleEvents(*input, painter);
        EXPECT_EQ(input->controllerCount(), 0u) << "unplugged: let go";
        SDL_JoystickClose(stick);
        input.reset();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

}  // namespace
