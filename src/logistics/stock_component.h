#pragma once
// StockComponent: a neat pile of one kind of item laid out on a grid. Take
// stocks give items to the avatar (money stocks pay them into the balance),
// put stocks receive them; infinite stocks make their own on a timer.
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/ref.h"
#include "logistics/item_component.h"

namespace engine {
class Animator;
class ImageWidget;
class ParticleBurst;
class TextWidget;
}  // namespace engine

enum class EStockType : std::int32_t {
    take = 0,
    put = 1,
};

namespace engine {
template <>
struct EnumNames<EStockType> {
    static constexpr std::array<std::pair<EStockType, std::string_view>, 2> values{{
        {EStockType::take, "take"},
        {EStockType::put, "put"},
    }};
};
}  // namespace engine

class StockComponent : public engine::Component {
public:
    EStockType type = EStockType::take;
    EItemType itemType = EItemType::prisonCloth;
    bool infinity = false;
    // In order of arrival; the last is the top one and leaves first.
    std::vector<engine::Ref<ItemComponent>> items;
    engine::Ref<engine::ParticleBurst> createFX;
    engine::Ref<engine::TextWidget> countText;
    engine::Ref<engine::GameObject> startPoint;        // grid origin, parent of resting items
    engine::Ref<engine::GameObject> charactersPoint;   // where workers stand
    glm::vec3 stackCountProperties{5.0f, 1.0f, 2.0f};  // x items per row, z rows per layer
    glm::vec3 stackOffsetProperties{0.5f, 0.25f,
                                    0.5f};  // spacing: x in a row, y between layers, z between rows
    glm::vec3 itemsRotation{0.0f};
    int maxCount = 50;
    float timeToCreateItem = 2.0f;
    float currentTime = 0.0f;
    bool createProcess = false;
    engine::Ref<engine::GameObject> spawnItemPoint;
    engine::Ref<engine::Animator> createAnimator;
    engine::Ref<engine::ImageWidget> radialProgress;

    StockComponent() = default;
    // Items belong to the stock they lie in; a copy starts empty.
    StockComponent(const StockComponent& o);

    void Awake() override;

    // "12/50", or "MAX" when full.
    void RefreshCountText();
    // World position for the item that would come next (index = count).
    glm::vec3 CalculateLastItemPos() const;
    int Count() const { return static_cast<int>(items.size()); }
};
