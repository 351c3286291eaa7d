#pragma once
// The order in which a scene's game systems are called each frame (and
// initialised), as a list of their classes. Written as
// `OrderOf<LoadingSystem, PlayerMoveSystem, ...>()`: a class listed twice, or
// one that is not a game system, does not compile. At start-up a system of
// the scene that the order does not list, or an entry whose class is not
// registered (so no scene can hold it), stops the start (GameStateInstaller).
#include <array>
#include <span>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "engine/core/reflect.h"
#include "framework/game_system.h"

namespace Velden {

struct SystemOrderEntry {
    std::type_index type;
    std::string_view name;  // the class name, for the errors
};
using SystemOrder = std::span<const SystemOrderEntry>;

namespace detail {
template <class... Ts>
inline constexpr bool kDistinct = true;
template <class T, class... Ts>
inline constexpr bool kDistinct<T, Ts...> = (!std::is_same_v<T, Ts> && ...) && kDistinct<Ts...>;
}  // namespace detail

template <class... Systems>
std::array<SystemOrderEntry, sizeof...(Systems)> OrderOf() {
    static_assert((std::is_base_of_v<GameSystem, Systems> && ...), "the order lists game systems only");
    static_assert(detail::kDistinct<Systems...>, "a game system is listed twice");
    return {SystemOrderEntry{std::type_index(typeid(Systems)), engine::TypeNameOf<Systems>()}...};
}

}  // namespace Velden
