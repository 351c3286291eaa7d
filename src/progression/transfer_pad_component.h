#pragma once
// TransferPadComponent: the pad that moves the player to another prison.
// The first prison's pad shows once that prison is complete and has a price
// the first time; every other crossing is free. The pad notes the avatar
// standing on it; TransferSystem runs the dwell and the window.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class BoxCollider;
class GameObject;
class ImageWidget;
class TextWidget;
}  // namespace engine

class TransferPadComponent : public engine::Component {
public:
    int targetPrison = 1;                           // the prison the pad leads to
    float cost = 0.0f;                              // paid once, before the first crossing
    bool requiresComplete = false;                  // shown only once this prison is complete
    std::string displayName;                        // the window's name line ("SECOND PRISON")
    engine::Ref<engine::TextWidget> costText;       // the price on the floor, "FREE" once paid
    engine::Ref<engine::ImageWidget> triggerImage;  // floor marker drained by the dwell
    engine::Ref<engine::BoxCollider> trigger;
    engine::Ref<engine::GameObject> unlockZone;  // the pad's visible floor

    bool avatarInside = false;  // set by the trigger, read by the system

    // Shows or hides the pad (object, floor and trigger) and writes its price.
    void Offer(bool shown, float price);

    void OnTriggerEnter(engine::Component& other) override;
    void OnTriggerExit(engine::Component& other) override;
};
