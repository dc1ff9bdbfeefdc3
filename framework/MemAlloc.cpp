#include "framework/MemAlloc.h"

#include <cstdlib>

#include "framework/RiCOxf.h"

// NOTE: a chunk's header is padded to 16 bytes so that the blocks behind it keep the heap's alignment.
struct alignas(16) MemAllocChunk {
    MemAllocChunk* next;
};

namespace {

// Links `count` blocks of `buffer` in front of the free list.
void linkBlocks(MemAllocPool* me, void* buffer, int count)
{
    auto* bytes = static_cast<unsigned char*>(buffer);
    for (int i = count - 1; i >= 0; --i) {
        void* block = bytes + static_cast<size_t>(i) * me->blockSize;
        me->setNext(block, me->freeList);
        me->freeList = block;
    }
}

// Fetches growCount blocks: from the supplier, else in one allocation that the pool keeps for its cleanup.
void fetchBlocks(MemAllocPool* me)
{
    if (me->growCount <= 0) {
        return;
    }
    if (me->blockSupplier != nullptr) {
        if (void* buffer = me->blockSupplier(me->blockSize, me->growCount)) {
            linkBlocks(me, buffer, me->growCount);
        }
        return;
    }
    void* raw = RiCOxf_malloc(sizeof(MemAllocChunk) + me->blockSize * static_cast<size_t>(me->growCount));
    if (raw == nullptr) {
        return;
    }
    auto* chunk = static_cast<MemAllocChunk*>(raw);
    chunk->next = me->chunks;
    me->chunks = chunk;
    linkBlocks(me, chunk + 1, me->growCount);
}

void lockPool(MemAllocPool* me)
{
    if (me->useLock != 0) {
        RiCOSCriticalSection_lock(&me->lock);
    }
}

void unlockPool(MemAllocPool* me)
{
    if (me->useLock != 0) {
        RiCOSCriticalSection_unlock(&me->lock);
    }
}

} // namespace

void MemAlloc_initPool(MemAllocPool* me, void* buffer, size_t blockSize, int initialCount, int growCount,
                       uint8_t useLock, MemAllocGetNext getNext, MemAllocSetNext setNext, MemAllocOnEmpty onEmpty)
{
    if (me == nullptr || getNext == nullptr || setNext == nullptr) {
        return;
    }
    me->initialBuffer = buffer;
    me->freeList = nullptr;
    me->blockSupplier = nullptr;
    me->getNext = getNext;
    me->setNext = setNext;
    me->onEmpty = onEmpty;
    me->blockSize = blockSize;
    me->growCount = growCount;
    me->initialCount = initialCount;
    me->useLock = useLock;
    me->reportEmpty = 1;
    me->chunks = nullptr;
    RiCOSCriticalSection_init(&me->lock);
    if (buffer != nullptr && initialCount > 0) {
        linkBlocks(me, buffer, initialCount);
    }
}

void MemAlloc_cleanupPool(MemAllocPool* me)
{
    if (me == nullptr) {
        return;
    }
    while (me->chunks != nullptr) {
        MemAllocChunk* next = me->chunks->next;
        RiCOxf_free(me->chunks);
        me->chunks = next;
    }
    me->freeList = nullptr;
    RiCOSCriticalSection_cleanup(&me->lock);
}

void* MemAlloc_alloc(MemAllocPool* me, size_t size)
{
    if (me == nullptr || (size != 0 && size != me->blockSize)) {
        return nullptr;
    }
    lockPool(me);
    if (me->freeList == nullptr) {
        if (me->reportEmpty != 0 && me->onEmpty != nullptr) {
            me->onEmpty();
        }
        fetchBlocks(me);
    }
    void* block = me->freeList;
    if (block != nullptr) {
        me->freeList = me->getNext(block);
    }
    unlockPool(me);
    return block;
}

void MemAlloc_free(MemAllocPool* me, void* block, size_t size)
{
    if (me == nullptr || block == nullptr) {
        return;
    }
    if (size != 0 && size != me->blockSize) {
        // Not a block of this pool: one from the plain heap.
        std::free(block);
        return;
    }
    lockPool(me);
    me->setNext(block, me->freeList);
    me->freeList = block;
    unlockPool(me);
}

void MemAlloc_setGrowCount(MemAllocPool* me, int growCount)
{
    if (me != nullptr) {
        me->growCount = growCount;
    }
}

void MemAlloc_setReportEmpty(MemAllocPool* me, uint8_t reportEmpty)
{
    if (me != nullptr) {
        me->reportEmpty = reportEmpty;
    }
}

void MemAlloc_setBlockSupplier(MemAllocPool* me, MemAllocBlockSupplier supplier)
{
    if (me != nullptr) {
        me->blockSupplier = supplier;
    }
}
