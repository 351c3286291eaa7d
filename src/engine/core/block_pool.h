#pragma once
// BlockPool: the memory of game objects and components. A crowd spawned or
// destroyed in one frame is thousands of small blocks; taking them from and
// returning them to free lists of equal-sized blocks costs a few instructions
// each, where the C library's heap would sort and merge every one.
//
// Every block carries a small header naming the pool it came from (or none,
// for a block from the ordinary heap), so that `delete` on a pooled object
// needs nothing but the pointer: Pooled gives a class the matching operator
// new and delete. A pool must outlive its blocks; the World owns one and
// frees every object and component before it goes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace engine {

class BlockPool {
public:
    // Blocks are this aligned, so are the objects in them.
    static constexpr size_t kAlignment = 16;
    // Under the address sanitizer every block comes from the heap, so that a
    // use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool kPooling = false;
#elif defined(__has_feature)
    static constexpr bool kPooling = !__has_feature(address_sanitizer);
#else
    static constexpr bool kPooling = true;
#endif

    BlockPool() = default;
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // Memory for an object of `size` bytes, from this pool's free lists (or
    // from the heap, for objects larger than any list holds).
    void* Allocate(size_t size);
    // Memory from the heap that Release knows to give back to the heap.
    static void* AllocateUnpooled(size_t size);
    // Returns memory from Allocate or AllocateUnpooled to where it came from.
    static void Release(void* memory) noexcept;
    // Where Release sends memory from the heap.
    static void ReleaseUnpooled(void* memory) noexcept;

    // Blocks handed out and not released (for tests and leak checks).
    size_t LiveBlocks() const {
        return live;
    }

private:
    // A whole alignment unit wherever a pointer is 4 bytes or 8.
    struct alignas(kAlignment) Header {
        BlockPool* pool;
        uint32_t sizeClass;
        uint32_t unused;
    };
    static_assert(sizeof(Header) == kAlignment);
    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr size_t kGranule = kAlignment;
    static constexpr size_t kClasses = 64;  // blocks up to 1 KB
    // Slabs grow from the first size to the last, doubling: a small world
    // stays small, and a crowd lies in slabs of the size of a huge page,
    // which the system is asked to back with one (a crowd spread over
    // thousands of small pages spends its teardown walking page tables).
    static constexpr size_t kFirstSlabBytes = 64 * 1024;
    static constexpr size_t kLastSlabBytes = 2 * 1024 * 1024;
    struct Slab {
        void* memory;
        size_t bytes;
    };
    static void* NewSlab(size_t bytes);
    static void DeleteSlab(const Slab& slab) noexcept;

    // A new block cut from the current slab, in address order, whatever its
    // size: the objects and components of one spawned character lie side
    // by side, in the order the scene walks them.
    Header* Carve(size_t bytes);
    void Push(Header* header) noexcept {
        const uint32_t cls = header->sizeClass;
        auto* block = reinterpret_cast<FreeBlock*>(header);
        block->next = freeLists[cls];
        freeLists[cls] = block;
        --live;
    }

    std::array<FreeBlock*, kClasses> freeLists{};
    std::vector<Slab> slabs;
    unsigned char* cursor = nullptr;
    unsigned char* slabEnd = nullptr;
    size_t live = 0;
};

// In line: a crowd's teardown gives back tens of thousands of blocks.
inline void BlockPool::Release(void* memory) noexcept {
    if (!memory) return;
    Header* header = static_cast<Header*>(memory) - 1;
    if (header->pool) {
        header->pool->Push(header);
    } else {
        ReleaseUnpooled(memory);
    }
}

// Operator new and delete for a class whose objects may live in a BlockPool:
// `new (pool) T(...)` takes a pooled block; a plain `new T(...)` takes one
// from the heap; `delete` returns either to where it came from.
struct Pooled {
    static void* operator new(size_t size) { return BlockPool::AllocateUnpooled(size); }
    static void* operator new(size_t size, BlockPool& pool) { return pool.Allocate(size); }
    static void operator delete(void* memory) noexcept { BlockPool::Release(memory); }
    // Called only when a constructor run by `new (pool) T` throws.
    static void operator delete(void* memory, BlockPool&) noexcept { BlockPool::Release(memory); }
};

// A standard allocator over a BlockPool, for the small lists that belong to
// pooled objects: made with its object, a list lies next to it in memory.
template <class T>
struct PoolAllocator {
    static_assert(alignof(T) <= BlockPool::kAlignment);
    using value_type = T;
    BlockPool* pool;

    explicit PoolAllocator(BlockPool& p) noexcept : pool(&p) {}
    template <class U>
    PoolAllocator(const PoolAllocator<U>& other) noexcept : pool(other.pool) {}

    T* allocate(size_t n) { return static_cast<T*>(pool->Allocate(n * sizeof(T))); }
    void deallocate(T* p, size_t) noexcept { BlockPool::Release(p); }
    template <class U>
    bool operator==(const PoolAllocator<U>& other) const noexcept {
        return pool == other.pool;
    }
};

}  // namespace engine
