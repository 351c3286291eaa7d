#pragma once
// Asking early for the memory of objects about to be freed. Thousands of
// them have long left the cache, and each object leads to the next thing to
// fetch: its lists, then through them its components. Each level is asked
// for a step after the one above it, when that one's pointers have arrived,
// so that the misses of several objects overlap instead of coming one by
// one. Only hints: nothing here changes what the code does.
#include <cstddef>

#include "engine/core/game_object.h"

namespace engine::prefetch {

constexpr size_t kLine = 64;

// Every cache line of [p, p + bytes).
inline void Lines(const void* p, size_t bytes) {
    const auto* b = static_cast<const char*>(p);
    for (size_t off = 0; off < bytes; off += kLine) __builtin_prefetch(b + off);
    __builtin_prefetch(b + bytes - 1);
}

// A pooled block: `bytes` of it and the header in front of it, which
// freeing reads.
inline void Block(const void* p, size_t bytes) {
    Lines(static_cast<const char*>(p) - BlockPool::kAlignment, bytes + BlockPool::kAlignment);
}

inline void Object(const GameObject& o) {
    Block(&o, sizeof(GameObject));
}

// The storage of the object's component and child lists.
inline void Lists(const GameObject& o) {
    if (!o.components().empty()) Lines(o.components().data(), o.components().size() * sizeof(void*));
    if (!o.children().empty()) Lines(o.children().data(), o.children().size() * sizeof(void*));
}

// The components, `bytes` of each.
inline void Components(const GameObject& o, size_t bytes) {
    for (const auto& c : o.components()) Block(c.get(), bytes);
}

// A whole tree ahead of its teardown, which calls out to every component as
// it goes and would otherwise wait on each load in turn (about a fifth off
// destroying a crowd). The teardown reads the head of each object and
// component, where their flags are, so a line of each is enough; asking for
// whole blocks, as freeing needs, measured slower here.
inline void Tree(const GameObject& o) {
    for (const auto& c : o.components()) __builtin_prefetch(c.get());
    for (const GameObject* c : o.children()) __builtin_prefetch(c);
    for (const GameObject* c : o.children()) Tree(*c);
}

}  // namespace engine::prefetch
