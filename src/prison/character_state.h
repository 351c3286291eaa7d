#pragma once
// States of a prisoner, from arrival in the queue to serving his term.
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/core/enum_names.h"

enum class ECharacterState : std::int32_t {
    stayInQueueToTakeCloth = 0,  // standing at his queue slot, waiting for clothes
    inQueueToTakeClothes = 1,    // walking to his queue slot
    moveToChangingClothes = 2,   // not entered by any behaviour
    // Not entered by any behaviour. The "С" is a Cyrillic capital Es; scene
    // files and scripts spell the member this way.
    changingСlothes = 3,
    stay = 4,          // not entered by any behaviour
    moveToPrison = 5,  // dressed, walking to his cell
    inPrison = 6,      // in his cell, serving his term
};

namespace engine {
template <>
struct EnumNames<ECharacterState> {
    using E = ECharacterState;
    static constexpr std::array<std::pair<E, std::string_view>, 7> values{{
        {E::stayInQueueToTakeCloth, "stayInQueueToTakeCloth"},
        {E::inQueueToTakeClothes, "inQueueToTakeClothes"},
        {E::moveToChangingClothes, "moveToChangingClothes"},
        {E::changingСlothes, "changingСlothes"},
        {E::stay, "stay"},
        {E::moveToPrison, "moveToPrison"},
        {E::inPrison, "inPrison"},
    }};
};
}  // namespace engine
