#pragma once
// Haptic feedback of the item logistics on the running world's haptics
// service, gated by PlayerData.haptic.
#include "engine/core/world.h"
#include "framework/game_system.h"
#include "ui/haptic_system.h"

inline void Haptic(const Velden::GameSystem& system, EHapticType kind) {
    if (system.player) HapticSystem::Haptic(system.world().haptics(), system.player->haptic, kind);
}
