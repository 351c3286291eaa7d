/*
 * Hands out blocks with a header in front, reusing a released block of the same size class before
 * cutting a new one from the current slab. Slabs are given back only when the pool is destroyed.
 * The lists, cursor and live count are unsynchronized, so concurrent use needs outside locking.
 */
#include "engine/core/block_pool.h"

#include <algorithm>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace engine {

BlockPool::~BlockPool() {
    for (const Slab& slab : slabs) DeleteSlab(slab);
}

void* BlockPool::NewSlab(size_t bytes) {
#if defined(__linux__)
    if (bytes == kLastSlabBytes) {
        // Mapped with room to spare, then cut to a huge page's alignment.
        const size_t span = 2 * bytes;
        void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) throw std::bad_alloc();
        auto* start = static_cast<unsigned char*>(mapped);
        const uintptr_t address = reinterpret_cast<uintptr_t>(start);
        // An address 0.5 MB past a 2 MB boundary moves up 1.5 MB; the outer remainder keeps an
        // aligned address where it is.
        auto* aligned = start + ((bytes - address % bytes) % bytes);
        if (aligned > start) munmap(start, static_cast<size_t>(aligned - start));
        if (aligned + bytes < start + span)
            munmap(aligned + bytes, static_cast<size_t>(start + span - (aligned + bytes)));
        madvise(aligned, bytes, MADV_HUGEPAGE);  // a hint: without it the slab still works
        return aligned;
    }
#endif
    return ::operator new(bytes, std::align_val_t(kAlignment));
}

void BlockPool::DeleteSlab(const Slab& slab) noexcept {
#if defined(__linux__)
    // Size alone tells how the slab was obtained, so this test must match the one in NewSlab.
    if (slab.bytes == kLastSlabBytes) {
        munmap(slab.memory, slab.bytes);
        return;
    }
#endif
    ::operator delete(slab.memory, std::align_val_t(kAlignment));
}

void* BlockPool::Allocate(size_t size) {
    // Granules needed with the header, less one: 40 + 16 bytes take 4 granules, so class 3. The
    // last class, 63, holds objects up to 1008 bytes.
    const size_t sizeClass = (size + sizeof(Header) + kGranule - 1) / kGranule - 1;
    if (!kPooling || sizeClass >= kClasses) return AllocateUnpooled(size);
    const auto cls = static_cast<uint32_t>(sizeClass);
    Header* header;
    if (FreeBlock* block = freeLists[cls]) {
        freeLists[cls] = block->next;
        header = reinterpret_cast<Header*>(block);
    } else {
        header = Carve((sizeClass + 1) * kGranule);
    }
    // Rewritten on each reuse, since the free list's link overlays this field.
    header->pool = this;
    header->sizeClass = cls;
    ++live;
    return header + 1;
}

void* BlockPool::AllocateUnpooled(size_t size) {
    auto* header = static_cast<Header*>(::operator new(size + sizeof(Header), std::align_val_t(kAlignment)));
    header->pool = nullptr;
    header->sizeClass = 0;
    return header + 1;
}

void BlockPool::ReleaseUnpooled(void* memory) noexcept {
    ::operator delete(static_cast<Header*>(memory) - 1, std::align_val_t(kAlignment));
}

BlockPool::Header* BlockPool::Carve(size_t bytes) {
    if (static_cast<size_t>(slabEnd - cursor) < bytes) {
        // What is left of the slab stays unused: blocks are small.
        const size_t slabBytes =
            slabs.empty() ? kFirstSlabBytes : std::min(slabs.back().bytes * 2, kLastSlabBytes);
        // Room is reserved first, so push_back cannot throw and lose a slab already obtained.
        slabs.reserve(slabs.size() + 1);
        cursor = static_cast<unsigned char*>(NewSlab(slabBytes));
        slabs.push_back({cursor, slabBytes});
        slabEnd = cursor + slabBytes;
    }
    auto* header = reinterpret_cast<Header*>(cursor);
    cursor += bytes;
    return header;
}

}  // namespace engine
