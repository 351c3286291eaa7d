#pragma once
// The hiring markers in the helper rooms, one per helper that can be hired.
// The hiring systems (progression) buy them; the worker systems read their
// spawn points and save ids when they bring the hired helpers back at start,
// which is why the markers live down here with the workers.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class BoxCollider;
class GameObject;
class ImageWidget;
class ParticleBurst;
class TextWidget;
}  // namespace engine

// What every marker has: a price, the floor fill drained by the dwell, the
// unlock effect, its save id (its index in its kind's restore list) and the
// trigger the avatar stands in.
class LockZoneBase : public engine::Component {
public:
    float cost = 0.0f;
    engine::Ref<engine::ImageWidget> triggerImage;
    engine::Ref<engine::ParticleBurst> unlockFX;
    int saveID = 0;
    engine::Ref<engine::BoxCollider> boxCollider;
    engine::Ref<engine::TextWidget> costText;  // price label on the floor
    std::string displayName;  // who is hired here ("CLEANER"), in the hiring window

    // Sets the price and writes it on the label.
    void SetCost(float newCost);
};

// Markers that switch scene objects on hiring.
class LockZoneWithObjects : public LockZoneBase {
public:
    std::vector<engine::Ref<engine::GameObject>> showObjects;
    std::vector<engine::Ref<engine::GameObject>> hideObjects;

    // The hired form: the trigger off, `showObjects` shown, `hideObjects` hidden.
    void ApplyHired();
};

class LockAdminZone : public LockZoneWithObjects {};

class LockCleanerZone : public LockZoneBase {
public:
    engine::Ref<engine::GameObject> cleanerPos;  // where the cleaner is spawned

    void Start() override;  // finds its trigger among its descendants
};

class LockFoodWorker : public LockZoneWithObjects {
public:
    engine::Ref<engine::GameObject> workerPos;
};

class LockPantryWorker : public LockZoneWithObjects {
public:
    engine::Ref<engine::GameObject> workerPos;
};
