#pragma once
// UnlockPrisonComponent: the sale marker in front of a cell. Only the marker
// of the next cell of the chain is available at a time.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class BoxCollider;
class GameObject;
class ImageWidget;
class TextWidget;
}  // namespace engine
class PrisonComponent;
class UnlockZoneComponent;

class UnlockPrisonComponent : public engine::Component {
public:
    engine::Ref<UnlockZoneComponent> unlockFreeZone;  // unlocked free with this cell
    float cost = 200.0f;                              // replaced at start from the price list
    engine::Ref<engine::TextWidget> costText;
    engine::Ref<engine::ImageWidget> triggerImage;  // floor marker drained by the dwell
    engine::Ref<UnlockPrisonComponent> nextPrisonUnlock;
    engine::Ref<PrisonComponent> prison;         // the cell sold here
    engine::Ref<engine::GameObject> unlockZone;  // the marker's visible floor zone
    int saveID = 0;                              // the cell's index
    engine::Ref<engine::BoxCollider> trigger;
    int offerFromPrisoner = 0;  // set at start from the price list
    bool waiting = false;       // due, but held back until enough prisoners came

    // Sets the price and writes it on the marker's label.
    void SetCost(float newCost);
    // The marker becomes available: its object, floor zone and trigger show.
    void MakeAvailable();
    // The cell before is bought: the marker becomes available now if
    // `prisonerCount` prisoners are enough, else it waits (true: it showed).
    bool Offer(int prisonerCount);
};
