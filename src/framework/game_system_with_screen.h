#pragma once
// GameSystemWithScreen<T>: a game system that owns a typed screen. The
// screen manager registers the screen for injection; `screen` receives it.
#include <type_traits>

#include "engine/core/ref.h"
#include "framework/game_system.h"
#include "framework/ui_screen.h"

namespace Velden {

template <class T>
class GameSystemWithScreen : public GameSystem {
public:
    engine::Ref<T> screen;

    void DeclareInjections(InjectionSlots& slots) override {
        static_assert(std::is_base_of_v<UIScreen, T>, "GameSystemWithScreen takes a screen class");
        GameSystem::DeclareInjections(slots);
        slots.Add(screen);
    }
};

}  // namespace Velden
