#pragma once
// StackSystem: the pile of items on the avatar's back. Items arrive through
// AddToStackSignal and fly on top; whoever takes an item out of the pile
// announces it with RemoveItemInStackSignal and the pile is re-laid. Every physics step the resting items
// sway after the avatar.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/signals/connection_list.h"
#include "engine/signals/signal_hub.h"
#include "framework/game_system.h"
#include "logistics/item_component.h"
#include "logistics/stack_text_component.h"

class PlayerComponent;

class AddToStackSignal;
class RemoveItemInStackSignal;
class PlayerMoveSystem;

class StackSystem : public Velden::GameSystem {
public:
    void DeclareInjections(Velden::InjectionSlots& slots) override;

    engine::Ref<engine::GameObject> popupText;    // designer reference, unused
    engine::Ref<engine::GameObject> popupParent;  // designer reference, unused
    float stackAnimateSpeed = 10.0f;              // sway follow rate, per second
    // Items ride the pile this much bigger than they stand in a stock (about
    // twice the area), so a carried pile reads at a phone's camera; only
    // their looks grow, and each rests on the grown one below.
    float pileScale = 1.4f;
    engine::Ref<StackTextComponent> stackText;
    // What the avatar carries, bottom first; those who take from it are
    // handed this system at start.
    std::vector<engine::Ref<ItemComponent>> pile;

    void OnInit() override;
    void OnFixedUpdate() override;

    void AddToStack(ItemComponent* item);
    void AddItemToStack(ItemComponent* item);
    void MoveItemToPoint(ItemComponent* item, engine::GameObject* point, float itemOffsetY, float time,
                         float height);
    void RemoveLastItemInStack();
    void RecalculateItemPositions();
    void RefreshStackText();
    void AnimateStack();

    // The pile's capacity at the bought level; the pile is full exactly when
    // its count equals it.
    float Capacity() const;

private:
    PlayerMoveSystem* playerMove = nullptr;
    // Carries the pile in front while the avatar walks up the screen, so the
    // pile never stands between the camera and the avatar.
    void PlacePile(PlayerComponent& p, float dt);
    glm::vec3 pileRest{0.0f};  // the stack point's place on the avatar's back
    bool pileRestKnown = false;
    bool pileWasFull = false;  // the count label last said "MAX"
    AddToStackSignal* addToStackSignal = nullptr;
    RemoveItemInStackSignal* removeItemInStackSignal = nullptr;
    engine::ConnectionList connections;
};
