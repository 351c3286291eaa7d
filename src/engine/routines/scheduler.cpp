/*
 * Keeps suspended coroutines in reusable slots and resumes those whose wait is over. Start fills a
 * slot and appends its index to the order list; Update walks that list, resumes what is ready and
 * arms it again for its next wait. Stopping kills the entry at once, but while Update runs its
 * index stays in the list until the sweep at the end of the pass. Generations tell a handle to an
 * ended routine from the slot's next user.
 */
#include "engine/routines/scheduler.h"

#include <algorithm>

#include "engine/core/free_slots.h"

namespace engine {

namespace {
// Virtual-clock steps of 1/60 s do not add up exactly; a wake time a hair in
// the future still belongs to this frame.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineHandle RoutineScheduler::Start(HandleId owner, Routine routine) {
    if (routine.Done()) return {};
    // Running treats index 0 as no routine, so a dummy entry takes that slot before the first real
    // one.
    if (entries.empty()) entries.push_back({});
    const uint32_t index = TakeSlot(entries, freeList);
    Entry& e = entries[index];
    e.coro = routine.Release();
    e.owner = owner;
    e.live = true;
    if (owner.index >= liveByOwnerSlot.size()) liveByOwnerSlot.resize(owner.index + 1, 0);
    ++liveByOwnerSlot[owner.index];
    Arm(e);
    order.push_back(index);
    return {index, e.generation};
}

// With game time at 5.0 and an amount of 2, wakeAt is 7.0. The frame number is stored for every
// kind of wait, so a next-frame wait armed in frame 10 is ready from frame 11.
void RoutineScheduler::Arm(Entry& e) {
    auto& p = e.coro.promise();
    switch (p.wait) {
        case WaitKind::GameSeconds:
            e.wakeAt = world.time.time + p.amount;
            break;
        case WaitKind::RealSeconds:
            e.wakeAt = world.time.realTime + p.amount;
            break;
        default:
            e.wakeAt = 0;
            break;
    }
    e.frame = world.time.frameCount;
}

// The entry is marked dead and its generation raised before the coroutine is destroyed, because
// destroying it runs the destructors of its locals, which may call back in here. The index stays
// in the order list; callers remove it.
void RoutineScheduler::Kill(Entry& e) {
    if (!e.live) return;
    e.live = false;
    if (e.owner.index < liveByOwnerSlot.size() && liveByOwnerSlot[e.owner.index] > 0)
        --liveByOwnerSlot[e.owner.index];
    ++e.generation;
    auto coro = e.coro;
    e.coro = {};
    if (coro) coro.destroy();
}

void RoutineScheduler::Stop(RoutineHandle h) {
    if (!Running(h)) return;
    Kill(entries[h.index]);
    // Update walks the list by position, so erasing during a pass would shift entries under it;
    // its final sweep frees the slot instead.
    if (!updating) {
        std::erase(order, h.index);
        freeList.push_back(h.index);
    }
}

bool RoutineScheduler::Running(RoutineHandle h) const {
    return h.index != 0 && h.index < entries.size() && entries[h.index].live &&
           entries[h.index].generation == h.generation;
}

void RoutineScheduler::StopOwnedBy(HandleId owner) {
    for (uint32_t i : order) {
        if (entries[i].live && entries[i].owner == owner) Kill(entries[i]);
    }
    if (!updating) {
        std::erase_if(order, [&](uint32_t i) {
            if (entries[i].live) return false;
            freeList.push_back(i);
            return true;
        });
    }
}

void RoutineScheduler::StopAll() {
    for (uint32_t i : order) Kill(entries[i]);
    if (!updating) {
        for (uint32_t i : order) freeList.push_back(i);
        order.clear();
    }
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (uint32_t i : order)
        if (entries[i].live) ++n;
    return n;
}

void RoutineScheduler::Update() {
    updating = true;
    const double now = world.time.time + kTimeEpsilon;
    const double real = world.time.realTime + kTimeEpsilon;
    const uint64_t frame = world.time.frameCount;
    // Routines started during this pass are appended and wait for the next.
    const size_t count = order.size();
    for (size_t k = 0; k < count; ++k) {
        Entry& e = entries[order[k]];
        if (!e.live) continue;
        if (!world.handles().Alive(e.owner)) {
            Kill(e);
            continue;
        }
        auto& p = e.coro.promise();
        bool ready = false;
        switch (p.wait) {
            case WaitKind::None:
            case WaitKind::NextFrame:
                ready = frame > e.frame;
                break;
            case WaitKind::GameSeconds:
                ready = now >= e.wakeAt;
                break;
            case WaitKind::RealSeconds:
                ready = real >= e.wakeAt;
                break;
            case WaitKind::Until:
                ready = p.until && p.until();
                break;
        }
        if (!ready) continue;
        // Cleared before resuming, so that a wait set by the routine while it runs is the one Arm
        // reads.
        p.wait = WaitKind::None;
        p.until = nullptr;
        auto coro = e.coro;
        const uint32_t index = order[k];
        coro.resume();
        Entry& after = entries[index];  // entries may have grown
        if (!after.live) continue;      // stopped from inside
        if (coro.done()) {
            Kill(after);
        } else {
            Arm(after);
        }
    }
    updating = false;
    std::erase_if(order, [&](uint32_t i) {
        if (entries[i].live) return false;
        freeList.push_back(i);
        return true;
    });
}

}  // namespace engine
