// The binary heap's algorithm on an RiCHeap's storage, written once for two kinds of order: the heap's own
// functions pass its laterThan and moved pointers; a user whose order the compiler can see (the timer
// manager's pending timeouts) passes it directly, so that each step of a sift is a few instructions.
//
// An order has key(item) (what the order compares of an item), later(ka, kb) (an item of key ka must sit
// below one of key kb) and placed(item, position) (told where an item lands). The sifts read each key once:
// an item's key is held while it moves, so that a step reads only the keys it compares against.
#pragma once

#include "framework/RiCHeap.h"

namespace ric_detail {

// Room for one more element (the storage grows by RiCHeap_GROW_BY); false when there is none.
bool heapMakeRoom(RiCHeap* me);

template <typename Order>
void heapPlace(void** storage, int pos, void* item, const Order& order)
{
    storage[pos] = item;
    order.placed(item, pos);
}

// Moves the element at `pos` up while its parent is later than it; equal elements are never passed. The
// parents move down into the hole, the element lands once.
template <typename Order>
void heapRise(RiCHeap* me, int pos, const Order& order)
{
    // NOTE: held apart from `me`, so that what `placed` writes is not taken to change where the storage is.
    void** storage = me->storage;
    void* item = storage[pos];
    const auto itemKey = order.key(item);
    while (pos > 1) {
        void* parent = storage[pos / 2];
        if (!order.later(order.key(parent), itemKey)) {
            break;
        }
        heapPlace(storage, pos, parent, order);
        pos /= 2;
    }
    heapPlace(storage, pos, item, order);
}

// Moves the element at `pos` down below the earlier of its children while it is later than that child (the
// left one of two equal children); the children move up into the hole, the element lands once. It stops at
// the first child that is not earlier than it, so an element equal to those below it (timeouts due at one
// tick) does not move at all.
template <typename Order>
void heapSink(RiCHeap* me, int pos, const Order& order)
{
    void** storage = me->storage; // apart from `me`, as in heapRise
    void* item = storage[pos];
    const auto itemKey = order.key(item);
    const int count = me->count;
    for (int child = 2 * pos; child <= count; child = 2 * pos) {
        void* earlier = storage[child];
        auto earlierKey = order.key(earlier);
        if (child + 1 <= count) {
            void* right = storage[child + 1];
            const auto rightKey = order.key(right);
            if (order.later(earlierKey, rightKey)) {
                ++child;
                earlier = right;
                earlierKey = rightKey;
            }
        }
        if (!order.later(itemKey, earlierKey)) {
            break;
        }
        heapPlace(storage, pos, earlier, order);
        pos = child;
    }
    heapPlace(storage, pos, item, order);
}

// Removes the element at `pos` (1 ... count): the last element takes its place and rises or sinks as needed
// (only one of the two can move it: one that rises leaves below it the parent, which is not later than any
// element there).
template <typename Order>
void* heapRemoveAt(RiCHeap* me, int pos, const Order& order)
{
    void* item = me->storage[pos];
    if (pos < me->count) {
        heapPlace(me->storage, pos, me->storage[me->count], order);
    }
    --me->count;
    if (pos > me->count) {
        return item;
    }
    if (pos > 1 && order.later(order.key(me->storage[pos / 2]), order.key(me->storage[pos]))) {
        heapRise(me, pos, order);
    } else {
        heapSink(me, pos, order);
    }
    return item;
}

template <typename Order>
bool heapInsert(RiCHeap* me, void* item, const Order& order)
{
    if (me->count + 1 >= me->slots && !heapMakeRoom(me)) {
        return false;
    }
    ++me->count;
    me->storage[me->count] = item;
    heapRise(me, me->count, order);
    return true;
}

} // namespace ric_detail
