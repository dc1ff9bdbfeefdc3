/*
 * Keeps pointers in one contiguous array whose first count slots are in use. Adding appends and
 * enlarges the array when it is full, unless the collection is fixed, while removal closes gaps
 * from the end. Indices are therefore valid only until the next removal. The collection frees its
 * array but never the items, which stay with the caller.
 */
#include "framework/RiCCollection.h"

#include "framework/RiCObjectAlloc.h"
#include "framework/RiCOxf.h"

namespace {

bool growTo(RiCCollection* me, int capacity)
{
    // The result goes to a local first: on failure the old array, its capacity and its items stay
    // as they were.
    void* storage = RiCOxf_realloc(me->storage, sizeof(void*) * static_cast<size_t>(capacity));
    if (storage == nullptr) {
        return false;
    }
    me->storage = static_cast<void**>(storage);
    me->capacity = capacity;
    return true;
}

bool grow(RiCCollection* me) { return growTo(me, me->capacity + RiCCollection_GROW_BY); }

} // namespace

void RiCCollection_init(RiCCollection* me, int capacity)
{
    if (me == nullptr) {
        return;
    }
    me->storage = nullptr;
    me->capacity = 0;
    me->count = 0;
    me->fixed = 0;
    if (capacity > 0) {
        me->storage = static_cast<void**>(RiCOxf_malloc(sizeof(void*) * static_cast<size_t>(capacity)));
        // After a failed allocation the capacity is 0, so the first add tries to grow instead of
        // writing through null.
        me->capacity = me->storage == nullptr ? 0 : capacity;
    }
}

void RiCCollection_cleanup(RiCCollection* me)
{
    if (me == nullptr) {
        return;
    }
    RiCOxf_free(me->storage);
    me->storage = nullptr;
    me->capacity = 0;
    me->count = 0;
}

RiCCollection* RiCCollection_create(int capacity)
{
    return ric_detail::createObject<RiCCollection>(RiCCollection_init, capacity);
}

void RiCCollection_destroy(RiCCollection* me) { ric_detail::destroyObject(me, RiCCollection_cleanup); }

int RiCCollection_add(RiCCollection* me, void* item)
{
    if (me == nullptr) {
        return -1;
    }
    // The fixed flag is tested first, so a full fixed collection never reaches the allocator.
    if (me->count >= me->capacity && (me->fixed != 0 || !grow(me))) {
        return -1;
    }
    me->storage[me->count] = item;
    return me->count++;
}

void RiCCollection_remove(RiCCollection* me, const void* item)
{
    if (me == nullptr) {
        return;
    }
    // The last element fills each gap; the gap is examined again, since the moved element may match too.
    for (int i = 0; i < me->count;) {
        if (me->storage[i] == item) {
            RiCCollection_removeAt(me, i);
        } else {
            ++i;
        }
    }
}

void RiCCollection_removeAt(RiCCollection* me, int index)
{
    if (me == nullptr || index < 0 || index >= me->count) {
        return;
    }
    // Lowering count first makes it the index of the last item. Removing index 1 of 4 sets count
    // to 3 and copies slot 3 into slot 1; removing the last item copies it onto itself.
    --me->count;
    me->storage[index] = me->storage[me->count];
}

void RiCCollection_clear(RiCCollection* me)
{
    if (me != nullptr) {
        me->count = 0;
    }
}

bool RiCCollection_reserve(RiCCollection* me, int capacity)
{
    // A smaller capacity succeeds without shrinking the array.
    return me != nullptr && (capacity <= me->capacity || growTo(me, capacity));
}

int RiCCollection_find(const RiCCollection* me, const void* item)
{
    if (me == nullptr) {
        return -1;
    }
    for (int i = 0; i < me->count; ++i) {
        if (me->storage[i] == item) {
            return i;
        }
    }
    return -1;
}

void* RiCCollection_getAt(const RiCCollection* me, int index)
{
    return me == nullptr || index < 0 || index >= me->count ? nullptr : me->storage[index];
}

void RiCCollection_setAt(RiCCollection* me, int index, void* item)
{
    if (me == nullptr || index < 0) {
        return;
    }
    // The item is appended at count, not at the index asked for: index 9 with 3 items stores it at
    // index 3.
    if (index >= me->count) {
        RiCCollection_add(me, item);
        return;
    }
    me->storage[index] = item;
}

int RiCCollection_getCount(const RiCCollection* me) { return me == nullptr ? 0 : me->count; }

void RiCCollection_setFixed(RiCCollection* me, uint8_t fixed)
{
    if (me != nullptr) {
        me->fixed = fixed;
    }
}

int RiCCollection_getFirstIndex(const RiCCollection* me) { return me == nullptr || me->count == 0 ? -1 : 0; }

int RiCCollection_getNextIndex(const RiCCollection* me, int index)
{
    // With 3 items, index 1 gives 2 and index 2 gives -1.
    return me == nullptr || index < 0 || index + 1 >= me->count ? -1 : index + 1;
}
