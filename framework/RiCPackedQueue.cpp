/*
 * Keeps a ring of 4-byte numbers in step with a second queue of whole pointers. A put writes the
 * item's small-block number, or a 0 after the pointer has gone into the side queue; a get that
 * reads a 0 takes the side queue's oldest pointer. Both queues are first-in first-out, so the
 * zeros in the ring match the side queue's items one for one. The queue takes no lock of its own,
 * so callers must keep its operations from overlapping.
 */
#include "framework/RiCPackedQueue.h"

#include "framework/RiCOxf.h"

namespace {

// Storage of twice the slots (at least FIRST_GROWTH), the items moved to positions 0 ... count-1.
constexpr int FIRST_GROWTH = 16;

bool grow(RiCPackedQueue* me)
{
    const int slots = me->slots < FIRST_GROWTH ? FIRST_GROWTH : 2 * me->slots;
    const size_t bytes = sizeof(uint32_t) * static_cast<size_t>(slots);
    if (me->head == 0 || me->count == 0) {
        // Already in order from position 0 (or nothing to keep): the storage can grow where it is.
        auto* grown = static_cast<uint32_t*>(RiCOxf_realloc(me->numbers, bytes));
        if (grown == nullptr) {
            return false;
        }
        me->numbers = grown;
    } else {
        auto* numbers = static_cast<uint32_t*>(RiCOxf_malloc(bytes));
        if (numbers == nullptr) {
            return false;
        }
        // The queue is full when this runs: with 16 slots and head 14, items 14, 15, 0 ... 13 land
        // at 0 ... 15.
        for (int i = 0, from = me->head; i < me->count; ++i, from = from + 1 == me->slots ? 0 : from + 1) {
            numbers[i] = me->numbers[from];
        }
        RiCOxf_free(me->numbers);
        me->numbers = numbers;
    }
    me->head = 0;
    me->slots = slots;
    return true;
}

} // namespace

void RiCPackedQueue_init(RiCPackedQueue* me, int capacity, uint8_t fixed)
{
    me->slots = 0;
    me->head = 0;
    me->count = 0;
    me->capacity = capacity < 0 ? 0 : capacity;
    me->fixed = fixed;
    me->numbers = me->capacity > 0
                      ? static_cast<uint32_t*>(RiCOxf_malloc(sizeof(uint32_t) * static_cast<size_t>(me->capacity)))
                      : nullptr;
    // If the allocation failed, slots stays 0: a growable queue tries again at its first put, a
    // fixed one refuses every put.
    if (me->numbers != nullptr) {
        me->slots = me->capacity;
    }
    // Grown as it is needed: most queues never see a pointer without a number.
    RiCQueue_init(&me->others, 0);
    RiCQueue_setDoubling(&me->others, 1);
}

void RiCPackedQueue_cleanup(RiCPackedQueue* me)
{
    RiCOxf_free(me->numbers);
    me->numbers = nullptr;
    me->slots = me->head = me->count = 0;
    RiCQueue_cleanup(&me->others);
}

bool RiCPackedQueue_put(RiCPackedQueue* me, void* item)
{
    if (RiCPackedQueue_isFixedAndFull(me) || (me->count == me->slots && (me->fixed != 0 || !grow(me)))) {
        return false;
    }
    const uint32_t number = RiCOxf_smallNumber(item);
    // The side queue is filled first, so a failure leaves no 0 in the ring without its pointer.
    if (number == 0 && !RiCQueue_put(&me->others, item)) {
        return false;
    }
    const int at = me->head + me->count;
    // Wraps past the end: with 16 slots, head 14 and count 5, position 19 becomes 3.
    me->numbers[at < me->slots ? at : at - me->slots] = number;
    ++me->count;
    return true;
}

void* RiCPackedQueue_get(RiCPackedQueue* me)
{
    if (me->count == 0) {
        return nullptr;
    }
    const uint32_t number = me->numbers[me->head];
    me->head = me->head + 1 == me->slots ? 0 : me->head + 1;
    --me->count;
    return number != 0 ? RiCOxf_smallAddress(number) : RiCQueue_get(&me->others);
}

bool RiCPackedQueue_isEmpty(const RiCPackedQueue* me) { return me->count == 0; }

bool RiCPackedQueue_isFixedAndFull(const RiCPackedQueue* me) { return me->fixed != 0 && me->count >= me->capacity; }

int RiCPackedQueue_getCount(const RiCPackedQueue* me) { return me->count; }

void RiCPackedQueue_forEach(const RiCPackedQueue* me, void (*visit)(void* item, void* context), void* context)
{
    // Counts the zeros met so far, which is the next such item's position in the side queue.
    int other = 0;
    for (int i = 0, at = me->head; i < me->count; ++i, at = at + 1 == me->slots ? 0 : at + 1) {
        const uint32_t number = me->numbers[at];
        visit(number != 0 ? RiCOxf_smallAddress(number) : RiCQueue_getAt(&me->others, other++), context);
    }
}
