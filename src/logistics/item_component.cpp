/*
 * Moves an item through tweens whose ids are kept in flightState, so that a new move can replace
 * the old one. Fly asks its FlightTarget for the end point on every update and places the item on
 * the arc; rotation runs as a separate tween beside it. FlyIntoHand combines them: it flies the
 * item to a hand point, then attaches it there and straightens it.
 */
#include "logistics/item_component.h"

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "logistics/math_extension.h"

// When the anchor is gone, out is left unwritten, so callers must test the result first. The
// offset is added in world axes and does not turn with the anchor.
bool FlightTarget::Resolve(glm::vec3& out) const {
    if (!follows) {
        out = point;
        return true;
    }
    engine::GameObject* a = anchor.Get();
    if (!a) return false;
    out = a->transform.position() + offset;
    return true;
}

void ItemComponent::Awake() {
    boxCollider = gameObject().GetComponent<engine::BoxCollider>();
    // The item's own animator sits on one of its parts, never on the root.
    engine::Animator* found = nullptr;
    // Stops at the first child that yields an animator; if none does, found ends as null and so
    // does the item's animator.
    for (engine::GameObject* c : gameObject().children()) {
        if ((found = c->GetComponentInChildren<engine::Animator>(true))) break;
    }
    animator = found;
}

void ItemComponent::StopFlight() {
    auto& tweens = engine::Tweens(world());
    if (flightState.flight) tweens.Kill(flightState.flight, false);
    if (flightState.rotation) tweens.Kill(flightState.rotation, false);
    flightState.flight = {};
    flightState.rotation = {};
    flightState.progress = 0.0f;
}

bool ItemComponent::Flying() const {
    return engine::Tweens(world()).IsActive(flightState.flight);
}

void ItemComponent::KillTweens() {
    StopFlight();
    // The flight is filed under the component and other tweens under the game object, so both
    // targets have to be cleared.
    engine::Tweens(world()).KillTarget(gameObject(), false);
    engine::Tweens(world()).KillTarget(static_cast<const engine::Component&>(*this), false);
}

void ItemComponent::ScaleLooksTo(float scale, float time) {
    auto& tweens = engine::Tweens(world());
    const glm::vec3 to(scale);
    for (engine::GameObject* look : gameObject().children()) {
        // Stopped before the size is compared: a look that happens to have the right size now
        // could otherwise be carried away from it by an older tween.
        tweens.KillTarget(*look, false);
        if (look->transform.localScale() == to) continue;
        if (time > 0.0f) {
            tweens.Scale(look->transform, to, time);
        } else {
            look->transform.SetLocalScale(to);
        }
    }
}

void ItemComponent::Fly(const FlightTarget& target, float time, float arcHeight,
                        std::function<void()> onComplete) {
    auto& tweens = engine::Tweens(world());
    if (flightState.flight) tweens.Kill(flightState.flight, false);
    flightState.flight = {};
    flightState.progress = 0.0f;
    // Taken from the current position, so an item redirected in mid-air goes on from where it is
    // instead of jumping back.
    flightState.start = transform().position();
    ItemComponent* self = this;  // the tween dies with this component
    engine::Tween t = tweens.To(0.0f, 1.0f, time, [self, target, arcHeight](float p) {
        self->flightState.progress = p;
        glm::vec3 end;
        if (!target.Resolve(end)) return;
        // With the start at height 0, the end at 4 and an arc of 2, progress 0.25 gives a line
        // height of 1 plus a lift of 1.5, so 2.5.
        self->transform().SetPosition(MathExtension::Parabola(self->flightState.start, end, arcHeight, p));
    });
    t.SetTarget(static_cast<const engine::Component&>(*this));
    if (onComplete) t.OnComplete(std::move(onComplete));
    flightState.flight = t.id();
}

void ItemComponent::RotateTo(const glm::quat& worldRotation, float time) {
    auto& tweens = engine::Tweens(world());
    if (flightState.rotation) tweens.Kill(flightState.rotation, false);
    if (time <= 0.0f) {
        flightState.rotation = {};
        transform().SetRotation(worldRotation);
        return;
    }
    flightState.rotation = tweens.Rotate(transform(), worldRotation, time).id();
}

void ItemComponent::LocalRotateTo(const glm::quat& localRotation, float time) {
    auto& tweens = engine::Tweens(world());
    // Shares its id with RotateTo, so whichever of the two is called later replaces the other.
    if (flightState.rotation) tweens.Kill(flightState.rotation, false);
    flightState.rotation = tweens.LocalRotate(transform(), localRotation, time).id();
}

void FlyIntoHand(ItemComponent& item, engine::GameObject* point, float time, float height) {
    item.gameObject().SetParent(nullptr, true);
    item.StopFlight();
    FlightTarget target;
    if (point) {
        target = FlightTarget::Follow(*point);
    } else {
        // A following target with no anchor never resolves, so the item stays where it is for the
        // whole time. A default target would send it to the world origin instead.
        target.follows = true;
    }
    engine::Ref<ItemComponent> itemRef = &item;
    engine::Ref<engine::GameObject> pointRef = point;
    item.Fly(target, time, height, [itemRef, pointRef] {
        ItemComponent* it = itemRef.Get();
        engine::GameObject* pt = pointRef.Get();
        // The flight also ends normally when the hand point has vanished on the way; the item is
        // then left unattached where it stopped.
        if (!it || !pt) return;
        // The parent comes first because the rotation and position below are relative to it. The
        // position snaps to the point at once, while the turn takes 0.3 s.
        it->gameObject().SetParent(pt, true);
        it->LocalRotateTo(glm::quat(1, 0, 0, 0), 0.3f);
        it->transform().SetLocalPosition(glm::vec3(0.0f));
    });
}
