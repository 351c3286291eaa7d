#pragma once
// CleanerComponent: a hired cleaner. He waits at his post and repairs broken
// cell furniture, the nearest piece first.
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/core/enum_names.h"
#include "workers/worker_component.h"

class PrisonItemComponent;

enum class ECleanerState : std::int32_t {
    stay = 0,
    moveToCleanPoint = 1,
    clean = 2,
    moveToStartPos = 3,
    jailbreak = 4,
};

namespace engine {
template <>
struct EnumNames<ECleanerState> {
    static constexpr std::array<std::pair<ECleanerState, std::string_view>, 5> values{{
        {ECleanerState::stay, "stay"},
        {ECleanerState::moveToCleanPoint, "moveToCleanPoint"},
        {ECleanerState::clean, "clean"},
        {ECleanerState::moveToStartPos, "moveToStartPos"},
        {ECleanerState::jailbreak, "jailbreak"},
    }};
};
}  // namespace engine

class CleanerComponent : public WorkerComponent {
public:
    ECleanerState state = ECleanerState::stay;
    engine::Ref<PrisonItemComponent> prisonItem;  // the piece he walks to or cleans
};
