#pragma once
// Tweens: values that move over game time. A float tween drives a callback;
// target-bound tweens move, turn, scale, punch and shake a transform or tween
// a field of a component (colour, image fill, anchored position). A tween
// dies silently with its target. Sequences play tweens one after another or
// together.
//
// The runner is a part of its world (engine/core/world_part.h).
// Timing: it advances in the tweens phase of World::Frame by the
// frame's game dt. A tween created before that phase advances in the same
// frame; one created by a tween callback during the phase starts in the next
// frame. Start values are read when a tween actually starts, after its delay.
//
//   Tweens(world).Move(item.transform(), target, 0.3f).SetEase(Ease::OutBack).OnComplete([] { ... });
//   Sequence s = Tweens(world).CreateSequence();
//   s.Append(tweens.Move(t, a, 0.15f)).Join(tweens.Scale(t, glm::vec3(0.5f), 0.15f)).Append(...);
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/world_part.h"
#include "engine/tween/ease.h"

namespace engine {

class World;
class GameObject;
class Transform;
class TweenRunner;

// Generation-checked: a stale id never matches a newer tween in the same slot.
struct TweenId {
    uint32_t index = 0;  // 0 is "no tween"
    uint32_t generation = 0;
    bool operator==(const TweenId&) const = default;
    explicit operator bool() const { return index != 0; }
};

struct ShakeParams {
    glm::vec3 strength{1.0f};  // largest offset per axis (degrees for rotation)
    int vibrato = 10;          // direction changes per second
    float randomness = 90.0f;  // degrees of random turn between two directions
    bool fadeOut = true;       // offsets shrink towards the end
};

// Builder methods shared by Tween and Sequence. They do nothing on a tween
// that has already ended, so a stored handle is always safe to use.
template <class Self>
class TweenOps {
public:
    TweenId id() const { return tweenId; }
    operator TweenId() const { return tweenId; }
    bool IsActive() const;
    void Kill(bool complete = false);

    Self& SetEase(Ease ease);
    Self& SetDelay(float seconds);
    // Plays `count` times from the start (-1: until killed). Inside a sequence
    // an endless tween plays once.
    Self& SetLoops(int count);
    Self& OnComplete(std::function<void()> fn);
    Self& OnUpdate(std::function<void()> fn);  // after every value change
    // Binds a float tween's or a sequence's life to an object or component.
    // Transform and field tweens keep the target they were made for (ignored).
    Self& SetTarget(HandleId target);
    Self& SetTarget(const GameObject& target);
    Self& SetTarget(const Component& target);

protected:
    TweenOps() = default;
    TweenOps(TweenRunner* runner, TweenId id) : runner(runner), tweenId(id) {}
    Self& self() { return static_cast<Self&>(*this); }

    TweenRunner* runner = nullptr;
    TweenId tweenId;
};

class Tween : public TweenOps<Tween> {
public:
    Tween() = default;
    Tween(TweenRunner* runner, TweenId id) : TweenOps(runner, id) {}
};

// Owns its children: killing the sequence kills them; a child whose target
// dies ends the whole sequence silently. Tweens are laid out when the
// sequence starts, so configure them (delay, loops) before or after adding.
class Sequence : public TweenOps<Sequence> {
public:
    Sequence() = default;
    Sequence(TweenRunner* runner, TweenId id) : TweenOps(runner, id) {}

    // After everything added so far.
    Sequence& Append(TweenId tween);
    // Together with the previously added tween, interval or callback.
    Sequence& Join(TweenId tween);
    // At `atSeconds` from the sequence's start.
    Sequence& Insert(float atSeconds, TweenId tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
};

class TweenRunner final : public WorldPart {
public:
    explicit TweenRunner(World& world);
    ~TweenRunner() override;
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    // Advances every running tween by `dt` game seconds (World::Frame).
    void Update(float dt);
    void Step(float dt) override { Update(dt); }
    // Kills every tween without completing it (scene unload).
    void Clear() override;

    // --- float -------------------------------------------------------------
    Tween To(float from, float to, float duration, std::function<void(float)> onValue);

    // --- transforms (target: the transform's game object) -------------------
    Tween Move(Transform& t, const glm::vec3& worldTo, float duration);
    Tween LocalMove(Transform& t, const glm::vec3& localTo, float duration);
    // Rotations take the short way (slerp).
    Tween Rotate(Transform& t, const glm::quat& worldTo, float duration);
    Tween LocalRotate(Transform& t, const glm::quat& localTo, float duration);
    Tween RotateEuler(Transform& t, const glm::vec3& worldDegrees, float duration);
    Tween LocalRotateEuler(Transform& t, const glm::vec3& localDegrees, float duration);
    Tween Scale(Transform& t, const glm::vec3& localTo, float duration);
    // Swings the local position (or scale) away by `punch` and back, `vibrato`
    // swings per second, each backswing `elasticity` (0..1) of the forward one;
    // ends exactly at the start value.
    Tween PunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                        float elasticity = 1.0f);
    Tween PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                     float elasticity = 1.0f);
    // Random offsets of the local position, rotation (Euler degrees) or
    // scale; ends exactly at the start value.
    Tween ShakePosition(Transform& t, float duration, const ShakeParams& params = {});
    Tween ShakeRotation(Transform& t, float duration, const ShakeParams& params = {});
    Tween ShakeScale(Transform& t, float duration, const ShakeParams& params = {});

    // --- values owned by a component (target: the component) ---------------
    // Up to four floats; `get` and `set` are called only while `target` lives.
    using Getter = std::function<glm::vec4()>;
    using Setter = std::function<void(const glm::vec4&)>;
    Tween Value(const Component& target, Getter get, Setter set, const glm::vec4& to, float duration);
    Tween PunchValue(const Component& target, Getter get, Setter set, const glm::vec4& punch, float duration,
                     int vibrato = 10, float elasticity = 1.0f);
    Tween ShakeValue(const Component& target, Getter get, Setter set, float duration,
                     const ShakeParams& params = {});

    // A field of a component: float, vec2, vec3 or vec4.
    template <class C, class V>
    Tween Member(C& owner, V C::*field, const V& to, float duration);
    template <class C, class V>
    Tween PunchMember(C& owner, V C::*field, const V& punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f);
    template <class C, class V>
    Tween ShakeMember(C& owner, V C::*field, float duration, const ShakeParams& params = {});
    template <class C>
    Tween Colour(C& owner, glm::vec4 C::*field, const glm::vec4& to, float duration) {
        return Member(owner, field, to, duration);
    }
    template <class C>
    Tween Fill(C& owner, float C::*field, float to, float duration) {
        return Member(owner, field, to, duration);
    }

    // --- sequences ----------------------------------------------------------
    Sequence CreateSequence();

    // --- control ------------------------------------------------------------
    // False once the tween completed, was killed or lost its target.
    bool IsActive(TweenId id) const;
    // With `complete` the tween jumps to its end value and its completion
    // callbacks run (a sequence completes all its children in order).
    void Kill(TweenId id, bool complete = false);
    // Every tween bound to `target`, and every sequence holding one; returns
    // how many were ended.
    int KillTarget(HandleId target, bool complete = false);
    int KillTarget(const GameObject& target, bool complete = false);
    int KillTarget(const Transform& target, bool complete = false);
    int KillTarget(const Component& target, bool complete = false);
    bool HasTweens(HandleId target) const;
    // Running top-level tweens and sequences.
    size_t ActiveCount() const;
    // Shakes draw their directions from this seed (fixed by default, so runs
    // repeat).
    void Seed(uint32_t seed) { rngState = seed ? seed : 1u; }

    // --- internal, used by the builders --------------------------------------
    void SetEaseInternal(TweenId id, Ease ease);
    void SetDelayInternal(TweenId id, float seconds);
    void SetLoopsInternal(TweenId id, int count);
    void OnCompleteInternal(TweenId id, std::function<void()> fn);
    void OnUpdateInternal(TweenId id, std::function<void()> fn);
    void SetTargetInternal(TweenId id, HandleId target);
    enum class Place : uint8_t { Append, Join, Insert, Interval };
    void AddChildInternal(TweenId sequence, TweenId child, Place place, float arg);
    void AddCallbackInternal(TweenId sequence, std::function<void()> fn);

private:
    enum class Channel : uint8_t {
        None,
        Float,
        Position,
        LocalPosition,
        Rotation,
        LocalRotation,
        LocalScale,
        Custom
    };
    enum class Shape : uint8_t { Lerp, Punch, Shake, Callback, Sequence };
    struct Slot;
    struct Child;

    Slot* Find(TweenId id) const;
    Slot& At(uint32_t index) const;
    TweenId Allocate(Channel channel, Shape shape, HandleId target, float duration);
    Tween TransformTween(Transform& t, Channel channel, Shape shape, const glm::vec4& to, float duration);
    Tween CustomTween(const Component& target, Shape shape, Getter get, Setter set, const glm::vec4& to,
                      float duration);
    bool Advance(uint32_t index, double time, uint32_t root);
    bool AdvanceSequence(uint32_t index, double time, uint32_t root);
    bool RunChildren(uint32_t index, double local, uint32_t root);
    void Rewind(uint32_t index);
    void Capture(Slot& s, GameObject* object);
    void Apply(Slot& s, GameObject* object, float progress);
    void Layout(uint32_t index);
    double Span(uint32_t index);
    void Finish(uint32_t index);
    void MarkDead(uint32_t index);
    void Free(uint32_t index);
    void Sweep();
    uint32_t RootOf(uint32_t index) const;
    bool Targets(uint32_t index, HandleId target) const;
    bool RootAlive(uint32_t root) const;
    uint32_t NextRandom();

    World& world;
    std::vector<std::unique_ptr<Slot[]>> chunks;  // fixed-size blocks: slots never move
    uint32_t slotCount = 0;
    std::vector<uint32_t> freeList;
    std::vector<uint32_t> roots;  // top-level tweens in start order (may hold ended ones until swept)
    int busy = 0;                 // > 0 while callbacks may run: slots are not recycled
    uint32_t rngState = 0x9E3779B9u;
};

// The world's tweens (every world engine/scene makes has them).
TweenRunner& Tweens(const World& world);

// --- template and builder definitions ------------------------------------------

namespace tween_pack {
inline glm::vec4 Pack(float v) {
    return {v, 0.0f, 0.0f, 0.0f};
}
inline glm::vec4 Pack(const glm::vec2& v) {
    return {v, 0.0f, 0.0f};
}
inline glm::vec4 Pack(const glm::vec3& v) {
    return {v, 0.0f};
}
inline glm::vec4 Pack(const glm::vec4& v) {
    return v;
}
inline void Unpack(const glm::vec4& p, float& out) {
    out = p.x;
}
inline void Unpack(const glm::vec4& p, glm::vec2& out) {
    out = glm::vec2(p);
}
inline void Unpack(const glm::vec4& p, glm::vec3& out) {
    out = glm::vec3(p);
}
inline void Unpack(const glm::vec4& p, glm::vec4& out) {
    out = p;
}
}  // namespace tween_pack

template <class C, class V>
Tween TweenRunner::Member(C& owner, V C::*field, const V& to, float duration) {
    static_assert(std::is_base_of_v<Component, C>, "tweened fields belong to a component");
    C* p = &owner;
    return Value(
        owner, [p, field] { return tween_pack::Pack(p->*field); },
        [p, field](const glm::vec4& v) { tween_pack::Unpack(v, p->*field); }, tween_pack::Pack(to), duration);
}

template <class C, class V>
Tween TweenRunner::PunchMember(C& owner, V C::*field, const V& punch, float duration, int vibrato,
                               float elasticity) {
    static_assert(std::is_base_of_v<Component, C>, "tweened fields belong to a component");
    C* p = &owner;
    return PunchValue(
        owner, [p, field] { return tween_pack::Pack(p->*field); },
        [p, field](const glm::vec4& v) { tween_pack::Unpack(v, p->*field); }, tween_pack::Pack(punch),
        duration, vibrato, elasticity);
}

template <class C, class V>
Tween TweenRunner::ShakeMember(C& owner, V C::*field, float duration, const ShakeParams& params) {
    static_assert(std::is_base_of_v<Component, C>, "tweened fields belong to a component");
    C* p = &owner;
    return ShakeValue(
        owner, [p, field] { return tween_pack::Pack(p->*field); },
        [p, field](const glm::vec4& v) { tween_pack::Unpack(v, p->*field); }, duration, params);
}

template <class Self>
bool TweenOps<Self>::IsActive() const {
    return runner && runner->IsActive(tweenId);
}
template <class Self>
void TweenOps<Self>::Kill(bool complete) {
    if (runner) runner->Kill(tweenId, complete);
}
template <class Self>
Self& TweenOps<Self>::SetEase(Ease ease) {
    if (runner) runner->SetEaseInternal(tweenId, ease);
    return self();
}
template <class Self>
Self& TweenOps<Self>::SetDelay(float seconds) {
    if (runner) runner->SetDelayInternal(tweenId, seconds);
    return self();
}
template <class Self>
Self& TweenOps<Self>::SetLoops(int count) {
    if (runner) runner->SetLoopsInternal(tweenId, count);
    return self();
}
template <class Self>
Self& TweenOps<Self>::OnComplete(std::function<void()> fn) {
    if (runner) runner->OnCompleteInternal(tweenId, std::move(fn));
    return self();
}
template <class Self>
Self& TweenOps<Self>::OnUpdate(std::function<void()> fn) {
    if (runner) runner->OnUpdateInternal(tweenId, std::move(fn));
    return self();
}
template <class Self>
Self& TweenOps<Self>::SetTarget(HandleId target) {
    if (runner) runner->SetTargetInternal(tweenId, target);
    return self();
}
template <class Self>
Self& TweenOps<Self>::SetTarget(const GameObject& target) {
    return SetTarget(target.handle());
}
template <class Self>
Self& TweenOps<Self>::SetTarget(const Component& target) {
    return SetTarget(target.handle());
}

}  // namespace engine
