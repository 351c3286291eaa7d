#pragma once
// Kinds of item the avatar, the workers and the stocks move around. The value
// indexes GameConfig.items, so the order is part of the configuration.
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/core/enum_names.h"

enum class EItemType : std::int32_t {
    prisonCloth = 0,
    money = 1,
    food = 2,
};

namespace engine {
template <>
struct EnumNames<EItemType> {
    static constexpr std::array<std::pair<EItemType, std::string_view>, 3> values{{
        {EItemType::prisonCloth, "prisonCloth"},
        {EItemType::money, "money"},
        {EItemType::food, "food"},
    }};
};
}  // namespace engine
