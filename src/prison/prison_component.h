#pragma once
// PrisonComponent: the root of one prison cell. It knows its furniture, its
// door, its walk points and the prisoners assigned to it; the cell's saved
// counters live in PlayerData.unlockedPrisonSaves[saveID].
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
class ImageWidget;
class ParticleBurst;
class TextWidget;
}  // namespace engine
class DoorComponent;
class PrisonerComponent;
class PrisonItemComponent;

class PrisonComponent : public engine::Component {
public:
    engine::Ref<engine::ImageWidget> triggerImage;            // fill of the upgrade floor zone
    engine::Ref<engine::GameObject> unlockZone;               // the upgrade floor zone
    engine::Ref<engine::ParticleBurst> unlockFX;              // played when the cell is bought
    std::vector<engine::Ref<engine::GameObject>> movePoints;  // walk points inside the cell
    engine::Ref<engine::GameObject> prisonerPoint;            // entry point inside the cell
    engine::Ref<engine::GameObject> upgradeCameraPoint;
    bool single = false;  // sleeps on its `single` piece; no count label
    int saveID = 0;
    engine::Ref<DoorComponent> door;
    std::vector<engine::Ref<PrisonerComponent>> prisoners;  // in order of assignment
    engine::Ref<engine::TextWidget> countText;
    std::vector<engine::Ref<PrisonItemComponent>> prisonItems;  // in tree order

    void Awake() override;

    // Once per cell at start, before any prisoner exists: an empty prisoner
    // list, the count label and the door found among the descendants.
    void Init();
    // "assigned/beds" over the cell; hidden for a single cell.
    void RefreshPrisonerCountText(int maxCount);
    // Removes the first entry equal to `prisoner`; false when he is not listed.
    bool RemovePrisoner(const PrisonerComponent* prisoner);
};
