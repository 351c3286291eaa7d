#pragma once
// StackTextComponent: the count label over the avatar's pile ("3/5", "MAX").
// It rises with the pile; startPos is its resting height over an empty pile.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class RectWidget;
class TextWidget;
}  // namespace engine

class StackTextComponent : public engine::Component {
public:
    engine::Ref<engine::RectWidget> rect;  // its own rectangle, if it has one
    engine::Ref<engine::TextWidget> text;  // the first label below it
    glm::vec3 startPos{0.0f};

    void Awake() override;
};
