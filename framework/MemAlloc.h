// A fixed-block memory pool with a free list; the timeout pool is one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/RiCOSNT.h"

using MemAllocGetNext = void* (*)(void* block);
using MemAllocSetNext = void (*)(void* block, void* next);
using MemAllocOnEmpty = void (*)();
// Supplies `count` blocks of `blockSize` bytes as one buffer (null when it cannot).
using MemAllocBlockSupplier = void* (*)(size_t blockSize, int count);

struct MemAllocChunk; // a buffer the pool fetched itself; freed by the pool's cleanup

struct MemAllocPool {
    RiCOSCriticalSection lock;
    void* initialBuffer;
    void* freeList;
    MemAllocBlockSupplier blockSupplier; // null: the pool allocates its blocks itself
    MemAllocGetNext getNext;
    MemAllocSetNext setNext;
    MemAllocOnEmpty onEmpty;
    size_t blockSize;
    int growCount; // blocks fetched when the free list is empty
    int initialCount;
    uint8_t useLock; // 0: the pool's user serialises every call
    uint8_t reportEmpty;
    MemAllocChunk* chunks;
    unsigned char* fresh; // fetched blocks never handed out yet, taken in address order
    int freshCount;
    int reserveCount; // blocks fetched silently, once, when the pool first runs empty
};

void MemAlloc_initPool(MemAllocPool* me, void* buffer, size_t blockSize, int initialCount, int growCount,
                       uint8_t useLock, MemAllocGetNext getNext, MemAllocSetNext setNext, MemAllocOnEmpty onEmpty);
// Frees the buffers the pool fetched and deletes its lock.
void MemAlloc_cleanupPool(MemAllocPool* me);
void* MemAlloc_alloc(MemAllocPool* me, size_t size);
// A non-zero size other than the pool's block size marks a block that is not the pool's: one of
// RiCOxf_malloc or of malloc, freed with RiCOxf_free. Any other block returns to the free list.
void MemAlloc_free(MemAllocPool* me, void* block, size_t size);
void MemAlloc_setGrowCount(MemAllocPool* me, int growCount);
void MemAlloc_setReportEmpty(MemAllocPool* me, uint8_t reportEmpty);
void MemAlloc_setBlockSupplier(MemAllocPool* me, MemAllocBlockSupplier supplier);
// Reserves `count` blocks without taking memory yet: the first time the pool runs empty it fetches them at
// once and silently; from then on it behaves as with a grow count of 0 (reported when empty, never grows).
void MemAlloc_reserve(MemAllocPool* me, int count);
