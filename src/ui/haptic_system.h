#pragma once
// HapticSystem: turns a kind of game event into a vibration, when haptics
// are allowed: the player's vibration switch is on and the caller's gate
// (PlayerData.haptic) is open.
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/core/enum_names.h"

namespace engine {
class Haptics;
class World;
}  // namespace engine

enum class EHapticType : std::int32_t {
    addToStack = 0,
    removeInStack = 1,
    upgrade = 2,
    selectPrisoner = 3,
    addMoney = 4,
    raid = 5,
    unlockZone = 6,
    clean = 7,
};

namespace engine {

template <>
struct EnumNames<EHapticType> {
    using E = EHapticType;
    static constexpr std::array<std::pair<E, std::string_view>, 8> values{{
        {E::addToStack, "addToStack"},
        {E::removeInStack, "removeInStack"},
        {E::upgrade, "upgrade"},
        {E::selectPrisoner, "selectPrisoner"},
        {E::addMoney, "addMoney"},
        {E::raid, "raid"},
        {E::unlockZone, "unlockZone"},
        {E::clean, "clean"},
    }};
};

}  // namespace engine

class HapticSystem {
public:
    // On the world's haptics service, when the vibration switch is on.
    static void Play(engine::World& world, bool hapticState, EHapticType haptic);
    // The kind's vibration on a given service, whatever the switch says.
    static void Haptic(engine::Haptics& haptics, bool hapticState, EHapticType haptic);
};
