/*
 * Prices a cell's sale marker and shows it, at once or when enough prisoners have come.
 */
#include "progression/unlock_prison_component.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/ui/widgets.h"
#include "ui/windows_text.h"

void UnlockPrisonComponent::SetCost(float newCost) {
    cost = newCost;
    if (engine::TextWidget* t = costText.Get()) t->text = PriceText(cost);
}

void UnlockPrisonComponent::MakeAvailable() {
    gameObject().SetActive(true);
    if (engine::BoxCollider* t = trigger.Get()) t->SetEnabled(true);
    if (engine::GameObject* z = unlockZone.Get()) z->SetActive(true);
}

bool UnlockPrisonComponent::Offer(int prisonerCount) {
    // With offerFromPrisoner at 5, a count of 4 keeps the marker waiting, while 5 shows it.
    waiting = prisonerCount < offerFromPrisoner;
    if (!waiting) MakeAvailable();
    return !waiting;
}
