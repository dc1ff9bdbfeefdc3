#include "framework/MemAlloc.h"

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

// Fetches `count` blocks: from the supplier, else in one allocation that the pool keeps for its cleanup.
// They are handed out in address order before they are linked, so a block never taken is never touched.
void fetchBlocks(MemAllocPool* me, int count)
{
    if (count <= 0) {
        return;
    }
    if (me->blockSupplier != nullptr) {
        if (void* buffer = me->blockSupplier(me->blockSize, count)) {
            me->fresh = static_cast<unsigned char*>(buffer);
            me->freshCount = count;
        }
        return;
    }
    void* raw = RiCOxf_malloc(sizeof(MemAllocChunk) + me->blockSize * static_cast<size_t>(count));
    if (raw == nullptr) {
        return;
    }
    auto* chunk = static_cast<MemAllocChunk*>(raw);
    chunk->next = me->chunks;
    me->chunks = chunk;
    me->fresh = reinterpret_cast<unsigned char*>(chunk + 1);
    me->freshCount = count;
}

// The next block: from the free list, else a fresh one; null when there is none.
void* takeBlock(MemAllocPool* me)
{
    if (void* block = me->freeList) {
        me->freeList = me->getNext(block);
        return block;
    }
    if (me->freshCount == 0) {
        return nullptr;
    }
    void* block = me->fresh;
    me->fresh += me->blockSize;
    --me->freshCount;
    return block;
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
    me->fresh = nullptr;
    me->freshCount = 0;
    me->reserveCount = 0;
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
    me->fresh = nullptr;
    me->freshCount = 0;
    me->reserveCount = 0;
    RiCOSCriticalSection_cleanup(&me->lock);
}

void* MemAlloc_alloc(MemAllocPool* me, size_t size)
{
    if (me == nullptr || (size != 0 && size != me->blockSize)) {
        return nullptr;
    }
    lockPool(me);
    void* block = takeBlock(me);
    if (block == nullptr && me->reserveCount > 0) {
        fetchBlocks(me, me->reserveCount);
        me->reserveCount = 0;
        block = takeBlock(me);
    }
    if (block == nullptr) {
        if (me->reportEmpty != 0 && me->onEmpty != nullptr) {
            me->onEmpty();
        }
        fetchBlocks(me, me->growCount);
        block = takeBlock(me);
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
        // Not a block of this pool: back to the framework's allocator, which also takes plain heap blocks.
        RiCOxf_free(block);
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

void MemAlloc_reserve(MemAllocPool* me, int count)
{
    if (me != nullptr) {
        me->reserveCount = count;
        me->growCount = 0;
    }
}
