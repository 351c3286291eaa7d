#pragma once
// DoorComponent: a cell's sliding door. Its object carries the trigger
// volume; its first child is the leaf, which sinks 2 units to open. It opens
// for the avatar, prisoners and cleaners, and never closes on the avatar.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/time/routine.h"

namespace engine {
class BoxCollider;
class GameObject;
}  // namespace engine

class DoorComponent : public engine::Component {
public:
    glm::vec3 openPosition{0.0f};   // leaf world position when open
    glm::vec3 closePosition{0.0f};  // leaf world position when closed
    engine::Ref<engine::BoxCollider> boxCollider;
    engine::Ref<engine::GameObject> playerTransform;  // the avatar
    engine::Ref<engine::GameObject> doorTransform;    // the leaf
    engine::RoutineHandle closeCoroutine;
    engine::RoutineHandle openCoroutine;

    void Start() override;
    void OnTriggerEnter(engine::Component& other) override;
    void OnTriggerExit(engine::Component& other) override;

    // `time` is the delay in seconds before the leaf moves.
    void OpenDoor(float time);
    void CloseDoor(float time);
    engine::Routine OpenDoorCoroutine(float time);
    engine::Routine CloseDoorCoroutine(float time);

    // Whether the avatar stands in the doorway (its position raised by 0.5
    // inside the door's volume).
    bool PlayerInDoorway() const;
    // Seconds the leaf takes to slide, and how far it sinks.
    static constexpr float kMoveTime = 0.2f;
    static constexpr float kOpenDepth = 2.0f;

private:
    void FillParts();
    bool partsFilled = false;
};
