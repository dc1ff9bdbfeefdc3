// The first-in first-out queue of a task's message queue: each item takes 4 bytes where it can. A block of
// the framework's small-block range is kept by its number (RiCOxf_smallNumber); any other pointer sits in a
// side queue of whole pointers, and a 0 in the main storage says that the next of those comes there.
#pragma once

#include <cstdint>

#include "framework/RiCQueue.h"

struct RiCPackedQueue {
    uint32_t* numbers; // the items in order: small-block numbers, 0 for an item of the side queue
    int slots;         // capacity of `numbers`
    int head;          // index of the oldest item
    int count;
    int capacity; // a fixed queue refuses a put beyond it; a growable one doubles its storage instead
    uint8_t fixed;
    RiCQueue others; // the items that have no small-block number, in order
};

void RiCPackedQueue_init(RiCPackedQueue* me, int capacity, uint8_t fixed);
void RiCPackedQueue_cleanup(RiCPackedQueue* me);
bool RiCPackedQueue_put(RiCPackedQueue* me, void* item);
void* RiCPackedQueue_get(RiCPackedQueue* me);
bool RiCPackedQueue_isEmpty(const RiCPackedQueue* me);
bool RiCPackedQueue_isFixedAndFull(const RiCPackedQueue* me);
int RiCPackedQueue_getCount(const RiCPackedQueue* me);
// Calls `visit` for every item from the oldest on.
void RiCPackedQueue_forEach(const RiCPackedQueue* me, void (*visit)(void* item, void* context), void* context);
