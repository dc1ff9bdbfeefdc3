// A binary heap of pointers whose root is an element not later than any other.
#pragma once

constexpr int RiCHeap_GROW_BY = 20;

// True when a is later than b (a must sit below b).
using RiCHeapLaterThan = bool (*)(const void* a, const void* b);

// Told each time an item lands at a position, so that an item can know its place (optional).
using RiCHeapMoved = void (*)(void* item, int position);

struct RiCHeap {
    void** storage; // position 0 holds nothing
    RiCHeapLaterThan laterThan;
    int slots; // capacity + 1
    int count;
    RiCHeapMoved moved; // null: nobody is told
};

// A null laterThan compares the pointers as unsigned values (a > b).
void RiCHeap_init(RiCHeap* me, int capacity, RiCHeapLaterThan laterThan);
void RiCHeap_cleanup(RiCHeap* me);
bool RiCHeap_insert(RiCHeap* me, void* item);
void* RiCHeap_top(const RiCHeap* me);
void* RiCHeap_pop(RiCHeap* me);
void* RiCHeap_remove(RiCHeap* me, const void* item); // the removed item, or null
void* RiCHeap_removeAt(RiCHeap* me, int position);   // the removed item, or null when out of range
void RiCHeap_setMoved(RiCHeap* me, RiCHeapMoved moved);
bool RiCHeap_isEmpty(const RiCHeap* me);
int RiCHeap_getCount(const RiCHeap* me);
int RiCHeap_find(const RiCHeap* me, const void* item); // position 1..count, or -1
void* RiCHeap_getAt(const RiCHeap* me, int position);  // null when out of range
