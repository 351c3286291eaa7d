#pragma once

// Records kept in a vector and reused through a list of freed indices, as the
// engine's services keep their colliders, bodies, agents and routines.
#include <vector>

namespace engine {

// The index for a new record: the last one freed, which keeps what it held
// for the caller to overwrite, or else a value-initialised one at the end.
template <class Record, class Index>
Index TakeSlot(std::vector<Record>& records, std::vector<Index>& freed) {
    if (!freed.empty()) {
        const Index index = freed.back();
        freed.pop_back();
        return index;
    }
    records.emplace_back();
    return static_cast<Index>(records.size() - 1);
}

}  // namespace engine
