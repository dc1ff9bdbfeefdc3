// A circular first-in first-out queue of pointers that grows by 20 entries when it fills (unless fixed), or
// doubles its storage when set to (a task's queue, so that posting n events takes amortised constant time).
#pragma once

#include <cstdint>

struct RiCList;

constexpr int RiCQueue_GROW_BY = 20;

struct RiCQueue {
    void** storage;
    int slots; // capacity + 1
    int head;  // index of the oldest item
    int tail;  // index the next put writes
    int count;
    uint8_t fixed;    // a full fixed queue refuses a put
    uint8_t doubling; // 1: growth doubles the storage instead of adding RiCQueue_GROW_BY entries
};

void RiCQueue_init(RiCQueue* me, int capacity);
void RiCQueue_cleanup(RiCQueue* me);
RiCQueue* RiCQueue_create(int capacity);
void RiCQueue_destroy(RiCQueue* me);
bool RiCQueue_put(RiCQueue* me, void* item);
void* RiCQueue_get(RiCQueue* me);
bool RiCQueue_isEmpty(const RiCQueue* me);
bool RiCQueue_isFull(const RiCQueue* me);
bool RiCQueue_isFixedAndFull(const RiCQueue* me);
int RiCQueue_getCapacity(const RiCQueue* me);
int RiCQueue_getCount(const RiCQueue* me);
void RiCQueue_setFixed(RiCQueue* me, uint8_t fixed);
void RiCQueue_setDoubling(RiCQueue* me, uint8_t doubling);
// Iteration from the head: a position is a count of items from the head; -1 at the end.
int RiCQueue_getFirstPosition(const RiCQueue* me);
int RiCQueue_getNextPosition(const RiCQueue* me, int position);
void* RiCQueue_getAt(const RiCQueue* me, int position);
// The item in a storage slot (null when out of range).
void* RiCQueue_getSlot(const RiCQueue* me, int slot);
// Appends every item to the list, in queue order.
void RiCQueue_copyToList(const RiCQueue* me, RiCList* list);
