// Tween factories and builder setters: what game code calls to make tweens.
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_shapes.h"
#include "engine/tween/tween_slot.h"

namespace engine {

// A sequence starts with no target and no length of its own. Its channel None is one of the two
// that let SetTarget bind it later.
Sequence TweenRunner::CreateSequence() {
    return {this, Allocate(Channel::None, Shape::Sequence, {}, 0.0f)};
}

// A default-constructed Sequence has no runner, so this and the other adders then do nothing but
// return the sequence for chaining.
Sequence& Sequence::Append(TweenId tween) {
    if (runner) runner->AddChildInternal(tweenId, tween, TweenRunner::Place::Append, 0.0f);
    return *this;
}
Sequence& Sequence::Join(TweenId tween) {
    if (runner) runner->AddChildInternal(tweenId, tween, TweenRunner::Place::Join, 0.0f);
    return *this;
}
Sequence& Sequence::Insert(float atSeconds, TweenId tween) {
    if (runner) runner->AddChildInternal(tweenId, tween, TweenRunner::Place::Insert, atSeconds);
    return *this;
}
// An interval has no tween behind it, so the child id is empty and only the length is passed.
Sequence& Sequence::AppendInterval(float seconds) {
    if (runner) runner->AddChildInternal(tweenId, {}, TweenRunner::Place::Interval, seconds);
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (runner) runner->AddCallbackInternal(tweenId, std::move(fn));
    return *this;
}

// --- builders -------------------------------------------------------------------

void TweenRunner::SetEaseInternal(TweenId id, Ease ease) {
    if (Slot* s = Find(id)) s->ease = ease;
}
void TweenRunner::SetDelayInternal(TweenId id, float seconds) {
    // A negative delay counts as none.
    if (Slot* s = Find(id)) s->delay = std::max(seconds, 0.0f);
}
void TweenRunner::SetLoopsInternal(TweenId id, int count) {
    // Any negative count means endless and is stored as -1; 0 is raised to 1, so a tween plays at
    // least once.
    if (Slot* s = Find(id)) s->loops = count < 0 ? -1 : std::max(count, 1);
}
void TweenRunner::OnCompleteInternal(TweenId id, std::function<void()> fn) {
    // Replaces the earlier callback: after two calls only the second function is kept.
    if (Slot* s = Find(id)) s->onComplete = std::move(fn);
}
void TweenRunner::OnUpdateInternal(TweenId id, std::function<void()> fn) {
    if (Slot* s = Find(id)) s->onUpdate = std::move(fn);
}
void TweenRunner::SetTargetInternal(TweenId id, HandleId target) {
    // Transform and field tweens keep the target they were made for: their
    // access to it is only safe while that very target lives.
    Slot* s = Find(id);
    if (s && (s->channel == Channel::Float || s->channel == Channel::None)) s->target = target;
}

// The state must not be 0, because xorshift would then return 0 forever; Seed turns 0 into 1 for
// that reason. Each shake draws one number when it is created, so adding or reordering shakes
// changes the seeds of the later ones.
uint32_t TweenRunner::NextRandom() {
    // xorshift32: the runner's own stream, so shakes repeat run to run.
    rngState ^= rngState << 13;
    rngState ^= rngState >> 17;
    rngState ^= rngState << 5;
    return rngState;
}

// Both ends are fixed here, with the float in x and the other parts zero. No target is bound, so
// the callback's captures must outlive the tween unless SetTarget ties it to their owner.
Tween TweenRunner::To(float from, float to, float duration, std::function<void(float)> onValue) {
    const TweenId id = Allocate(Channel::Float, Shape::Lerp, {}, duration);
    Slot& s = At(id.index);
    s.from = glm::vec4(from, 0.0f, 0.0f, 0.0f);
    s.to = glm::vec4(to, 0.0f, 0.0f, 0.0f);
    s.onValue = std::move(onValue);
    return {this, id};
}

// Binds the tween to the game object's handle, not to the transform's address. The meaning of `to`
// depends on the shape: the end value for Lerp, the swing for Punch, the strength per axis for
// Shake. No start value is stored here, as it is read only when the tween starts.
Tween TweenRunner::TransformTween(Transform& t, Channel channel, Shape shape, const glm::vec4& to,
                                  float duration) {
    const TweenId id = Allocate(channel, shape, t.gameObject().handle(), duration);
    At(id.index).to = to;
    return {this, id};
}

Tween TweenRunner::Move(Transform& t, const glm::vec3& worldTo, float duration) {
    return TransformTween(t, Channel::Position, Shape::Lerp, glm::vec4(worldTo, 0.0f), duration);
}
Tween TweenRunner::LocalMove(Transform& t, const glm::vec3& localTo, float duration) {
    return TransformTween(t, Channel::LocalPosition, Shape::Lerp, glm::vec4(localTo, 0.0f), duration);
}
Tween TweenRunner::Scale(Transform& t, const glm::vec3& localTo, float duration) {
    return TransformTween(t, Channel::LocalScale, Shape::Lerp, glm::vec4(localTo, 0.0f), duration);
}
// The goal goes into toRot and `to` stays zero. It is normalized because slerp expects unit
// quaternions; one with w = 2 and the rest 0 becomes w = 1.
Tween TweenRunner::Rotate(Transform& t, const glm::quat& worldTo, float duration) {
    Tween tw = TransformTween(t, Channel::Rotation, Shape::Lerp, glm::vec4(0.0f), duration);
    At(tw.id().index).toRot = glm::normalize(worldTo);
    return tw;
}
Tween TweenRunner::LocalRotate(Transform& t, const glm::quat& localTo, float duration) {
    Tween tw = TransformTween(t, Channel::LocalRotation, Shape::Lerp, glm::vec4(0.0f), duration);
    At(tw.id().index).toRot = glm::normalize(localTo);
    return tw;
}
// The angles become a quaternion at once, so whole turns are lost: from no rotation, 270 degrees
// about one axis plays as 90 degrees the other way, and 360 does not turn at all.
Tween TweenRunner::RotateEuler(Transform& t, const glm::vec3& worldDegrees, float duration) {
    return Rotate(t, Transform::QuatFromEuler(worldDegrees), duration);
}
Tween TweenRunner::LocalRotateEuler(Transform& t, const glm::vec3& localDegrees, float duration) {
    return LocalRotate(t, Transform::QuatFromEuler(localDegrees), duration);
}

// The vector is an offset from the start position, not a place to go to. Swings takes the duration
// as well because vibrato is a rate per second. Elasticity is stored as given, without clamping it
// to 0..1.
Tween TweenRunner::PunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato,
                                 float elasticity) {
    Tween tw = TransformTween(t, Channel::LocalPosition, Shape::Punch, glm::vec4(punch, 0.0f), duration);
    Slot& s = At(tw.id().index);
    s.swings = tween_shapes::Swings(vibrato, duration);
    s.elasticity = elasticity;
    return tw;
}
Tween TweenRunner::PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato,
                              float elasticity) {
    Tween tw = TransformTween(t, Channel::LocalScale, Shape::Punch, glm::vec4(punch, 0.0f), duration);
    Slot& s = At(tw.id().index);
    s.swings = tween_shapes::Swings(vibrato, duration);
    s.elasticity = elasticity;
    return tw;
}

// The seed is drawn now, not when the tween starts, so a delay does not change which random
// numbers a shake gets.
Tween TweenRunner::ShakePosition(Transform& t, float duration, const ShakeParams& params) {
    Tween tw =
        TransformTween(t, Channel::LocalPosition, Shape::Shake, glm::vec4(params.strength, 0.0f), duration);
    Slot& s = At(tw.id().index);
    s.swings = tween_shapes::Swings(params.vibrato, duration);
    s.randomness = params.randomness;
    s.fadeOut = params.fadeOut;
    s.seed = NextRandom();
    return tw;
}
// Builds a position shake and then switches its channel, which works because nothing has been
// captured or applied yet. From here on the strength is read as degrees. A new shake setting added
// to ShakePosition reaches this method and ShakeScale too.
Tween TweenRunner::ShakeRotation(Transform& t, float duration, const ShakeParams& params) {
    Tween tw = ShakePosition(t, duration, params);
    At(tw.id().index).channel = Channel::LocalRotation;
    return tw;
}
Tween TweenRunner::ShakeScale(Transform& t, float duration, const ShakeParams& params) {
    Tween tw = ShakePosition(t, duration, params);
    At(tw.id().index).channel = Channel::LocalScale;
    return tw;
}

// Bound to the component's own handle, so the tween ends with the component even if its game
// object lives on. The getter is stored, not called, which leaves the start value open until the
// tween starts.
Tween TweenRunner::CustomTween(const Component& target, Shape shape, Getter get, Setter set,
                               const glm::vec4& to, float duration) {
    const TweenId id = Allocate(Channel::Custom, shape, target.handle(), duration);
    Slot& s = At(id.index);
    s.to = to;
    s.get = std::move(get);
    s.set = std::move(set);
    return {this, id};
}

Tween TweenRunner::Value(const Component& target, Getter get, Setter set, const glm::vec4& to,
                         float duration) {
    return CustomTween(target, Shape::Lerp, std::move(get), std::move(set), to, duration);
}
// The punch travels in the slot's `to` field, where Value puts its end value; the shape tells the
// two apart.
Tween TweenRunner::PunchValue(const Component& target, Getter get, Setter set, const glm::vec4& punch,
                              float duration, int vibrato, float elasticity) {
    Tween tw = CustomTween(target, Shape::Punch, std::move(get), std::move(set), punch, duration);
    Slot& s = At(tw.id().index);
    s.swings = tween_shapes::Swings(vibrato, duration);
    s.elasticity = elasticity;
    return tw;
}
Tween TweenRunner::ShakeValue(const Component& target, Getter get, Setter set, float duration,
                              const ShakeParams& params) {
    // Strength has three axes and the fourth is set to 0, so shaking a vec4 field gives its last
    // part, such as a colour's alpha, no strength.
    Tween tw = CustomTween(target, Shape::Shake, std::move(get), std::move(set),
                           glm::vec4(params.strength, 0.0f), duration);
    Slot& s = At(tw.id().index);
    s.swings = tween_shapes::Swings(params.vibrato, duration);
    s.randomness = params.randomness;
    s.fadeOut = params.fadeOut;
    s.seed = NextRandom();
    return tw;
}

}  // namespace engine
