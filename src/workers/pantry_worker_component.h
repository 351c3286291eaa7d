#pragma once
// PantryWorkerComponent: a hired clothes deliverer. He loads sets of prison
// clothes at the laundry stock and hands them to the prisoner waiting at the
// head of the clothes queue.
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/core/enum_names.h"
#include "workers/worker_component.h"
#include "workers/worker_pile.h"

class PrisonerComponent;

enum class EPantryWorkerState : std::int32_t {
    stay = 0,
    moveToStock = 1,
    moveToPrisoner = 2,
    moveToStartPoint = 3,
    takeItems = 4,
    jailbreak = 5,
};

namespace engine {
template <>
struct EnumNames<EPantryWorkerState> {
    static constexpr std::array<std::pair<EPantryWorkerState, std::string_view>, 6> values{{
        {EPantryWorkerState::stay, "stay"},
        {EPantryWorkerState::moveToStock, "moveToStock"},
        {EPantryWorkerState::moveToPrisoner, "moveToPrisoner"},
        {EPantryWorkerState::moveToStartPoint, "moveToStartPoint"},
        {EPantryWorkerState::takeItems, "takeItems"},
        {EPantryWorkerState::jailbreak, "jailbreak"},
    }};
};
}  // namespace engine

class PantryWorkerComponent : public WorkerComponent {
public:
    int stackMaxCount = 3;
    EPantryWorkerState state = EPantryWorkerState::stay;
    engine::Ref<engine::GameObject> stackPoint;  // where the bottom set rests
    engine::Ref<PrisonerComponent> prisoner;     // the one he walks to
    WorkerStack stack;                           // bottom first; items have no parent
    int loadRun = 0;                             // the loading routine allowed to go on

    PantryWorkerComponent() = default;
    // A copy (a hired deliverer) starts with an empty pile.
    PantryWorkerComponent(const PantryWorkerComponent& o)
        : WorkerComponent(o), stackMaxCount(o.stackMaxCount), stackPoint(o.stackPoint) {}

    bool PileFull() const { return static_cast<int>(stack.size()) >= stackMaxCount; }
};
