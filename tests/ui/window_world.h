#pragma once
// Popup windows built in code as the scene lays them out: a rectangle with
// its buy and exit buttons, the no-money overlay, the price and the name of
// what is for sale, hidden below the screen.
#include <string>
#include <type_traits>

#include "engine/core/world.h"
#include "engine/ui/rect_widget.h"
#include "engine/ui/widgets.h"
#include "ui/windows.h"

namespace window_test {

struct Window {
    engine::GameObject* object = nullptr;
    engine::ButtonWidget* buy = nullptr;
    engine::ButtonWidget* exit = nullptr;
    engine::GameObject* noMoney = nullptr;
    engine::TextWidget* price = nullptr;
    engine::TextWidget* name = nullptr;  // what is for sale, under the title
    engine::RectWidget* rect = nullptr;
};

// A window laid out at (0, 0) with its buttons; hidden below the screen.
template <class W>
Window MakeWindow(engine::World& world, const std::string& name) {
    Window w;
    w.object = world.CreateObject(name);
    w.rect = w.object->AddComponent<engine::RectWidget>();
    w.buy = world.CreateObject("Buy", w.object)->AddComponent<engine::ButtonWidget>();
    w.exit = world.CreateObject("Exit", w.object)->AddComponent<engine::ButtonWidget>();
    w.noMoney = world.CreateObject("NoMoney", w.object);
    w.price = world.CreateObject("Price", w.object)->AddComponent<engine::TextWidget>();
    w.name = world.CreateObject("Name", w.object)->AddComponent<engine::TextWidget>();
    W* window = w.object->AddComponent<W>();
    window->hidePosition = glm::vec3(0.0f, -2000.0f, 0.0f);
    if constexpr (std::is_base_of_v<GameBuyWindow, W>) {
        window->buyButton = w.buy;
        window->exitButton = w.exit;
        window->noMoneyButton = w.noMoney;
        window->moneyText = w.price;
        window->nameText = w.name;
    } else if constexpr (requires { window->exitButton; }) {
        window->exitButton = w.exit;
    }
    return w;
}

}  // namespace window_test
