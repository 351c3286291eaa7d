#pragma once
// GameStateID: the keys of the game states.
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/core/enum_names.h"

namespace Velden {

enum class GameStateID : std::int32_t {
    Loading = 0,
    Game = 1,
};

}  // namespace Velden

namespace engine {

template <>
struct EnumNames<Velden::GameStateID> {
    static constexpr std::array<std::pair<Velden::GameStateID, std::string_view>, 2> values{
        {{Velden::GameStateID::Loading, "Loading"}, {Velden::GameStateID::Game, "Game"}}};
};

}  // namespace engine
