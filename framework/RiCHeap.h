// A binary heap of pointers whose root is an element not later than any other.
#pragma once

constexpr int RiCHeap_GROW_BY = 20;

// True when a is later than b (a must sit below b).
using RiCHeapLaterThan = bool (*)(const void* a, const void* b);

struct RiCHeap {
    void** storage;          // position 0 holds nothing
    RiCHeapLaterThan laterThan;
    int slots;               // capacity + 1
    int count;
};

// A null laterThan compares the pointers as unsigned values (a > b).
void RiCHeap_init(RiCHeap* me, int capacity, RiCHeapLaterThan laterThan);
void RiCHeap_cleanup(RiCHeap* me);
bool RiCHeap_insert(RiCHeap* me, void* item);
void* RiCHeap_top(const RiCHeap* me);
void* RiCHeap_pop(RiCHeap* me);
void* RiCHeap_remove(RiCHeap* me, const void* item); // the removed item, or null
bool RiCHeap_isEmpty(const RiCHeap* me);
int RiCHeap_getCount(const RiCHeap* me);
int RiCHeap_find(const RiCHeap* me, const void* item); // position 1..count, or -1
void* RiCHeap_getAt(const RiCHeap* me, int position);  // null when out of range
