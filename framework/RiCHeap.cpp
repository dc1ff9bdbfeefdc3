/*
 * Keeps pointers in an array-based binary heap that starts at position 1, so the parent of
 * position p is at p / 2. The functions here check their arguments and size the array, while the
 * sift templates do the reordering and call back into StoredOrder for comparisons and position
 * reports. The heap owns its array but not the items: no function here frees an item.
 */
#include "framework/RiCHeap.h"

#include <cstdint>

#include "framework/RiCHeapSift.h"
#include "framework/RiCOxf.h"

namespace {

bool unsignedGreater(const void* a, const void* b)
{
    // Compared as integers because C++ leaves > between pointers to unrelated objects unspecified.
    return reinterpret_cast<uintptr_t>(a) > reinterpret_cast<uintptr_t>(b);
}

// The heap's own order: its laterThan, and its moved function when one is set.
struct StoredOrder {
    const RiCHeap* heap;
    static const void* key(const void* item) { return item; }
    bool later(const void* a, const void* b) const { return heap->laterThan(a, b); }
    void placed(void* item, int pos) const
    {
        if (heap->moved != nullptr) {
            heap->moved(item, pos);
        }
    }
};

} // namespace

bool ric_detail::heapMakeRoom(RiCHeap* me)
{
    const int slots = me->slots + RiCHeap_GROW_BY;
    void* storage = RiCOxf_realloc(me->storage, sizeof(void*) * static_cast<size_t>(slots));
    if (storage == nullptr) {
        return false;
    }
    // Both fields change only after the allocation has succeeded, so a refused insert leaves the
    // heap as it was.
    me->storage = static_cast<void**>(storage);
    me->slots = slots;
    return true;
}

void RiCHeap_init(RiCHeap* me, int capacity, RiCHeapLaterThan laterThan)
{
    if (me == nullptr) {
        return;
    }
    me->laterThan = laterThan == nullptr ? unsignedGreater : laterThan;
    me->count = 0;
    me->moved = nullptr;
    // Position 0 is unused, hence one slot more than the capacity: capacity 3 gives 4 slots, and
    // the fourth insert (3 + 1 >= 4) grows the array to 24.
    const int slots = capacity < 0 ? 1 : capacity + 1;
    me->storage = static_cast<void**>(RiCOxf_malloc(sizeof(void*) * static_cast<size_t>(slots)));
    me->slots = me->storage == nullptr ? 0 : slots;
}

void RiCHeap_cleanup(RiCHeap* me)
{
    if (me == nullptr) {
        return;
    }
    RiCOxf_free(me->storage);
    me->storage = nullptr;
    me->slots = 0;
    me->count = 0;
}

bool RiCHeap_insert(RiCHeap* me, void* item)
{
    return me != nullptr && ric_detail::heapInsert(me, item, StoredOrder{me});
}

void* RiCHeap_top(const RiCHeap* me) { return RiCHeap_isEmpty(me) ? nullptr : me->storage[1]; }

void* RiCHeap_pop(RiCHeap* me)
{
    return RiCHeap_isEmpty(me) ? nullptr : ric_detail::heapRemoveAt(me, 1, StoredOrder{me});
}

void* RiCHeap_remove(RiCHeap* me, const void* item)
{
    // Finding the item is a linear scan by address; only the removal after it takes logarithmic
    // time.
    const int pos = RiCHeap_find(me, item);
    return pos < 0 ? nullptr : ric_detail::heapRemoveAt(me, pos, StoredOrder{me});
}

void* RiCHeap_removeAt(RiCHeap* me, int position)
{
    return me == nullptr || position < 1 || position > me->count
               ? nullptr
               : ric_detail::heapRemoveAt(me, position, StoredOrder{me});
}

// Items already stored are not told at once, only when a later insert or removal places them.
void RiCHeap_setMoved(RiCHeap* me, RiCHeapMoved moved)
{
    if (me != nullptr) {
        me->moved = moved;
    }
}

bool RiCHeap_isEmpty(const RiCHeap* me) { return me == nullptr || me->count == 0; }

int RiCHeap_getCount(const RiCHeap* me) { return me == nullptr ? 0 : me->count; }

int RiCHeap_find(const RiCHeap* me, const void* item)
{
    if (me == nullptr) {
        return -1;
    }
    for (int pos = 1; pos <= me->count; ++pos) {
        if (me->storage[pos] == item) {
            return pos;
        }
    }
    return -1;
}

void* RiCHeap_getAt(const RiCHeap* me, int position)
{
    return me == nullptr || position < 1 || position > me->count ? nullptr : me->storage[position];
}
