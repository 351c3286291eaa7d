#pragma once
// RoutineScheduler: keeps suspended routines with their wake condition and
// resumes them in the routines phase of the frame, in start order. A part
// of its world (engine/core/world_part.h) and the runner of its components'
// routines.
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/world.h"
#include "engine/time/clock.h"
#include "engine/time/routine.h"

namespace engine {

class RoutineScheduler final : public WorldPart, public RoutineRunner {
public:
    explicit RoutineScheduler(World& world) : world(world) {}
    ~RoutineScheduler() override;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Takes a routine that has run to its first wait. `owner` is the
    // component handle; the routine ends when the owner is gone.
    RoutineHandle Start(HandleId owner, Routine routine) override;
    void Stop(RoutineHandle handle) override;
    void StopAllOwnedBy(HandleId owner) override {
        // Nearly every owner has none: no search.
        if (owner.index < liveByOwnerSlot.size() && liveByOwnerSlot[owner.index] != 0) StopOwnedBy(owner);
    }
    void StopAll();
    bool Running(RoutineHandle handle) const;
    void Update();
    void Step(float /*dt*/) override { Update(); }
    size_t Count() const;

private:
    struct Entry {
        Routine::Handle coro;
        HandleId owner;
        uint32_t generation = 1;
        double wakeAt = 0.0;  // game or real seconds, by the promise's wait kind
        uint64_t frame = 0;   // frame in which the wait began (NextFrame)
        bool live = false;
    };
    void StopOwnedBy(HandleId owner);
    void Arm(Entry& e);
    void Kill(Entry& e);

    World& world;
    std::vector<Entry> entries;   // index 0 unused
    std::vector<uint32_t> order;  // live entry indices in start order
    std::vector<uint32_t> freeList;
    // Live routines per owner handle slot: owners without any (nearly every
    // destroyed component) are stopped without a search.
    std::vector<uint32_t> liveByOwnerSlot;
    bool updating = false;
};

// The world's routines (every world engine/scene makes has them).
inline RoutineScheduler& Routines(const World& world) {
    return world.Part<RoutineScheduler>();
}

}  // namespace engine
