#pragma once
// Generation-checked handles. Every game object and component gets one slot in
// the world's handle table; destroying it bumps the slot's generation, so every
// Ref to it turns null in O(1) without anyone having to be told.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct HandleId {
    uint32_t index = 0;  // 0 is the null slot
    uint32_t generation = 0;
    bool operator==(const HandleId&) const = default;
    explicit operator bool() const { return index != 0; }
};

class HandleTable {
public:
    HandleTable() { slots.push_back({nullptr, 1}); }
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    HandleId Add(void* ptr) {
        uint32_t index;
        if (freeCount > 0) {
            index = freeSlots[--freeCount];
        } else {
            index = static_cast<uint32_t>(slots.size());
            slots.push_back({nullptr, 1});
            // Every slot but the null one can be free at once: with room for
            // them all, removing is a store and never grows anything.
            if (freeSlots.size() < slots.capacity()) freeSlots.resize(slots.capacity());
        }
        slots[index].ptr = ptr;
        return {index, slots[index].generation};
    }
    void Remove(HandleId id) {
        if (!Alive(id)) return;
        Slot& s = slots[id.index];
        s.ptr = nullptr;
        ++s.generation;
        freeSlots[freeCount++] = id.index;
    }
    bool Alive(HandleId id) const {
        return id.index != 0 && id.index < slots.size() && slots[id.index].generation == id.generation;
    }
    void* Get(HandleId id) const { return Alive(id) ? slots[id.index].ptr : nullptr; }
    size_t LiveCount() const { return slots.size() - 1 - freeCount; }

private:
    struct Slot {
        void* ptr;
        uint32_t generation;
    };
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;  // the first freeCount are free
    size_t freeCount = 0;
};

}  // namespace engine
