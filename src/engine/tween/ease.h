#pragma once
// Easing curves: map a tween's linear progress in [0, 1] to the value
// progress. Out-quad is the default of every tween.
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/core/enum_names.h"

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InBack,
    OutBack,
    OutBounce,
    OutElastic,
    InOutSine,
};

// Progress `t` is clamped to [0, 1]; every curve gives 0 at 0 and 1 at 1
// (back and elastic overshoot in between).
float Evaluate(Ease ease, float t);

template <>
struct EnumNames<Ease> {
    static constexpr std::array<std::pair<Ease, std::string_view>, 11> values{{
        {Ease::Linear, "Linear"},
        {Ease::InQuad, "InQuad"},
        {Ease::OutQuad, "OutQuad"},
        {Ease::InOutQuad, "InOutQuad"},
        {Ease::InCubic, "InCubic"},
        {Ease::OutCubic, "OutCubic"},
        {Ease::InBack, "InBack"},
        {Ease::OutBack, "OutBack"},
        {Ease::OutBounce, "OutBounce"},
        {Ease::OutElastic, "OutElastic"},
        {Ease::InOutSine, "InOutSine"},
    }};
};

}  // namespace engine
