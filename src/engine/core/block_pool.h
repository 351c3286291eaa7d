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

    // Blocks handed out and not released (for tests and leak checks).
    size_t LiveBlocks() const {
        return live;
    }

private:
    struct Header {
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
    static constexpr size_t kSlabBytes = 64 * 1024;

    // A new block cut from the current slab, in address order, whatever its
    // size: the objects and components of one spawned character lie side
    // by side, in the order the scene walks them.
    Header* Carve(size_t bytes);
    void Push(Header* block) noexcept;

    std::array<FreeBlock*, kClasses> freeLists{};
    std::vector<void*> slabs;
    unsigned char* cursor = nullptr;
    unsigned char* slabEnd = nullptr;
    size_t live = 0;
};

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

}  // namespace engine
