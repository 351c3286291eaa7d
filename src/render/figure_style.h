#pragma once
// The styles a figure can be drawn in: the headwear and marks that tell the
// characters apart at a glance. Scenes name them in FigureLook's `kind`.
#include <string_view>

namespace render {

enum class FigureStyle {
    plain,      // bare head, or a hat in the look's hat colour
    avatar,     // plain, on a bright ring that finds it in a crowd
    policeman,  // peaked cap and badge
    bandit,     // beanie and eye mask
    helper,     // cap and apron
};

// The style named `kind`; an empty or unknown name is plain.
FigureStyle FigureStyleNamed(std::string_view kind);

}  // namespace render
