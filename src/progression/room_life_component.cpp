#include "progression/room_life_component.h"

#include "engine/anim/anim_params.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/look/look.h"

void RoomLifeComponent::OnEnable() {
    nextBurst = 0.0;
}

void RoomLifeComponent::Update() {
    // Kept up every frame: a worker's animator may come up after this room.
    for (auto& ref : workers)
        if (engine::Animator* a = ref.Get(); a && !a->GetBool(engine::anim::kCleaning))
            a->SetBool(engine::anim::kCleaning, true);
    if (bursts.empty()) return;
    const double now = world().time.time;
    if (now < nextBurst) return;
    // One burst at a time, in turn, spread over the period.
    nextBurst = now + static_cast<double>(period) / static_cast<double>(bursts.size());
    engine::ParticleBurst* b = bursts[nextIndex % bursts.size()].Get();
    nextIndex += 1;
    if (b) b->Play(now);
}
