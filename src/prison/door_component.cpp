/*
 * Slides a cell's door leaf down and up as characters enter and leave its trigger volume. The
 * trigger callbacks filter by tag and pass on to OpenDoor or CloseDoor, which start a routine that
 * waits and then tweens the leaf between two stored positions. Both requests call FillParts first,
 * so they also work before Start has run.
 */
#include "prison/door_component.h"

#include <cmath>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"
#include "player/player_component.h"

namespace {
constexpr float kRequestDelay = 0.1f;

bool MovesDoor(std::string_view tag) {
    return tag == "Player" || tag == "Prisoner" || tag == "Cleaner";
}

// The character behind a volume: the volume's own object, or the body it
// moves with (a character's trigger may sit on a child).
bool IsDoorUser(engine::Component& other) {
    // The object's own tag is tried first; the cast below is needed only for a volume whose own
    // object has another tag.
    if (MovesDoor(other.gameObject().tag)) return true;
    // What comes into a trigger volume is always a collider.
    engine::Rigidbody* body = static_cast<engine::Collider&>(other).attachedRigidbody();
    return body && MovesDoor(body->gameObject().tag);
}
}  // namespace

void DoorComponent::Start() {
    FillParts();
}

void DoorComponent::FillParts() {
    // The positions are taken once, on the first call from Start or from a request.
    if (partsFilled) return;
    partsFilled = true;
    closePosition = transform().position();
    // A door at (4, 0, 7) gets the open position (4, -2, 7).
    openPosition = closePosition - glm::vec3(0.0f, kOpenDepth, 0.0f);
    boxCollider = gameObject().GetComponent<engine::BoxCollider>();
    if (PlayerComponent* avatar = world().FindObjectOfType<PlayerComponent>())
        playerTransform = &avatar->gameObject();
    doorTransform = gameObject().childCount() > 0 ? gameObject().child(0) : nullptr;
}

void DoorComponent::OnTriggerEnter(engine::Component& other) {
    if (IsDoorUser(other)) OpenDoor(kRequestDelay);
}

void DoorComponent::OnTriggerExit(engine::Component& other) {
    if (IsDoorUser(other)) CloseDoor(kRequestDelay);
}

void DoorComponent::OpenDoor(float time) {
    FillParts();
    // A newer request replaces the waiting one, and the delay starts again: requests at 0.00 s and
    // 0.05 s with a delay of 0.1 s move the leaf at 0.15 s.
    if (openCoroutine) StopRoutine(openCoroutine);
    openCoroutine = StartRoutine(OpenDoorCoroutine(time));
}

void DoorComponent::CloseDoor(float time) {
    FillParts();
    // Tested when the request is made, before the delay; a refused request is dropped, not kept
    // for later.
    if (PlayerInDoorway()) return;
    if (closeCoroutine) StopRoutine(closeCoroutine);
    closeCoroutine = StartRoutine(CloseDoorCoroutine(time));
}

engine::Routine DoorComponent::OpenDoorCoroutine(float time) {
    co_await engine::WaitSeconds(time);
    // A leaf still moving continues from where it is.
    if (engine::GameObject* leaf = doorTransform.Get())
        engine::Tweens(world()).Move(leaf->transform, openPosition, kMoveTime);
}

engine::Routine DoorComponent::CloseDoorCoroutine(float time) {
    co_await engine::WaitSeconds(time);
    // Looked up after the wait, since the leaf may have been destroyed meanwhile.
    if (engine::GameObject* leaf = doorTransform.Get())
        engine::Tweens(world()).Move(leaf->transform, closePosition, kMoveTime);
}

bool DoorComponent::PlayerInDoorway() const {
    engine::GameObject* avatar = playerTransform.Get();
    engine::BoxCollider* box = boxCollider.Get();
    if (!avatar || !box) return false;
    const glm::vec3 local =
        transform().InverseTransformPoint(avatar->transform.position() + glm::vec3(0.0f, 0.5f, 0.0f)) -
        box->center;
    // Measured from the box's centre, and the faces count as inside: a size of (2, 2, 1) gives
    // half (1, 1, 0.5), so local (0.4, 0.5, -0.3) is in the doorway.
    const glm::vec3 half = box->size * 0.5f;
    return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z;
}
