/*
 * Manages the life of events and of timeouts, which are events with timer fields behind the common
 * header. A new event is marked for deletion after use, and RiCEvent_dispose then either calls its
 * deleteFn or destroys it as a plain event. Timeouts install a deleteFn that leads to the timer
 * manager, and their creation and destruction go through the manager too, since it tracks where
 * each one is. Their memory pool is a single object shared by the whole program and set up on
 * first use.
 */
#include "framework/RiCEvent.h"

#include <atomic>

#include "framework/MemAlloc.h"
#include "framework/RiCObjectAlloc.h"
#include "framework/RiCOutput.h"
#include "framework/RiCOxf.h"
#include "framework/RiCTimer.h"

namespace {

MemAllocPool timeoutPool;
bool timeoutPoolCreated = false;

// The pool threads its free list through the timeout's own link field, so a free block needs no
// extra memory, but a timeout still in use must not be on that list.
void* timeoutGetNext(void* block) { return static_cast<RiCTimeout*>(block)->link; }

void timeoutSetNext(void* block, void* next) { static_cast<RiCTimeout*>(block)->link = static_cast<RiCTimeout*>(next); }

void timeoutPoolEmpty() { RiCOutput_printError("RiCTimeout - Memory pool is empty."); }

} // namespace

// Events -------------------------------------------------------------------------------------------------

void RiCEvent_init(RiCEvent* me, int16_t id, RiCReactive* dest)
{
    if (me == nullptr) {
        return;
    }
    me->id = id;
    me->dest = dest;
    // With no deleteFn, RiCEvent_dispose falls back to RiCEvent_destroy; an event allocated in
    // another way has to set its own after this call.
    me->deleteFn = nullptr;
    me->deleteAfterUse = 1;
    me->frameworkFlag = 0;
    me->reserved = 0;
}

void RiCEvent_cleanup(RiCEvent* me)
{
    if (me == nullptr) {
        return;
    }
    me->id = RiC_NULL_EVENT_ID;
    me->dest = nullptr;
}

RiCEvent* RiCEvent_create(int16_t id, RiCReactive* dest)
{
    return ric_detail::createObject<RiCEvent>(RiCEvent_init, id, dest);
}

void RiCEvent_destroy(RiCEvent* me) { ric_detail::destroyObject(me, RiCEvent_cleanup); }

void RiCEvent_dispose(RiCEvent* me)
{
    if (me == nullptr || me->deleteAfterUse == 0) {
        return;
    }
    if (me->deleteFn != nullptr) {
        me->deleteFn(me);
    } else {
        RiCEvent_destroy(me);
    }
}

RiCReactive* RiCEvent_getDestination(const RiCEvent* me) { return me == nullptr ? nullptr : me->dest; }

void RiCEvent_setDestination(RiCEvent* me, RiCReactive* dest)
{
    if (me != nullptr) {
        me->dest = dest;
    }
}

int16_t RiCEvent_getId(const RiCEvent* me) { return me == nullptr ? RiC_CANCELLED_EVENT_ID : me->id; }

void RiCEvent_setId(RiCEvent* me, int16_t id)
{
    if (me != nullptr) {
        me->id = id;
    }
}

uint8_t RiCEvent_getDeleteAfterUse(const RiCEvent* me) { return me == nullptr ? 0 : me->deleteAfterUse; }

void RiCEvent_setDeleteAfterUse(RiCEvent* me, uint8_t flag)
{
    if (me != nullptr) {
        me->deleteAfterUse = flag;
    }
}

uint8_t RiCEvent_getFrameworkFlag(const RiCEvent* me) { return me == nullptr ? 0 : me->frameworkFlag; }

void RiCEvent_setFrameworkFlag(RiCEvent* me, uint8_t flag)
{
    if (me != nullptr) {
        me->frameworkFlag = flag;
    }
}

// Timeouts -----------------------------------------------------------------------------------------------

MemAllocPool* RiCTimeout_getPool()
{
    if (!timeoutPoolCreated) {
        // The pool starts with no blocks and a grow count of 0, so it yields nothing until
        // MemAlloc_reserve or MemAlloc_setGrowCount permits a fetch.
        timeoutPoolCreated = true;
        // No lock of its own: every call comes under the timer manager's lock.
        MemAlloc_initPool(&timeoutPool, nullptr, sizeof(RiCTimeout), 0, 0, 0, timeoutGetNext, timeoutSetNext,
                          timeoutPoolEmpty);
    }
    return &timeoutPool;
}

void RiCTimeout_cleanupPool()
{
    if (timeoutPoolCreated) {
        // Cleanup frees the buffers the pool fetched itself, so timeouts in them must no longer be
        // used. Resetting the flag makes the next RiCTimeout_getPool initialise the pool again.
        timeoutPoolCreated = false;
        MemAlloc_cleanupPool(&timeoutPool);
    }
}

void RiCTimeout_init(RiCTimeout* me, int16_t timeoutId, RiCReactive* dest, uint32_t delay, uint32_t arg)
{
    if (me == nullptr) {
        return;
    }
    RiCEvent_init(&me->ric_event, RiC_TIMEOUT_EVENT_ID, dest);
    // Must follow RiCEvent_init, which resets deleteFn to null; without it a disposed timeout
    // would be destroyed as a plain event instead of going to the timer manager.
    me->ric_event.deleteFn = RiCTimeout_destroyEvent;
    me->timeoutId = timeoutId;
    me->delayTime = delay;
    me->arg = arg;
    // The due time stays 0 until RiCTimeout_setDue or RiCTimeout_setDueTime fills it in.
    me->dueTime = 0;
    me->link = nullptr;
    me->reserved = 0;
    me->place = RiCTimeout_ELSEWHERE;
    std::atomic_ref<uint8_t>(me->disposed).store(0, std::memory_order_relaxed);
    me->position = 0;
    me->sameKey = nullptr;
}

RiCTimeout* RiCTimeout_create(int16_t timeoutId, RiCReactive* dest, uint32_t delay, uint32_t arg)
{
    return RiCTimer_newTimeout(RiCTimer_getManager(), timeoutId, dest, delay, arg);
}

void RiCTimeout_cleanup(RiCTimeout* me)
{
    if (me == nullptr) {
        return;
    }
    // The manager has to drop the timeout first: its index is keyed by destination and timeout id,
    // and the clearing below wipes both.
    RiCTimer_forget(RiCTimer_getManager(), me);
    RiCTimeout_clear(me);
}

// Expects a non-null timeout, unlike its neighbours. The manager's own fields, such as place,
// position and sameKey, are left untouched.
void RiCTimeout_clear(RiCTimeout* me)
{
    RiCEvent_cleanup(&me->ric_event);
    me->timeoutId = 0;
    me->link = nullptr;
    me->delayTime = 0;
    me->dueTime = 0;
}

void RiCTimeout_destroy(RiCTimeout* me)
{
    if (me != nullptr) {
        RiCTimer_deleteTimeout(RiCTimer_getManager(), me);
    }
}

void RiCTimeout_destroyEvent(RiCEvent* event)
{
    if (event != nullptr) {
        // The cast holds because ric_event is the first member of RiCTimeout, so both share one
        // address; only timeouts may carry this deleteFn.
        RiCTimer_disposeTimeout(RiCTimer_getManager(), reinterpret_cast<RiCTimeout*>(event));
    }
}

int16_t RiCTimeout_getId(const RiCEvent* event) { return RiCTimeout_idOf(event); }

void RiCTimeout_setTimeoutId(RiCTimeout* me, int16_t timeoutId)
{
    if (me != nullptr) {
        me->timeoutId = timeoutId;
    }
}

uint32_t RiCTimeout_getDelayTime(const RiCTimeout* me) { return me == nullptr ? 0 : me->delayTime; }

void RiCTimeout_setDelayTime(RiCTimeout* me, uint32_t delay)
{
    if (me != nullptr) {
        me->delayTime = delay;
    }
}

uint32_t RiCTimeout_getDueTime(const RiCTimeout* me) { return me == nullptr ? 0 : me->dueTime; }

void RiCTimeout_setDueTime(RiCTimeout* me, uint32_t due)
{
    if (me != nullptr) {
        me->dueTime = due;
    }
}

void RiCTimeout_setDue(RiCTimeout* me, uint32_t now)
{
    if (me != nullptr) {
        // With now at 1000 and a delay of 250 the timeout is due at 1250; delayTime itself is
        // kept.
        me->dueTime = now + me->delayTime;
    }
}

// Null counts as regular; only the framework's internal delay does not.
bool RiCTimeout_isRegular(const RiCTimeout* me) { return me == nullptr || me->timeoutId != RiC_DELAY_TIMEOUT_ID; }

int32_t RiCTimeout_compareDue(const RiCTimeout* a, const RiCTimeout* b)
{
    // Null orders before any timeout, and two nulls are equal.
    if (a == nullptr) {
        return b == nullptr ? 0 : -1;
    }
    if (b == nullptr) {
        return 1;
    }
    // The unsigned difference read as signed gives the order: due times 100 and 150 yield -50, so
    // the first is due earlier.
    return static_cast<int32_t>(a->dueTime - b->dueTime);
}

bool RiCTimeout_match(const RiCTimeout* a, const RiCTimeout* b)
{
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    // The wildcard works from either side but never across destinations: ids 7 and
    // RiC_ANY_TIMEOUT_ID match only for the same object.
    return a->ric_event.dest == b->ric_event.dest &&
           (a->timeoutId == b->timeoutId || a->timeoutId == RiC_ANY_TIMEOUT_ID || b->timeoutId == RiC_ANY_TIMEOUT_ID);
}
