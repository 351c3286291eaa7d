/*
 * Runs tweens in slots of a chunked pool and recycles those slots once no callback can be using
 * them. Update adds the frame's dt to the live top-level tweens and passes the total to Advance,
 * which waits out the delay, captures the start value once, applies the progress and fires
 * callbacks. A sequence goes on through AdvanceSequence and RunChildren, which give a child its
 * time counted from its own place. Ending a tween only marks it dead; Sweep frees the slot later,
 * when the shared busy count is back at zero. Code that runs callbacks must therefore raise busy
 * first and compare generations afterwards.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_shapes.h"
#include "engine/tween/tween_slot.h"

namespace engine {

namespace {
constexpr uint32_t kChunkBits = 8;
constexpr uint32_t kChunkSize = 1u << kChunkBits;
// Frame steps of 1/60 s do not add up to whole seconds exactly; a tween this
// close to its end has ended.
constexpr double kEndSlack = 1e-5;

// Calls a stored callback from a moved-out copy, so that the callback may
// replace it or end its own tween without destroying the running closure.
template <class Fn, class... Args>
void CallKept(Fn& stored, Args&&... args) {
    // While the callback runs its stored place is empty, so a callback that completes its own
    // tween does not call itself again through the nested Advance.
    Fn fn = std::move(stored);
    // A moved-from callback is in no promised state: empty it, so that the
    // test below means "the callback did not replace itself".
    stored = Fn();
    fn(std::forward<Args>(args)...);
    // Put back because later frames, or the next loop of a sequence, call it again. The reference
    // is still valid here: slots never move and are not recycled while busy is raised.
    if (!stored) stored = std::move(fn);
}
}  // namespace

TweenRunner& Tweens(const World& world) {
    return world.Part<TweenRunner>();
}

TweenRunner::TweenRunner(World& world) : world(world) {
    roots.reserve(256);
    freeList.reserve(256);
}

// Defined here because the header only declares Slot, and destroying the chunks needs the full
// type.
TweenRunner::~TweenRunner() = default;

// --- storage --------------------------------------------------------------------

TweenRunner::Slot& TweenRunner::At(uint32_t index) const {
    // The high bits pick the chunk and the low 8 bits the place in it: index 300 is chunk 1, place
    // 44. There is no range check, so indices from outside must come through Find.
    return chunks[index >> kChunkBits][index & (kChunkSize - 1)];
}

TweenRunner::Slot* TweenRunner::Find(TweenId id) const {
    if (id.index == 0 || id.index >= slotCount) return nullptr;
    Slot& s = At(id.index);
    // The generation rises when a tween dies, so an old id fails here even after its slot has been
    // given to a new tween.
    return (s.alive && s.generation == id.generation) ? &s : nullptr;
}

TweenId TweenRunner::Allocate(Channel channel, Shape shape, HandleId target, float duration) {
    uint32_t index;
    if (!freeList.empty()) {
        index = freeList.back();
        freeList.pop_back();
    } else {
        if (slotCount == 0) slotCount = 1;  // slot 0 stands for "no tween"
        // Adds a chunk just when the next index falls outside the existing ones, for example at
        // slot 256 with one chunk.
        if ((slotCount >> kChunkBits) >= chunks.size())
            chunks.push_back(std::make_unique<Slot[]>(kChunkSize));
        index = slotCount++;
    }
    Slot& s = At(index);
    s.alive = true;
    s.freed = false;
    s.started = false;
    s.completed = false;
    s.channel = channel;
    s.shape = shape;
    // A sequence defaults to linear because its ease bends the time of all its children, on top of
    // their own eases.
    s.ease = shape == Shape::Sequence ? Ease::Linear : Ease::OutQuad;
    s.loops = 1;
    s.loopIndex = 0;
    s.parent = 0;
    s.target = target;
    s.delay = 0.0f;
    s.duration = std::max(duration, 0.0f);
    s.elapsed = 0.0;
    // A new tween starts as top-level; AddChildInternal may later move it under a sequence.
    // Callbacks and children need no reset here, since Free emptied them.
    roots.push_back(index);
    return {index, s.generation};
}

void TweenRunner::MarkDead(uint32_t index) {
    Slot& s = At(index);
    if (!s.alive) return;
    s.alive = false;
    // Makes every stored id of this tween stale at once, and tells an Advance still on the stack
    // that its tween ended during a callback.
    ++s.generation;
    for (const Child& c : s.children)
        if (c.index) MarkDead(c.index);
}

// Releases a dead slot and its children; only when no callback is running,
// so a callback never loses the closure it is executing.
void TweenRunner::Free(uint32_t index) {
    Slot& s = At(index);
    // Keeps an index from entering the free list twice, which would hand one slot to two tweens.
    if (s.freed) return;
    for (const Child& c : s.children)
        if (c.index) Free(c.index);
    s.children.clear();
    s.onValue = nullptr;
    s.onUpdate = nullptr;
    s.onComplete = nullptr;
    s.get = nullptr;
    s.set = nullptr;
    s.freed = true;
    freeList.push_back(index);
}

void TweenRunner::Sweep() {
    if (busy > 0) return;
    size_t kept = 0;
    for (uint32_t index : roots) {
        Slot& s = At(index);
        // Covers a child whose sequence was freed earlier in this pass, and one that has joined a
        // sequence since the last sweep. Either way it leaves the top-level list.
        if (s.freed || s.parent) continue;  // children are freed with their sequence
        if (!s.alive) {
            Free(index);
            continue;
        }
        // Compacts in place and keeps the start order: 5, 6, 7 with 6 dead becomes 5, 7.
        roots[kept++] = index;
    }
    roots.resize(kept);
}

// --- loop -----------------------------------------------------------------------

void TweenRunner::Update(float dt) {
    if (busy > 0) return;  // called from a tween callback: ignore
    ++busy;
    // Tweens created by callbacks during this pass start next frame.
    const size_t count = roots.size();
    // Walks by position because a callback may create tweens, and the growing list could move in
    // memory.
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = roots[i];
        Slot& s = At(index);
        if (!s.alive || s.parent) continue;
        s.elapsed += dt;
        Advance(index, s.elapsed, index);
    }
    --busy;
    Sweep();
}

void TweenRunner::Clear() {
    // No completion callbacks run. When called from a callback, the sweep below does nothing and
    // the slots wait for a later one.
    for (uint32_t index : roots) MarkDead(index);
    Sweep();
}

bool TweenRunner::RootAlive(uint32_t root) const {
    return At(root).alive;
}

// Brings a tween to `time` seconds after it was started (its delay
// included). Returns false once the top-level tween `root` has ended.
bool TweenRunner::Advance(uint32_t index, double time, uint32_t root) {
    Slot* s = &At(index);
    if (!s->alive || s->completed) return RootAlive(root);
    // Tested before the delay, so a tween still waiting also ends with its target. Marking the
    // root takes the whole sequence down with a lost child.
    if (s->target && !world.handles().Alive(s->target)) {
        MarkDead(root);  // the target is gone: end silently
        return false;
    }
    if (time < s->delay) return true;
    if (s->shape == Shape::Sequence) return AdvanceSequence(index, time - s->delay, root);

    GameObject* object = nullptr;
    // The cast relies on transform channels being bound to a game object's handle; the other
    // channels may be bound to a component and must not reach it.
    if (s->channel != Channel::None && s->channel != Channel::Float && s->channel != Channel::Custom)
        object = static_cast<GameObject*>(world.handles().Get(s->target));
    // Reading the start value only now, after the delay, lets a second move in a sequence begin
    // where the first one left the object.
    if (!s->started) {
        Capture(*s, object);
        s->started = true;
    }
    const double t = time - s->delay;
    const int loops = (s->parent && s->loops < 0) ? 1 : s->loops;
    const double span = s->duration;
    // A zero duration finishes at once, which also keeps the division below away from zero. With
    // negative loops only that case finishes.
    const bool finished = span <= 0.0 || (loops >= 0 && t >= span * loops - kEndSlack);
    float progress = 1.0f;
    // With a duration of 0.5 and 3 loops, t = 1.2 leaves 0.2 of the current loop, so progress is
    // 0.4; the tween finishes at 1.5 with progress exactly 1.
    if (!finished) progress = static_cast<float>(std::fmod(t, span) / span);
    const uint32_t generation = s->generation;
    Apply(*s, object, progress);
    // A setter or value callback may have killed this tween; its update and completion callbacks
    // must then stay silent.
    if (s->generation != generation) return RootAlive(root);
    if (s->onUpdate) {
        CallKept(s->onUpdate);
        if (s->generation != generation) return RootAlive(root);
    }
    if (finished) {
        // Set before the callback, so that IsActive is already false inside it and a Kill from
        // there does nothing.
        s->completed = true;
        if (s->onComplete) CallKept(s->onComplete);
        // Only a top-level tween dies on completion. A child stays alive but completed, so that
        // Rewind can play it again in the next loop.
        if (index == root && s->generation == generation) MarkDead(index);
    }
    return RootAlive(root);
}

bool TweenRunner::AdvanceSequence(uint32_t index, double t, uint32_t root) {
    Slot* s = &At(index);
    if (!s->started) {
        // Laid out again at the start, because delays and loops may have changed since the
        // children were added.
        Layout(index);
        s->started = true;
    }
    const double span = s->duration;
    const int loops = (s->parent && s->loops < 0) ? 1 : s->loops;
    const bool finished = span <= 0.0 || (loops >= 0 && t >= span * loops - kEndSlack);
    // With a span of 1 and 3 loops, t = 2.25 gives loop 2: a long frame first runs any earlier
    // loop still open to its end, then plays the last one at local time 0.25.
    int loop = finished ? std::max(loops, 1) - 1 : static_cast<int>(t / span);
    while (s->loopIndex < loop) {
        // Finish the loop that is over, then rewind the children; they keep
        // the start values they captured the first time.
        if (!RunChildren(index, span, root)) return false;
        Rewind(index);
        ++s->loopIndex;
    }
    double local = finished ? span : t - static_cast<double>(loop) * span;
    // The ease remaps the time within one loop. The clamp is needed because back and elastic
    // curves leave [0, 1], which would put the time outside the loop.
    if (s->ease != Ease::Linear && span > 0.0)
        local = std::clamp(static_cast<double>(Evaluate(s->ease, static_cast<float>(local / span))) * span,
                           0.0, span);
    if (!RunChildren(index, local, root)) return false;
    s = &At(index);
    if (!s->alive) return RootAlive(root);
    const uint32_t generation = s->generation;
    if (s->onUpdate) {
        CallKept(s->onUpdate);
        if (s->generation != generation) return RootAlive(root);
    }
    if (finished) {
        s->completed = true;
        if (s->onComplete) CallKept(s->onComplete);
        if (index == root && s->generation == generation) MarkDead(index);
    }
    return RootAlive(root);
}

// Leaves started set, which is what keeps the captured start values, and does not revive a child
// that was killed. Nested sequences are rewound all the way down.
void TweenRunner::Rewind(uint32_t index) {
    for (Child& c : At(index).children) {
        c.done = false;
        if (!c.index) continue;
        Slot& child = At(c.index);
        child.completed = false;
        child.loopIndex = 0;
        if (child.shape == Shape::Sequence) Rewind(c.index);
    }
}

bool TweenRunner::RunChildren(uint32_t index, double local, uint32_t root) {
    // By position: a callback may add children to this sequence meanwhile.
    for (size_t k = 0; k < At(index).children.size(); ++k) {
        // A copy, since a callback inside Advance may grow the children and invalidate a
        // reference; the done flag is therefore written through a fresh lookup.
        const Child c = At(index).children[k];
        if (c.done || c.index == 0 || local + kEndSlack < c.at) continue;
        if (!Advance(c.index, local - c.at, root)) return false;
        const Slot& child = At(c.index);
        // A killed child counts as done too, so it does not hold up the rest of the sequence.
        if (!child.alive || child.completed) At(index).children[k].done = true;
    }
    return At(index).alive;
}

// Object is set only for the transform channels. A float tween has nothing to read, as its start
// does not come from a target.
void TweenRunner::Capture(Slot& s, GameObject* object) {
    switch (s.channel) {
        case Channel::Position:
            s.from = glm::vec4(object->transform.position(), 0.0f);
            break;
        case Channel::LocalPosition:
            s.from = glm::vec4(object->transform.localPosition(), 0.0f);
            break;
        case Channel::LocalScale:
            s.from = glm::vec4(object->transform.localScale(), 0.0f);
            break;
        case Channel::Rotation:
            s.fromRot = object->transform.rotation();
            break;
        case Channel::LocalRotation:
            s.fromRot = object->transform.localRotation();
            break;
        case Channel::Custom:
            if (s.get) s.from = s.get();
            break;
        case Channel::Float:
        case Channel::None:
            break;
    }
}

// Turns progress into a value by shape, then writes it by channel. The field `to` depends on the
// shape: the end value for Lerp, the swing for Punch, the strength for Shake.
void TweenRunner::Apply(Slot& s, GameObject* object, float progress) {
    if (s.channel == Channel::None) return;
    const bool rotation = s.channel == Channel::Rotation || s.channel == Channel::LocalRotation;
    glm::vec4 value(0.0f);
    glm::quat rot = s.fromRot;
    switch (s.shape) {
        case Shape::Lerp: {
            const float e = Evaluate(s.ease, progress);
            if (rotation)
                rot = glm::slerp(s.fromRot, s.toRot, e);  // glm takes the shorter arc
            else
                value = s.from + (s.to - s.from) * e;
            break;
        }
        case Shape::Punch:
        case Shape::Shake: {
            const glm::vec4 offset =
                s.shape == Shape::Punch
                    ? tween_shapes::PunchOffset(s.to, s.swings, s.elasticity, s.ease, progress)
                    : tween_shapes::ShakeOffset(glm::vec3(s.to), s.swings, s.randomness, s.fadeOut, s.seed,
                                                s.ease, progress);
            // The offset is in Euler degrees. Multiplying on the right turns the object about its
            // own axes, relative to the captured rotation.
            if (rotation)
                rot = s.fromRot * glm::quat(glm::radians(glm::vec3(offset)));
            else
                value = s.from + offset;
            break;
        }
        case Shape::Callback:
        case Shape::Sequence:
            return;
    }
    switch (s.channel) {
        case Channel::Float:
            if (s.onValue) CallKept(s.onValue, value.x);
            break;
        case Channel::Position:
            object->transform.SetPosition(glm::vec3(value));
            break;
        case Channel::LocalPosition:
            object->transform.SetLocalPosition(glm::vec3(value));
            break;
        case Channel::LocalScale:
            object->transform.SetLocalScale(glm::vec3(value));
            break;
        case Channel::Rotation:
            object->transform.SetRotation(rot);
            break;
        case Channel::LocalRotation:
            object->transform.SetLocalRotation(rot);
            break;
        case Channel::Custom:
            if (s.set) s.set(value);
            break;
        case Channel::None:
            break;
    }
}

// --- sequences ------------------------------------------------------------------

double TweenRunner::Span(uint32_t index) {
    // A nested sequence knows its duration only after its own layout, so that is done first. Once
    // started, it keeps the duration it has.
    Slot& s = At(index);
    if (s.shape == Shape::Sequence && !s.started) Layout(index);
    // A delay of 0.2, a duration of 0.5 and 3 loops take 1.7 seconds; the delay is not repeated.
    // An endless tween counts as one loop.
    return s.delay + static_cast<double>(s.duration) * std::max(s.loops, 1);
}

// Gives each child its start time, with `end` as the latest end so far and `last` as the latest
// start. Append 0.3, Join 0.5, Interval 0.2, Append gives starts of 0, 0, 0.5 and 0.7. An inserted
// child moves `end` only if it reaches past it.
void TweenRunner::Layout(uint32_t index) {
    double end = 0.0, last = 0.0;
    for (size_t k = 0; k < At(index).children.size(); ++k) {
        Child& c = At(index).children[k];
        switch (c.place) {
            case Place::Append:
                c.at = end;
                break;
            case Place::Join:
                c.at = last;
                break;
            case Place::Insert:
                c.at = std::max(0.0f, c.arg);
                break;
            case Place::Interval:
                c.at = end;
                end += std::max(0.0f, c.arg);
                break;
        }
        // Set for intervals too, so a Join after an interval starts together with the interval,
        // not after it.
        last = c.at;
        if (c.index) end = std::max(end, c.at + Span(c.index));
    }
    At(index).duration = static_cast<float>(end);
}

void TweenRunner::AddChildInternal(TweenId sequence, TweenId child, Place place, float arg) {
    Slot* seq = Find(sequence);
    if (!seq || seq->shape != Shape::Sequence) return;
    if (place == Place::Interval) {
        // Index 0 marks a pure gap: it takes up time in Layout and is skipped wherever children
        // are visited.
        seq->children.push_back({0, place, arg, 0.0, false});
        Layout(sequence.index);
        return;
    }
    // A child that already has a parent is refused, so the only ancestor it could still be is the
    // sequence's root; that one comparison is enough to prevent a cycle.
    Slot* c = Find(child);
    // A tween joins one sequence once, and never one inside itself.
    if (!c || c->parent || child == sequence || RootOf(sequence.index) == child.index) return;
    // From here Update skips the tween as top-level and the sequence drives its time. Clearing
    // `started` makes it read its start value anew when its turn comes.
    c->parent = sequence.index;
    c->elapsed = 0.0;
    c->started = false;
    seq->children.push_back({child.index, place, arg, 0.0, false});
    Layout(sequence.index);
}

void TweenRunner::AddCallbackInternal(TweenId sequence, std::function<void()> fn) {
    Slot* seq = Find(sequence);
    if (!seq || seq->shape != Shape::Sequence) return;
    // A callback is a tween of zero length without a channel: it finishes on its first advance and
    // fires through onComplete.
    const TweenId cb = Allocate(Channel::None, Shape::Callback, {}, 0.0f);
    At(cb.index).onComplete = std::move(fn);
    AddChildInternal(sequence, cb, Place::Append, 0.0f);
}

// --- control --------------------------------------------------------------------

uint32_t TweenRunner::RootOf(uint32_t index) const {
    while (At(index).parent) index = At(index).parent;
    return index;
}

bool TweenRunner::IsActive(TweenId id) const {
    const Slot* s = Find(id);
    // A child that has completed stays inactive only until its sequence rewinds for another loop.
    return s && !s->completed;
}

void TweenRunner::Finish(uint32_t index) {
    Slot& s = At(index);
    if (s.loops < 0) s.loops = 1;  // an endless tween ends after its current round
    // Includes the delay, so a tween still waiting gets past it, captures its start value and then
    // jumps to its end.
    const double end = Span(index);
    const uint32_t generation = s.generation;
    const uint32_t root = RootOf(index);
    // Completion callbacks may call KillTarget or Clear; the raised count stops their sweeps from
    // freeing slots still in use here.
    ++busy;
    Advance(index, std::max(end, s.elapsed), root);
    --busy;
    // Finishing a child ends only the child; the sequence plays on.
    if (index == root && s.generation == generation) MarkDead(index);
}

void TweenRunner::Kill(TweenId id, bool complete) {
    Slot* s = Find(id);
    // A completed child still owns its slot for later loops, so killing it at this point changes
    // nothing.
    if (!s || s->completed) return;
    if (complete)
        Finish(id.index);
    else
        MarkDead(id.index);
}

// Compares exact handles, so a component does not match tweens bound to its game object. Children
// are searched at any depth.
bool TweenRunner::Targets(uint32_t index, HandleId target) const {
    const Slot& s = At(index);
    if (s.target == target) return true;
    for (const Child& c : s.children)
        if (c.index && Targets(c.index, target)) return true;
    return false;
}

int TweenRunner::KillTarget(HandleId target, bool complete) {
    // Unbound slots, such as sequence callbacks, hold an empty handle, so an empty target would
    // match all of them.
    if (!target) return 0;
    int ended = 0;
    ++busy;
    // Tweens started by completion callbacks here are left running.
    const size_t count = roots.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = roots[i];
        const Slot& s = At(index);
        if (!s.alive || s.parent || !Targets(index, target)) continue;
        // A sequence counts once, however many of its children are bound to the target.
        ++ended;
        if (complete)
            Finish(index);
        else
            MarkDead(index);
    }
    --busy;
    Sweep();
    return ended;
}

int TweenRunner::KillTarget(const GameObject& target, bool complete) {
    return KillTarget(target.handle(), complete);
}
int TweenRunner::KillTarget(const Transform& target, bool complete) {
    // Transform tweens are bound to the game object, so this also ends other tweens bound to that
    // object's handle.
    return KillTarget(target.gameObject().handle(), complete);
}
int TweenRunner::KillTarget(const Component& target, bool complete) {
    return KillTarget(target.handle(), complete);
}

bool TweenRunner::HasTweens(HandleId target) const {
    if (!target) return false;
    for (uint32_t index : roots) {
        const Slot& s = At(index);
        // The list may still hold dead tweens and adopted children until the next sweep, hence
        // both tests.
        if (s.alive && !s.parent && Targets(index, target)) return true;
    }
    return false;
}

size_t TweenRunner::ActiveCount() const {
    size_t n = 0;
    for (uint32_t index : roots) {
        const Slot& s = At(index);
        if (s.alive && !s.parent) ++n;
    }
    return n;
}

}  // namespace engine
