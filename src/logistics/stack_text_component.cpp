#include "logistics/stack_text_component.h"
#include "engine/core/world.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_widget.h"
#include "engine/ui/widgets.h"

void StackTextComponent::Awake() {
    text = gameObject().GetComponentInChildren<engine::TextWidget>(true);
    rect = gameObject().GetComponent<engine::RectWidget>();
    // The label is a world-space canvas riding on the avatar; without a
    // rectangle of its own its resting place is its local position.
    if (engine::RectWidget* r = rect.Get()) {
        startPos = {r->anchoredPosition.x, r->anchoredPosition.y, 0.0f};
    } else {
        startPos = transform().localPosition();
    }
}
