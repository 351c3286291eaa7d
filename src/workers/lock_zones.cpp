/*
 * Applies a marker's price and hired form; each reference is looked up on use, so a marker lacking
 * a label, trigger or listed object just skips that part.
 */
#include "workers/lock_zones.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/ui/widgets.h"
#include "ui/windows_text.h"

void LockZoneBase::SetCost(float newCost) {
    cost = newCost;
    if (engine::TextWidget* t = costText.Get()) t->text = PriceText(cost);
}

void LockZoneWithObjects::ApplyHired() {
    if (engine::BoxCollider* trigger = boxCollider.Get()) trigger->SetEnabled(false);
    for (auto& o : showObjects)
        if (engine::GameObject* g = o.Get()) g->SetActive(true);
    for (auto& o : hideObjects)
        if (engine::GameObject* g = o.Get()) g->SetActive(false);
}

void LockCleanerZone::Start() {
    // A trigger assigned beforehand is kept; the search only fills an empty reference.
    if (!boxCollider) boxCollider = gameObject().GetComponentInChildren<engine::BoxCollider>(true);
}
