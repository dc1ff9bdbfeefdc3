// A growable array of pointers; removal moves the last element into the gap (order is not kept).
#pragma once

#include <cstdint>

constexpr int RiCCollection_GROW_BY = 20;

struct RiCCollection {
    void** storage;
    int capacity;
    int count;
    uint8_t fixed; // a full fixed collection refuses an add
};

void RiCCollection_init(RiCCollection* me, int capacity);
void RiCCollection_cleanup(RiCCollection* me);
RiCCollection* RiCCollection_create(int capacity);
void RiCCollection_destroy(RiCCollection* me);
int RiCCollection_add(RiCCollection* me, void* item);           // index, or -1
void RiCCollection_remove(RiCCollection* me, const void* item); // every equal element
void RiCCollection_removeAt(RiCCollection* me, int index);
void RiCCollection_clear(RiCCollection* me);
// Grows the storage to at least `capacity` entries (a fixed collection too); false when that fails.
bool RiCCollection_reserve(RiCCollection* me, int capacity);
int RiCCollection_find(const RiCCollection* me, const void* item);  // index, or -1
void* RiCCollection_getAt(const RiCCollection* me, int index);      // null when out of range
void RiCCollection_setAt(RiCCollection* me, int index, void* item); // adds when index >= count
int RiCCollection_getCount(const RiCCollection* me);
void RiCCollection_setFixed(RiCCollection* me, uint8_t fixed);
// Iteration over indices: -1 at the end.
int RiCCollection_getFirstIndex(const RiCCollection* me);
int RiCCollection_getNextIndex(const RiCCollection* me, int index);
