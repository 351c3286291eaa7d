#pragma once
// PrisonItemComponent: one piece of furniture of a cell (a bed, the single
// cell's bed, a television, a toilet, a table, a shelf). Its object is a
// grandchild of the cell's root and carries the trigger volume the avatar
// reports as a furniture zone.
#include "data/player_data.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
class ImageWidget;
class ParticleBurst;
}  // namespace engine
class PrisonComponent;

class PrisonItemComponent : public engine::Component {
public:
    bool destroyed = false;
    float timeToRecover = 3.0f;  // cleaning time a repair needs
    float currentTime = 0.0f;    // cleaning time accumulated so far
    PrisonUpgrade itemData;      // kind, installed model and the scene models
    engine::Ref<engine::GameObject> brokenImage;
    engine::Ref<engine::ImageWidget> radialPB;  // repair ring; its parent is the ring's frame
    engine::Ref<engine::ParticleBurst> cleanFX;
    engine::Ref<engine::ParticleBurst> destroyFX;
    engine::Ref<engine::GameObject> characterPoint;  // where a cleaner stands
    engine::Ref<PrisonComponent> prison;

    void Awake() override;

    // Shows the broken or the intact look of the installed model.
    void SetDestroyState(bool destroyState);
    // Shows the piece with model `model` installed (intact look).
    void InstallModel(EPrisonUpgradeType model);
    bool IsBed() const { return IsBedKind(itemData.itemType); }

    static bool IsBedKind(EPrisonInventory kind) {
        return kind == EPrisonInventory::bed_1 || kind == EPrisonInventory::bed_2 ||
               kind == EPrisonInventory::bed_3;
    }
};
