#include "logistics/stock_component.h"
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/widgets.h"
#include "logistics/number_text.h"

StockComponent::StockComponent(const StockComponent& o)
    : Component(o),
      type(o.type),
      itemType(o.itemType),
      infinity(o.infinity),
      createFX(o.createFX),
      countText(o.countText),
      startPoint(o.startPoint),
      charactersPoint(o.charactersPoint),
      stackCountProperties(o.stackCountProperties),
      stackOffsetProperties(o.stackOffsetProperties),
      itemsRotation(o.itemsRotation),
      maxCount(o.maxCount),
      timeToCreateItem(o.timeToCreateItem),
      spawnItemPoint(o.spawnItemPoint),
      createAnimator(o.createAnimator),
      radialProgress(o.radialProgress) {}

void StockComponent::Awake() {
    // Designer data: a stock holds a pile a player can see, never millions.
    constexpr int kMostItems = 1000;
    maxCount = std::clamp(maxCount, 0, kMostItems);
    items.reserve(static_cast<size_t>(maxCount) + 1);
    RefreshCountText();
}

void StockComponent::RefreshCountText() {
    engine::TextWidget* t = countText.Get();
    if (!t) return;
    const int n = Count();
    t->text = n < maxCount ? CountText(n, std::to_string(maxCount)) : std::string("MAX");
}

glm::vec3 StockComponent::CalculateLastItemPos() const {
    // A grid narrower than one item per row or one row per layer is read as
    // one, so that bad designer data cannot divide by zero.
    const int cx = std::max(1, static_cast<int>(stackCountProperties.x));
    const int cz = std::max(1, static_cast<int>(stackCountProperties.z));
    const int n = Count();
    const glm::vec3 origin = startPoint ? startPoint->transform.position() : transform().position();
    // Whole cells of the grid: column, layer and row of item n.
    const int column = n % cx, layer = n / (cx * cz), row = (n / cx) % cz;
    return {origin.x + stackOffsetProperties.x * static_cast<float>(column),
            origin.y + stackOffsetProperties.y * static_cast<float>(layer),
            origin.z - stackOffsetProperties.z * static_cast<float>(row)};
}
