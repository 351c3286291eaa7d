#pragma once
// FoodWorkerComponent: a hired food deliverer. He loads meals at the kitchen
// stock, waits at his post until a prisoner is hungry, and throws meals to
// the hungry prisoners of that cell from its entry point.
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/core/enum_names.h"
#include "workers/worker_component.h"
#include "workers/worker_pile.h"

class PrisonComponent;

enum class EFoodWorkerState : std::int32_t {
    stay = 0,
    moveToTakeFood = 1,
    takeFood = 2,
    moveToPrisonCell = 3,
    sendFood = 4,
    moveToStartPoint = 5,
    jailbreak = 6,
};

namespace engine {
template <>
struct EnumNames<EFoodWorkerState> {
    static constexpr std::array<std::pair<EFoodWorkerState, std::string_view>, 7> values{{
        {EFoodWorkerState::stay, "stay"},
        {EFoodWorkerState::moveToTakeFood, "moveToTakeFood"},
        {EFoodWorkerState::takeFood, "takeFood"},
        {EFoodWorkerState::moveToPrisonCell, "moveToPrisonCell"},
        {EFoodWorkerState::sendFood, "sendFood"},
        {EFoodWorkerState::moveToStartPoint, "moveToStartPoint"},
        {EFoodWorkerState::jailbreak, "jailbreak"},
    }};
};
}  // namespace engine

class FoodWorkerComponent : public WorkerComponent {
public:
    int stackMaxCount = 3;
    EFoodWorkerState state = EFoodWorkerState::stay;
    engine::Ref<engine::GameObject> stackPoint;
    WorkerStack stack;                    // bottom first
    engine::Ref<PrisonComponent> prison;  // the cell he serves or walks to
    int loadRun = 0;                      // the loading routine allowed to go on
    int feedRun = 0;                      // the feeding routine allowed to go on

    FoodWorkerComponent() = default;
    // A copy (a hired deliverer) starts with an empty pile.
    FoodWorkerComponent(const FoodWorkerComponent& o)
        : WorkerComponent(o), stackMaxCount(o.stackMaxCount), stackPoint(o.stackPoint) {}

    bool PileFull() const { return static_cast<int>(stack.size()) >= stackMaxCount; }
};
