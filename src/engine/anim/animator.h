#pragma once
// Animator: named bool and trigger parameters of a character's animation, as
// plain state. Game code writes parameters through precomputed name hashes;
// the renderer reads them to pose the figure and to play short gestures from
// the game time of a trigger's last fire.
//
// Storage is a fixed array, so setting a parameter never allocates. While the
// component is disabled calls still change the state; the renderer freezes
// the pose instead.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/component.h"

namespace engine {

// 32-bit FNV-1a of the parameter name.
constexpr uint32_t AnimatorHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

// A parameter name hashed at compile time: static constexpr AnimParam kMove{"Move"};
struct AnimParam {
    uint32_t hash;
    constexpr AnimParam(const char* name) : hash(AnimatorHash(name)) {}
    constexpr explicit AnimParam(std::string_view name) : hash(AnimatorHash(name)) {}
    constexpr operator uint32_t() const { return hash; }
};

class Animator : public Component {
public:
    // More than any figure of the game uses; further parameters are dropped
    // (and counted in droppedParameters).
    static constexpr size_t kCapacity = 16;

    struct BoolParam {
        uint32_t hash = 0;
        bool value = false;
        double changedAt = -1.0;  // game time of the last change; < 0: never
    };
    struct TriggerParam {
        uint32_t hash = 0;
        bool pending = false;  // set and not yet reset or consumed
        uint32_t fireCount = 0;
        double lastFireTime = -1.0;  // game time of the last SetTrigger; < 0: never
    };

    void SetBool(uint32_t hash, bool value);
    // false for a parameter never set.
    bool GetBool(uint32_t hash) const;
    void SetTrigger(uint32_t hash);
    void ResetTrigger(uint32_t hash);
    // Returns whether the trigger was pending and clears it (the renderer
    // calls it when it starts the gesture).
    bool ConsumeTrigger(uint32_t hash);

    const BoolParam* FindBool(uint32_t hash) const;
    const TriggerParam* FindTrigger(uint32_t hash) const;
    uint32_t FireCount(uint32_t hash) const;
    // Game time of the trigger's last fire; < 0 when it never fired.
    double LastFireTime(uint32_t hash) const;

    size_t BoolCount() const { return boolCount; }
    size_t TriggerCount() const { return triggerCount; }
    const BoolParam& BoolAt(size_t i) const { return bools[i]; }
    const TriggerParam& TriggerAt(size_t i) const { return triggers[i]; }
    uint32_t droppedParameters = 0;

private:
    double Now() const;
    BoolParam* BoolSlot(uint32_t hash);
    TriggerParam* TriggerSlot(uint32_t hash);

    std::array<BoolParam, kCapacity> bools{};
    std::array<TriggerParam, kCapacity> triggers{};
    size_t boolCount = 0;
    size_t triggerCount = 0;
};

}  // namespace engine
