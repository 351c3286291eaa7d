#pragma once
// Registering a game system: only the registration files see the registry
// and the field codecs it brings.
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/registry.h"
#include "framework/game_system.h"

namespace Velden {

// Registers a game system class under its name; the override mask is
// recorded by the registry on the way (any Register<T> of a GameSystem does).
template <class T>
engine::ComponentRegistry::Builder<T> RegisterGameSystem(engine::ComponentRegistry& registry,
                                                         std::string name) {
    static_assert(std::is_base_of_v<GameSystem, T>, "RegisterGameSystem takes game system classes");
    static_assert(SystemCallbackMaskOf<T>() == T::template LayerCallbackMask<T>());
    return registry.Register<T>(std::move(name));
}

}  // namespace Velden
