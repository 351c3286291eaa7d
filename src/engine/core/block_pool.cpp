#include "engine/core/block_pool.h"

namespace engine {

BlockPool::~BlockPool() {
    for (void* slab : slabs) ::operator delete(slab, std::align_val_t(kAlignment));
}

void* BlockPool::Allocate(size_t size) {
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

void BlockPool::Release(void* memory) noexcept {
    if (!memory) return;
    Header* header = static_cast<Header*>(memory) - 1;
    if (header->pool) {
        header->pool->Push(header);
    } else {
        ::operator delete(header, std::align_val_t(kAlignment));
    }
}

void BlockPool::Push(Header* header) noexcept {
    const uint32_t cls = header->sizeClass;
    auto* block = reinterpret_cast<FreeBlock*>(header);
    block->next = freeLists[cls];
    freeLists[cls] = block;
    --live;
}

BlockPool::Header* BlockPool::Carve(size_t bytes) {
    if (static_cast<size_t>(slabEnd - cursor) < bytes) {
        slabs.reserve(slabs.size() + 1);
        cursor = static_cast<unsigned char*>(::operator new(kSlabBytes, std::align_val_t(kAlignment)));
        slabs.push_back(cursor);
        slabEnd = cursor + kSlabBytes;
    }
    auto* header = reinterpret_cast<Header*>(cursor);
    cursor += bytes;
    return header;
}

}  // namespace engine
