/*
 * Finds a zone's purchase trigger and price label, and switches the zone's objects to their bought
 * form.
 */
#include "progression/unlock_zone_component.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/ui/widgets.h"
#include "ui/windows_text.h"

void UnlockZoneComponent::FindParts() {
    // References already set are kept, so the later call from Start looks only for what is still
    // missing.
    if (!boxCollider) {
        std::vector<engine::BoxCollider*> boxes;
        gameObject().GetComponentsInChildren<engine::BoxCollider>(boxes, true);
        for (engine::BoxCollider* b : boxes) {
            if (!b->isTrigger) continue;
            boxCollider = b;
            break;
        }
    }
    if (!costText) costText = gameObject().GetComponentInChildren<engine::TextWidget>(true);
    if (engine::TextWidget* t = costText.Get(); t && cost != 0.0f) t->text = PriceText(cost);
}

void UnlockZoneComponent::ApplyUnlocked() {
    // Hiding runs second, so an object listed in both sets ends up hidden.
    for (auto& o : showZones)
        if (engine::GameObject* g = o.Get()) g->SetActive(true);
    for (auto& o : hideZones)
        if (engine::GameObject* g = o.Get()) g->SetActive(false);
}
