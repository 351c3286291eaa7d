/*
 * Keeps the avatar's pile in order: signals add items or report one taken, and each change sends
 * items flying to the one below them. An item's `animate` flag splits the work: while it is false
 * a flight moves the item, and the landing callback sets it so that the fixed step sways it. The
 * same step shifts the stack point in front of or behind the avatar. Label, sound and haptics
 * follow from landings and removals.
 */
#include "logistics/stack_system.h"

#include <algorithm>

#include "engine/anim/anim_params.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/widgets.h"
#include "logistics/number_text.h"
#include "logistics/pile_sway.h"
#include "logistics/signals.h"
#include "player/player_component.h"
#include "player/player_move_system.h"
#include "ui/haptic.h"

namespace {
using engine::anim::kStack;
}  // namespace

void StackSystem::OnInit() {
    addToStackSignal = &engine::Signals::Get<AddToStackSignal>();
    removeItemInStackSignal = &engine::Signals::Get<RemoveItemInStackSignal>();

    // Both lambdas hold `this`, so the connections are kept in a member and share the system's
    // lifetime.
    connections.Add(addToStackSignal->Listen([this](ItemComponent* item) { AddToStack(item); }));
    connections.Add(removeItemInStackSignal->Listen([this] { RemoveLastItemInStack(); }));
    stackText = world().FindObjectOfType<StackTextComponent>();
    // With a label present this already calls Capacity(), so config and player must be set before
    // OnInit.
    RefreshStackText();
}

void StackSystem::OnFixedUpdate() {
    AnimateStack();
}

// Looked up anew on each call, so a bought level counts from the next add or label refresh.
float StackSystem::Capacity() const {
    return UpgradeAt(config->stackUpgrades, player->stackLevel).value;
}

void StackSystem::AddToStack(ItemComponent* item) {
    if (!item) return;
    auto& stack = pile;
    const size_t n = stack.size();
    // With capacity 3, a pile A, B, A and a new A, the search from the top passes the upper A and
    // picks B at index 1.
    if (Capacity() == static_cast<float>(n)) {
        // A full pile trades its highest item of another kind for the new one.
        size_t victim = n;
        for (size_t i = n; i-- > 0;) {
            ItemComponent* s = stack[i].Get();
            if (s && s->itemType != item->itemType) {
                victim = i;
                break;
            }
        }
        // Nothing to trade: every live item is of the new one's kind, or the capacity is 0 and the
        // pile empty. The new item is left untouched.
        if (victim == n) return;
        ItemComponent* old = stack[victim].Get();
        old->KillTweens();
        world().Destroy(&old->gameObject());
        stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(victim));
        // Re-lays the items above the gap before the new one is anchored. If the pile held one
        // item, this clears kStack and AddItemToStack sets it again.
        RemoveLastItemInStack();
    }
    AddItemToStack(item);
}

void StackSystem::AddItemToStack(ItemComponent* item) {
    item->inStack = true;
    item->gameObject().SetParent(nullptr, true);
    PlayerComponent* p = PlayerMoveSystem::AvatarOf(playerMove);
    if (p && p->animator) p->animator->SetBool(kStack, true);

    auto& stack = pile;
    stack.emplace_back(item);
    const size_t n = stack.size();
    engine::GameObject* anchor = nullptr;
    float offset = 0.0f;
    // The item is already in the pile, so n - 2 is its neighbour below. A neighbour of height 0.5
    // gives an offset of 0.5 * 1.4 = 0.7.
    if (n == 1) {
        anchor = p ? p->stackPoint.Get() : nullptr;
    } else if (ItemComponent* below = stack[n - 2].Get()) {
        anchor = &below->gameObject();
        offset = below->height * pileScale;
    }
    MoveItemToPoint(item, anchor, offset, 0.5f, 2.0f);
}

void StackSystem::MoveItemToPoint(ItemComponent* item, engine::GameObject* point, float itemOffsetY,
                                  float time, float height) {
    // An earlier flight must end first, or a re-laid item would have two targets.
    item->StopFlight();
    if (PlayerComponent* p = PlayerMoveSystem::AvatarOf(playerMove))
        item->RotateTo(p->transform().rotation(), time);
    item->ScaleLooksTo(pileScale, time);
    const glm::vec3 offset(0.0f, itemOffsetY, 0.0f);
    FlightTarget target;
    if (point) {
        target = FlightTarget::Follow(*point, offset);
    } else {
        target.follows = true;  // no anchor at all: the item stays put
    }
    // The flight outlasts this call, so the callback holds Refs and checks them: without system or
    // item it does nothing, without an anchor it only skips the final snap.
    engine::Ref<StackSystem> self = this;
    engine::Ref<ItemComponent> itemRef = item;
    engine::Ref<engine::GameObject> pointRef = point;
    item->Fly(target, time, height, [self, itemRef, pointRef, offset] {
        StackSystem* s = self.Get();
        ItemComponent* it = itemRef.Get();
        if (!s || !it) return;
        Haptic(*s, EHapticType::addToStack);
        s->world().sounds().Play(engine::SoundCue::pickUp);
        // Squashed as it lands on the pile, then springing back.
        engine::Tweens(s->world()).PunchScale(it->transform(), glm::vec3(0.35f, -0.3f, 0.35f), 0.3f, 6, 0.5f);
        if (engine::GameObject* pt = pointRef.Get())
            it->transform().SetPosition(pt->transform.position() + offset);
        // From here SwayPile moves the item and a raid can hide it.
        it->animate = true;
        s->RefreshStackText();
    });
}

// Takes nothing out itself: the caller has already erased the item from `pile`, and this brings
// positions, animator and label into line.
void StackSystem::RemoveLastItemInStack() {
    if (!pile.empty()) {
        RecalculateItemPositions();
    } else if (PlayerComponent* p = PlayerMoveSystem::AvatarOf(playerMove); p && p->animator) {
        p->animator->SetBool(kStack, false);
    }
    RefreshStackText();
    Haptic(*this, EHapticType::removeInStack);
    world().sounds().Play(engine::SoundCue::drop);
}

void StackSystem::RecalculateItemPositions() {
    auto& stack = pile;
    PlayerComponent* p = PlayerMoveSystem::AvatarOf(playerMove);
    for (size_t i = 0; i < stack.size(); ++i) {
        ItemComponent* item = stack[i].Get();
        if (!item) continue;
        // Keeps SwayPile off the item until its short flight lands and sets the flag again.
        item->animate = false;
        engine::GameObject* anchor = nullptr;
        float offset = 0.0f;
        if (i == 0) {
            anchor = p ? p->stackPoint.Get() : nullptr;
        } else if (ItemComponent* below = stack[i - 1].Get()) {
            anchor = &below->gameObject();
            offset = below->height * pileScale;
        }
        MoveItemToPoint(item, anchor, offset, 0.1f, 0.0f);
    }
}

void StackSystem::RefreshStackText() {
    StackTextComponent* label = stackText.Get();
    if (!label) return;
    auto& stack = pile;
    label->gameObject().SetActive(true);
    const float capacity = Capacity();
    const int n = static_cast<int>(stack.size());
    const bool full = capacity == static_cast<float>(n);
    if (engine::TextWidget* t = label->text.Get()) {
        t->text = !full ? CountText(n, FloatText(capacity)) : std::string("MAX");
        // "MAX" flashes up in warm orange as the pile fills, so a full pile is seen, not read.
        t->color = full ? glm::vec4(1.0f, 0.6f, 0.2f, 1.0f) : glm::vec4(1.0f);
    }
    // Punches only on the change to full, not on each refresh; n > 0 keeps an empty pile of
    // capacity 0 quiet.
    if (full && !pileWasFull && n > 0)
        engine::Tweens(world()).PunchScale(label->transform(), glm::vec3(0.6f), 0.45f, 5, 0.5f);
    pileWasFull = full;
    if (stack.empty()) label->gameObject().SetActive(false);
    float sum = 0.0f;
    for (auto& r : stack)
        if (ItemComponent* it = r.Get()) sum += it->height * pileScale;
    // Measured from startPos, not the current place, so repeated refreshes don't add up: three
    // items of height 0.5 lift the label by 2.1.
    engine::Tweens(world()).LocalMove(label->transform(), glm::vec3(0.0f, label->startPos.y + sum, 0.0f),
                                      0.2f);
}

void StackSystem::AnimateStack() {
    PlayerComponent* p = PlayerMoveSystem::AvatarOf(playerMove);
    if (!p) return;
    // The pile hides during a raid.
    const bool raid = RaidOn();
    // activeSelf() equal to `raid` means the item is in the wrong state, so SetActive runs only on
    // a change. Items in flight are passed over until they land.
    for (auto& ref : pile)
        if (ItemComponent* item = ref.Get(); item && item->animate && item->gameObject().activeSelf() == raid)
            item->gameObject().SetActive(!raid);
    // Placed before the sway, so the pile follows this step's stack point.
    PlacePile(*p, engine::Time::fixedDeltaTime);
    SwayPile(pile, p->transform().rotation(), p->stackPoint.Get(), stackAnimateSpeed,
             engine::Time::fixedDeltaTime);
}

void StackSystem::PlacePile(PlayerComponent& p, float dt) {
    engine::GameObject* point = p.stackPoint.Get();
    if (!point) return;
    // Read once, before the first shift, since later the point's local position is this method's
    // own result.
    if (!pileRestKnown) {
        pileRest = point->transform.localPosition();
        pileRestKnown = true;
    }
    // The camera looks from the south (-z): an avatar facing north turns its
    // back, and the pile on it, to the camera. Then the pile goes in front.
    const float north = (p.transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f)).z;
    const float front = glm::smoothstep(0.2f, 0.6f, north);
    // A rest z of -0.3 is mirrored to 0.1 + 0.3 = 0.4, and halfway through the turn (north 0.4)
    // the target is 0.05. A rest z of 0 or more stays as it is.
    const float z = glm::mix(pileRest.z, pileRest.z < 0.0f ? 0.1f - pileRest.z : pileRest.z, front);
    glm::vec3 at = point->transform.localPosition();
    // Closes a share of the gap each step, 20% at a dt of 0.02; the cap at 1 prevents overshoot on
    // long steps.
    at.z += (z - at.z) * std::min(1.0f, dt * 10.0f);
    point->transform.SetLocalPosition({pileRest.x, pileRest.y, at.z});
}

void StackSystem::DeclareInjections(Velden::InjectionSlots& slots) {
    // The base call keeps the slots GameSystem declares for itself.
    GameSystem::DeclareInjections(slots);
    slots.Add(playerMove);
}
