#include "framework/RiCHeap.h"

#include <cstdint>

#include "framework/RiCOxf.h"

namespace {

bool unsignedGreater(const void* a, const void* b)
{
    return reinterpret_cast<uintptr_t>(a) > reinterpret_cast<uintptr_t>(b);
}

bool later(const RiCHeap* me, int a, int b) { return me->laterThan(me->storage[a], me->storage[b]); }

void place(RiCHeap* me, int pos, void* item)
{
    me->storage[pos] = item;
    if (me->moved != nullptr) {
        me->moved(item, pos);
    }
}

void swap(RiCHeap* me, int a, int b)
{
    void* item = me->storage[a];
    place(me, a, me->storage[b]);
    place(me, b, item);
}

// Moves the element at `pos` up while its parent is later than it; equal elements are never passed.
void rise(RiCHeap* me, int pos)
{
    while (pos > 1 && later(me, pos / 2, pos)) {
        swap(me, pos, pos / 2);
        pos /= 2;
    }
}

// Moves the element at `pos` down below the earlier of its children while it is later than that child.
void sink(RiCHeap* me, int pos)
{
    for (;;) {
        int child = pos * 2;
        if (child > me->count) {
            return;
        }
        if (child + 1 <= me->count && later(me, child, child + 1)) {
            ++child;
        }
        if (!later(me, pos, child)) {
            return;
        }
        swap(me, pos, child);
        pos = child;
    }
}

// Removes the element at `pos`: the last element takes its place and rises or sinks as needed.
void* removeAt(RiCHeap* me, int pos)
{
    void* item = me->storage[pos];
    if (pos < me->count) {
        place(me, pos, me->storage[me->count]);
    }
    --me->count;
    if (pos <= me->count) {
        rise(me, pos);
        sink(me, pos);
    }
    return item;
}

} // namespace

void RiCHeap_init(RiCHeap* me, int capacity, RiCHeapLaterThan laterThan)
{
    if (me == nullptr) {
        return;
    }
    me->laterThan = laterThan == nullptr ? unsignedGreater : laterThan;
    me->count = 0;
    me->moved = nullptr;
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
    if (me == nullptr) {
        return false;
    }
    if (me->count + 1 >= me->slots) {
        const int slots = me->slots + RiCHeap_GROW_BY;
        void* storage = RiCOxf_realloc(me->storage, sizeof(void*) * static_cast<size_t>(slots));
        if (storage == nullptr) {
            return false;
        }
        me->storage = static_cast<void**>(storage);
        me->slots = slots;
    }
    ++me->count;
    place(me, me->count, item);
    rise(me, me->count);
    return true;
}

void* RiCHeap_top(const RiCHeap* me) { return RiCHeap_isEmpty(me) ? nullptr : me->storage[1]; }

void* RiCHeap_pop(RiCHeap* me) { return RiCHeap_isEmpty(me) ? nullptr : removeAt(me, 1); }

void* RiCHeap_remove(RiCHeap* me, const void* item)
{
    const int pos = RiCHeap_find(me, item);
    return pos < 0 ? nullptr : removeAt(me, pos);
}

void* RiCHeap_removeAt(RiCHeap* me, int position)
{
    return me == nullptr || position < 1 || position > me->count ? nullptr : removeAt(me, position);
}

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
