#pragma once
// Haptic feedback of a game system on its world's haptics service, gated by
// the vibration switch and PlayerData.haptic.
#include "engine/core/world.h"
#include "framework/game_system.h"
#include "ui/haptic_system.h"

inline void Haptic(const Velden::GameSystem& system, EHapticType kind) {
    if (system.player) HapticSystem::Play(system.world(), system.player->haptic, kind);
}
