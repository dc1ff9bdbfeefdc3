/*
 * Stores pointers in a ring where head is the oldest item and tail the next free slot, both moved
 * on by the same wrapping step. One slot is kept empty, so a queue counts as full at slots - 1
 * items. A put into a full queue first moves the items to larger storage, unless the queue is
 * fixed; storage is never shrunk by a get. There is no locking here, and the items themselves are
 * never freed.
 */
#include "framework/RiCQueue.h"

#include "framework/RiCList.h"
#include "framework/RiCObjectAlloc.h"
#include "framework/RiCOxf.h"

namespace {

int advance(const RiCQueue* me, int index) { return index + 1 == me->slots ? 0 : index + 1; }

// New storage of slots + GROW_BY (or twice the slots), the items copied in queue order to positions
// 0 ... count-1.
bool grow(RiCQueue* me)
{
    // Doubling starts only above 20 slots, so an empty doubling queue goes 0, 20, 40, 80, while a
    // plain one goes 0, 20, 40, 60.
    const bool doubles = me->doubling != 0 && me->slots > RiCQueue_GROW_BY;
    const int slots = doubles ? 2 * me->slots : me->slots + RiCQueue_GROW_BY;
    auto* storage = static_cast<void**>(RiCOxf_malloc(sizeof(void*) * static_cast<size_t>(slots)));
    if (storage == nullptr) {
        return false;
    }
    int from = me->head;
    for (int i = 0; i < me->count; ++i) {
        storage[i] = me->storage[from];
        from = advance(me, from);
    }
    // The old storage goes only after the copy; a failed allocation above leaves the queue as it
    // was.
    RiCOxf_free(me->storage);
    me->storage = storage;
    me->slots = slots;
    me->head = 0;
    me->tail = me->count;
    return true;
}

} // namespace

void RiCQueue_init(RiCQueue* me, int capacity)
{
    if (me == nullptr) {
        return;
    }
    me->storage = nullptr;
    me->slots = 0;
    me->head = 0;
    me->tail = 0;
    me->count = 0;
    me->fixed = 0;
    me->doubling = 0;
    if (capacity > 0) {
        // The extra slot is the one kept empty: a capacity of 4 takes 5 slots.
        me->storage = static_cast<void**>(RiCOxf_malloc(sizeof(void*) * (static_cast<size_t>(capacity) + 1)));
        me->slots = me->storage == nullptr ? 0 : capacity + 1;
    }
}

void RiCQueue_cleanup(RiCQueue* me)
{
    if (me == nullptr) {
        return;
    }
    RiCOxf_free(me->storage);
    me->storage = nullptr;
    me->slots = 0;
    me->head = me->tail = me->count = 0;
}

RiCQueue* RiCQueue_create(int capacity) { return ric_detail::createObject<RiCQueue>(RiCQueue_init, capacity); }

void RiCQueue_destroy(RiCQueue* me) { ric_detail::destroyObject(me, RiCQueue_cleanup); }

bool RiCQueue_put(RiCQueue* me, void* item)
{
    if (me == nullptr) {
        return false;
    }
    // A queue without storage also counts as full (0 >= -1), so its first put allocates here.
    if (RiCQueue_isFull(me) && (me->fixed != 0 || !grow(me))) {
        return false;
    }
    me->storage[me->tail] = item;
    me->tail = advance(me, me->tail);
    ++me->count;
    return true;
}

void* RiCQueue_get(RiCQueue* me)
{
    // A null result can also be a stored null item; the count tells the two apart.
    if (RiCQueue_isEmpty(me)) {
        return nullptr;
    }
    void* item = me->storage[me->head];
    me->head = advance(me, me->head);
    --me->count;
    return item;
}

bool RiCQueue_isEmpty(const RiCQueue* me) { return me == nullptr || me->count == 0 || me->storage == nullptr; }

bool RiCQueue_isFull(const RiCQueue* me) { return me == nullptr || me->count >= me->slots - 1; }

bool RiCQueue_isFixedAndFull(const RiCQueue* me) { return me != nullptr && me->fixed != 0 && RiCQueue_isFull(me); }

int RiCQueue_getCapacity(const RiCQueue* me) { return me == nullptr || me->slots == 0 ? 0 : me->slots - 1; }

int RiCQueue_getCount(const RiCQueue* me) { return me == nullptr ? 0 : me->count; }

void RiCQueue_setFixed(RiCQueue* me, uint8_t fixed)
{
    if (me != nullptr) {
        me->fixed = fixed;
    }
}

void RiCQueue_setDoubling(RiCQueue* me, uint8_t doubling)
{
    if (me != nullptr) {
        me->doubling = doubling;
    }
}

int RiCQueue_getFirstPosition(const RiCQueue* me) { return RiCQueue_isEmpty(me) ? -1 : 0; }

int RiCQueue_getNextPosition(const RiCQueue* me, int position)
{
    return me == nullptr || position < 0 || position + 1 >= me->count ? -1 : position + 1;
}

void* RiCQueue_getAt(const RiCQueue* me, int position)
{
    if (me == nullptr || position < 0 || position >= me->count) {
        return nullptr;
    }
    // With 21 slots and head 19, position 3 is slot 22 % 21 = 1.
    return me->storage[(me->head + position) % me->slots];
}

// Indexes the storage itself, not from the head, so a slot outside the queued items holds no
// current item.
void* RiCQueue_getSlot(const RiCQueue* me, int slot)
{
    return me == nullptr || slot < 0 || slot >= me->slots ? nullptr : me->storage[slot];
}

void RiCQueue_copyToList(const RiCQueue* me, RiCList* list)
{
    if (me == nullptr || list == nullptr) {
        return;
    }
    for (int i = 0; i < me->count; ++i) {
        RiCList_addLast(list, RiCQueue_getAt(me, i));
    }
}
