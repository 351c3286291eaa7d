#pragma once
// SelectZoneComponent: the selection zone whose floor ring drains while the
// avatar stands in it; when it is empty, prisoners are called for every free
// bed.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class ImageWidget;
}

class SelectZoneComponent : public engine::Component {
public:
    engine::Ref<engine::ImageWidget> triggerImage;  // full when idle
};
