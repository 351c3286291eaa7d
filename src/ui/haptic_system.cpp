/*
 * Turns eight event kinds into three sorts of vibration. Play tests the caller's flag and the
 * player's preference, then passes on to Haptic, which does the mapping and knows nothing of the
 * preference.
 */
#include "ui/haptic_system.h"

#include "engine/core/world.h"
#include "engine/services/haptics.h"
#include "engine/services/settings.h"

void HapticSystem::Play(engine::World& world, bool hapticState, EHapticType haptic) {
    if (!hapticState || !engine::settings::HapticOn(world.prefs())) return;
    Haptic(world.haptics(), hapticState, haptic);
}

void HapticSystem::Haptic(engine::Haptics& haptics, bool hapticState, EHapticType haptic) {
    // Tested again because Haptic is public and can be called without going through Play.
    if (!hapticState) return;
    switch (haptic) {
        case EHapticType::addToStack:
        case EHapticType::removeInStack:
        case EHapticType::addMoney:
            haptics.Play(engine::HapticKind::Soft);
            return;
        case EHapticType::raid:
            haptics.Play(engine::HapticKind::Warning);
            return;
        case EHapticType::upgrade:
        case EHapticType::selectPrisoner:
        case EHapticType::unlockZone:
        case EHapticType::clean:
            haptics.Play(engine::HapticKind::Medium);
            return;
    }
    // Not one of the eight kinds: nothing.
}
