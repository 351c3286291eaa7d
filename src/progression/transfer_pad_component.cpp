/*
 * Switches the transfer pad between shown and hidden and remembers whether the avatar stands on
 * it. Offer touches only what differs from the wanted state, so repeated calls are harmless. The
 * trigger events keep the flag, and other bodies are ignored.
 */
#include "progression/transfer_pad_component.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/ui/widgets.h"
#include "player/player_component.h"
#include "ui/windows_text.h"

namespace {
bool IsAvatar(const engine::Component& other) {
    return other.gameObject().GetComponent<PlayerComponent>() != nullptr;
}
}  // namespace

void TransferPadComponent::Offer(bool shown, float price) {
    if (engine::TextWidget* t = costText.Get()) {
        std::string text = price > 0.0f ? PriceText(price) : "FREE";
        if (t->text != text) t->text = std::move(text);
    }
    // Cleared by hand, so that a hidden pad does not depend on an exit event to forget the avatar.
    if (!shown) avatarInside = false;
    if (gameObject().activeSelf() != shown) gameObject().SetActive(shown);
    if (engine::GameObject* z = unlockZone.Get(); z && z->activeSelf() != shown) z->SetActive(shown);
    if (engine::BoxCollider* t = trigger.Get(); t && t->enabled != shown) t->SetEnabled(shown);
}

void TransferPadComponent::OnTriggerEnter(engine::Component& other) {
    if (IsAvatar(other)) avatarInside = true;
}

void TransferPadComponent::OnTriggerExit(engine::Component& other) {
    if (IsAvatar(other)) avatarInside = false;
}
