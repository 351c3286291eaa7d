/*
 * Keeps a character's animation parameters in two small arrays, one for bools and one for
 * triggers, searched linearly by hash. Setters go through the slot functions, which append an
 * entry on first use; the other lookups leave the arrays' size alone. Entries are not removed, so
 * a name keeps its slot for the animator's life.
 */
#include "engine/anim/animator.h"

#include "engine/core/world.h"

namespace engine {

double Animator::Now() const {
    // A component not yet on an object has no clock; it records time 0.
    return handle() ? world().time.time : 0.0;
}

// Null once 16 other names hold the slots, so callers must test the result; names already stored
// still resolve when the array is full.
Animator::BoolParam* Animator::BoolSlot(uint32_t hash) {
    for (size_t i = 0; i < boolCount; ++i)
        if (bools[i].hash == hash) return &bools[i];
    if (boolCount == kCapacity) {
        ++droppedParameters;
        return nullptr;
    }
    BoolParam& p = bools[boolCount++];
    p = BoolParam{};
    p.hash = hash;
    return &p;
}

Animator::TriggerParam* Animator::TriggerSlot(uint32_t hash) {
    for (size_t i = 0; i < triggerCount; ++i)
        if (triggers[i].hash == hash) return &triggers[i];
    if (triggerCount == kCapacity) {
        ++droppedParameters;
        return nullptr;
    }
    TriggerParam& p = triggers[triggerCount++];
    p = TriggerParam{};
    p.hash = hash;
    return &p;
}

const Animator::BoolParam* Animator::FindBool(uint32_t hash) const {
    for (size_t i = 0; i < boolCount; ++i)
        if (bools[i].hash == hash) return &bools[i];
    return nullptr;
}

const Animator::TriggerParam* Animator::FindTrigger(uint32_t hash) const {
    for (size_t i = 0; i < triggerCount; ++i)
        if (triggers[i].hash == hash) return &triggers[i];
    return nullptr;
}

void Animator::SetBool(uint32_t hash, bool value) {
    BoolParam* p = BoolSlot(hash);
    // An unchanged value keeps its old time, but the first write is stamped even when it is false,
    // because a new slot starts at -1.
    if (!p || (p->value == value && p->changedAt >= 0.0)) return;
    p->value = value;
    p->changedAt = Now();
}

bool Animator::GetBool(uint32_t hash) const {
    const BoolParam* p = FindBool(hash);
    return p && p->value;
}

void Animator::SetTrigger(uint32_t hash) {
    TriggerParam* p = TriggerSlot(hash);
    if (!p) return;
    p->pending = true;
    // Two fires before a consume leave one pending flag but raise the count by two.
    ++p->fireCount;
    p->lastFireTime = Now();
}

void Animator::ResetTrigger(uint32_t hash) {
    // Only a known trigger can be pending; resetting an unknown one takes no slot.
    for (size_t i = 0; i < triggerCount; ++i)
        if (triggers[i].hash == hash) triggers[i].pending = false;
}

bool Animator::ConsumeTrigger(uint32_t hash) {
    for (size_t i = 0; i < triggerCount; ++i) {
        if (triggers[i].hash == hash) {
            bool was = triggers[i].pending;
            triggers[i].pending = false;
            return was;
        }
    }
    return false;
}

uint32_t Animator::FireCount(uint32_t hash) const {
    const TriggerParam* p = FindTrigger(hash);
    return p ? p->fireCount : 0;
}

double Animator::LastFireTime(uint32_t hash) const {
    const TriggerParam* p = FindTrigger(hash);
    return p ? p->lastFireTime : -1.0;
}

}  // namespace engine
