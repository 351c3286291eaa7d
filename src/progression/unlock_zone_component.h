#pragma once
// UnlockZoneComponent: a lockable zone of the prison (laundry, shower,
// kitchen with dining room, helper rooms). Unlocking shows `showZones` and
// hides `hideZones`; a bought zone's trigger is switched off.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class BoxCollider;
class GameObject;
class ImageWidget;
class TextWidget;
}  // namespace engine

class UnlockZoneComponent : public engine::Component {
public:
    bool showUnlockedZone = false;                // show the unlock with a camera showcase
    engine::Ref<engine::GameObject> cameraPoint;  // where the camera target goes meanwhile
    engine::Ref<engine::GameObject> unlockZone;
    engine::Ref<engine::ImageWidget> triggerImage;  // floor marker drained by the dwell
    engine::Ref<engine::GameObject> unlockFX;
    std::vector<engine::Ref<engine::GameObject>> showZones;
    std::vector<engine::Ref<engine::GameObject>> hideZones;
    engine::Ref<engine::BoxCollider> boxCollider;  // the purchase trigger
    engine::Ref<engine::TextWidget> costText;
    int saveID = 0;  // position in the world set-up's zone list
    float cost = 0.0f;
    std::string displayName;  // the zone's name on its pad and in the buy window

    void Awake() override { FindParts(); }
    void Start() override { FindParts(); }

    // The first box trigger and the first label among the descendants; the
    // label shows the price unless it is 0.
    void FindParts();
    // Shows `showZones`, then hides `hideZones`: the zone's bought form.
    void ApplyUnlocked();
};
