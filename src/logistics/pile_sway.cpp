/*
 * Eases a carried pile into line from the bottom up, so each item reads the position its lower
 * neighbour was given in the same call. Only x and z are blended towards the support and y is
 * kept. An item whose support is gone still turns but does not move.
 */
#include "logistics/pile_sway.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "logistics/item_component.h"

void SwayPile(const std::vector<engine::Ref<ItemComponent>>& stack, const glm::quat& carrierRotation,
              const engine::GameObject* stackPoint, float speed, float dt) {
    for (size_t i = 0; i < stack.size(); ++i) {
        ItemComponent* item = stack[i].Get();
        if (!item || !item->animate) continue;
        engine::Transform& t = item->transform();
        // A pile at rest is left as it is: a write that changes nothing
        // would still tell the physics world that the item moved.
        if (t.rotation() != carrierRotation) t.SetRotation(carrierRotation);
        float f;
        if (i == 0) {
            f = speed * dt;
        } else {
            // Integer halving puts items in pairs: index 1 gets divisor 0 and the full rate, 2 and
            // 3 get divisor 1, 4 and 5 divisor 2. With speed 10 and dt 0.02, index 2 closes 0.2 of
            // its gap and index 4 closes 0.1.
            const int divisor = static_cast<int>(i) / 2;
            f = divisor == 0 ? 1.0f : speed / static_cast<float>(divisor) * dt;
        }
        f = std::clamp(f, 0.0f, 1.0f);
        glm::vec3 ref;
        if (i == 0) {
            if (!stackPoint) continue;
            ref = stackPoint->transform.position();
        } else {
            ItemComponent* below = stack[i - 1].Get();
            if (!below) continue;
            ref = below->transform().position();
        }
        const glm::vec3 pos = t.position();
        const glm::vec3 next = glm::mix(pos, glm::vec3(ref.x, pos.y, ref.z), f);
        if (next != pos) t.SetPosition(next);
    }
}
