/*
 * Moves items between a stock, the pile on a helper's back and the caller. The vector runs bottom
 * to top, so loading appends and handing over pops from the end. AddToPile starts a flight whose
 * landing sets the item's animate flag, and Animate passes the pile on to SwayPile each frame.
 */
#include "workers/worker_pile.h"

#include "engine/core/game_object.h"
#include "logistics/item_component.h"
#include "logistics/pile_sway.h"
#include "logistics/stock_component.h"
#include "workers/worker_component.h"

namespace WorkerPile {

ItemComponent* TakeFromStock(StockComponent& stock) {
    while (!stock.items.empty()) {
        engine::Ref<ItemComponent> top = stock.items.back();
        stock.items.pop_back();
        stock.RefreshCountText();
        ItemComponent* item = top.Get();
        if (!item) continue;  // destroyed while it lay there
        item->inStack = true;
        item->gameObject().SetParent(nullptr, true);
        return item;
    }
    return nullptr;
}

void AddToPile(WorkerStack& stack, ItemComponent& item, WorkerComponent& worker,
               engine::GameObject* stackPoint) {
    worker.SetAnim(engine::anim::kStack, true);
    stack.emplace_back(&item);
    // The count includes the new item, so the one below is at n - 2: the third item lands on
    // stack[1], raised by that item's height alone, as stack[1] already sits on the rest. If that
    // one was destroyed, the new item heads for stackPoint with no offset.
    const size_t n = stack.size();
    engine::GameObject* anchor = stackPoint;
    float offset = 0.0f;
    if (n > 1) {
        ItemComponent* below = stack[n - 2].Get();
        anchor = below ? &below->gameObject() : stackPoint;
        offset = below ? below->height : 0.0f;
    }
    MoveItemToPoint(item, anchor, offset, 0.5f, 2.0f, worker.transform());
}

void MoveItemToPoint(ItemComponent& item, engine::GameObject* point, float itemOffsetY, float time,
                     float height, const engine::Transform& worker) {
    item.StopFlight();
    item.RotateTo(worker.rotation(), time);
    const glm::vec3 offset(0.0f, itemOffsetY, 0.0f);
    FlightTarget target;
    if (point) {
        target = FlightTarget::Follow(*point, offset);
    } else {
        target.follows = true;  // nothing to land on: the item stays put
    }
    engine::Ref<ItemComponent> itemRef = &item;
    engine::Ref<engine::GameObject> pointRef = point;
    // Runs at landing, when item or anchor may be gone, hence the Refs. Without the anchor the
    // item keeps the position it has and is still marked to sway.
    item.Fly(target, time, height, [itemRef, pointRef, offset] {
        ItemComponent* it = itemRef.Get();
        if (!it) return;
        if (engine::GameObject* pt = pointRef.Get())
            it->transform().SetPosition(pt->transform.position() + offset);
        it->animate = true;
    });
}

void Animate(WorkerStack& stack, const engine::Transform& worker, engine::GameObject* stackPoint, float speed,
             float dt) {
    // This shows items again that SetVisible hid, so it must not run while a pile is to stay
    // hidden.
    for (auto& ref : stack)
        if (ItemComponent* item = ref.Get(); item && !item->gameObject().activeSelf())
            item->gameObject().SetActive(true);
    SwayPile(stack, worker.rotation(), stackPoint, speed, dt);
}

void SetVisible(WorkerStack& stack, bool visible) {
    for (auto& ref : stack)
        if (ItemComponent* item = ref.Get()) item->gameObject().SetActive(visible);
}

ItemComponent* PopTop(WorkerStack& stack) {
    while (!stack.empty()) {
        ItemComponent* item = stack.back().Get();
        stack.pop_back();
        if (item) return item;
    }
    return nullptr;
}

}  // namespace WorkerPile
