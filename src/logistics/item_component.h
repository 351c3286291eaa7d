#pragma once
// ItemComponent: one carried or stored item (a set of prison clothes, a
// banknote, a meal), and the flight that moves it. Every move of an item in
// the game - onto a pile, into a stock or the bin, onto a prisoner or a
// worker - is a flight of this one shape: a float tween drives the progress
// from 0 to 1 and each update puts the item on MathExtension::Parabola from
// where it was when the flight began to the target.
#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "logistics/item_type.h"

namespace engine {
class BoxCollider;
class Animator;
}  // namespace engine

// Where a flight heads. A followed anchor is read on every update (it may be
// walking); when it is gone the flight stops moving the item until it ends.
struct FlightTarget {
    engine::Ref<engine::GameObject> anchor;
    glm::vec3 offset{0.0f};  // added to the anchor's world position
    glm::vec3 point{0.0f};   // the target when there is no anchor
    bool follows = false;

    static FlightTarget Follow(engine::GameObject& anchor, const glm::vec3& offset = glm::vec3(0.0f)) {
        FlightTarget t;
        t.anchor = &anchor;
        t.offset = offset;
        t.follows = true;
        return t;
    }
    static FlightTarget Fixed(const glm::vec3& point) {
        FlightTarget t;
        t.point = point;
        return t;
    }
    // False when a followed anchor no longer exists.
    bool Resolve(glm::vec3& out) const;
};

// Per-item flight bookkeeping. Copies start clean, so a spawned copy never
// shares (and never kills) the tweens of its source.
struct ItemFlightState {
    engine::TweenId flight;
    engine::TweenId rotation;
    glm::vec3 start{0.0f};
    float progress = 0.0f;

    ItemFlightState() = default;
    ItemFlightState(const ItemFlightState&) {}
    ItemFlightState& operator=(const ItemFlightState&) { return *this; }
};

class ItemComponent : public engine::Component {
public:
    EItemType itemType = EItemType::prisonCloth;
    float height = 0.25f;      // how much higher the next item of a pile rests
    float moneyCount = 10.0f;  // value of a banknote
    bool animate = false;      // resting in the avatar's pile and swaying
    bool inStack = false;      // has entered a carried pile at some time
    engine::Ref<engine::BoxCollider> boxCollider;
    engine::Ref<engine::Animator> animator;

    void Awake() override;

    // Starts a flight of `time` seconds with an arc `height` high. A running
    // flight and rotation of this item are stopped first (not completed), so
    // an item has at most one flight. `onComplete` runs when the flight ends
    // normally; never if the item is destroyed first or the flight stopped.
    void Fly(const FlightTarget& target, float time, float arcHeight, std::function<void()> onComplete = {});
    // Turns the item to a world rotation over `time`, the short way.
    void RotateTo(const glm::quat& worldRotation, float time);
    void LocalRotateTo(const glm::quat& localRotation, float time);
    // Stops the running flight and rotation without completing them.
    void StopFlight();
    bool Flying() const;
    // Stops every tween on the item (flight, rotation and any other).
    void KillTweens();
    // Grows or shrinks the item's looks (its children) to `scale` over `time`
    // seconds, about the item's origin. The item's own transform, and so its
    // collider, keeps its size: only what the player sees changes.
    void ScaleLooksTo(float scale, float time);

    ItemFlightState flightState;
};

// Flies `item` to a character's hand point (followed while he walks); on
// landing it becomes a child of the point, straightened, at its origin.
void FlyIntoHand(ItemComponent& item, engine::GameObject* point, float time, float height);
