/*
 * Caches references to the avatar's parts, replacing one only when its search succeeds, so a
 * reference set beforehand survives a miss.
 */
#include "player/player_component.h"
#include "engine/core/world.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "events/player_trigger_listener_component.h"

void PlayerComponent::ResolveParts() {
    engine::GameObject& self = gameObject();
    if (auto* a = self.GetComponentInChildren<engine::Animator>(true)) animator = a;
    if (auto* t = self.GetComponentInChildren<PlayerTriggerListenerComponent>(true)) triggerListener = t;
    if (auto* b = self.GetComponent<engine::Rigidbody>()) rb = b;
    // The first live, solid capsule wins; trigger capsules and components already marked destroyed
    // are passed over.
    for (auto& c : self.components()) {
        if (c->destroyed) continue;
        if (auto* capsule = dynamic_cast<engine::CapsuleCollider*>(c.get()); capsule && !capsule->isTrigger) {
            capsuleCollider = capsule;
            break;
        }
    }
}
