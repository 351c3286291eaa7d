/*
 * Maps a kind's name to its drawing style through a small fixed table, matching the whole name
 * exactly.
 */
#include "render/figure_style.h"

#include <array>
#include <utility>

namespace render {

FigureStyle FigureStyleNamed(std::string_view kind) {
    static constexpr std::array<std::pair<std::string_view, FigureStyle>, 5> kStyles{{
        {"prisoner", FigureStyle::plain},
        {"avatar", FigureStyle::avatar},
        {"policeman", FigureStyle::policeman},
        {"bandit", FigureStyle::bandit},
        {"helper", FigureStyle::helper},
    }};
    for (const auto& [name, style] : kStyles)
        if (name == kind) return style;
    // A name without a row ends up plain, as "prisoner" does.
    return FigureStyle::plain;
}

}  // namespace render
