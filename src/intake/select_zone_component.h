#pragma once
// SelectZoneComponent: the selection zone whose floor ring drains while the
// avatar stands in it; when it is empty, prisoners are called for every free
// bed.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
class ImageWidget;
class TextWidget;
}  // namespace engine

class SelectZoneComponent : public engine::Component {
public:
    engine::Ref<engine::ImageWidget> triggerImage;  // full when idle
    // A short bubble over the zone when a call finds no free bed.
    engine::Ref<engine::GameObject> bubble;
    engine::Ref<engine::TextWidget> bubbleText;
};
