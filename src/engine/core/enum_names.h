#pragma once
// Enumerations get a name table by specialising EnumNames<E>. The same table
// serves the scene loader (members by name), the simulator's JSON and the
// analytics event names that contain member names.
#include <array>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

template <class E>
struct EnumNames;  // specialise: static constexpr std::array<std::pair<E, std::string_view>, N> values{...};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::values;
};

template <NamedEnum E>
constexpr std::string_view EnumToString(E value) {
    for (const auto& [v, n] : EnumNames<E>::values)
        if (v == value) return n;
    return {};
}

template <NamedEnum E>
constexpr std::optional<E> EnumFromString(std::string_view name) {
    for (const auto& [v, n] : EnumNames<E>::values)
        if (n == name) return v;
    return std::nullopt;
}

}  // namespace engine
