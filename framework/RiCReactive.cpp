/*
 * Runs an event-driven object on behalf of a task, calling the object's own code through its ops
 * table. RiCReactive_sendEvent puts an event into the task's queue; RiCReactive_dispatchFromTask
 * later takes the guard and has the event consumed, which dispatches it and then runs the null
 * steps it made possible. One atomic status word carries the life-cycle flags and the count of
 * null configurations. An object must be initialised and started before it consumes events.
 * RiCReactive_requestDestroy cleans up at once but leaves the freeing to a destroy event that
 * arrives through the same queue.
 */
#include "framework/RiCReactive.h"

#include <atomic>
#include <cstdlib>

#include "framework/IRiCReactive.h"
#include "framework/RiCOutput.h"
#include "framework/RiCOxf.h"
#include "framework/RiCProtected.h"
#include "framework/RiCTask.h"
#include "framework/RiCTimer.h"

namespace {

// Shared by all objects: while it is non-zero, a destroy event no longer frees its object in
// RiCReactive_dispatchFromTask.
uint8_t destroyImmediately = 0;

// NOTE: the status word is read by senders on other threads (the being-destroyed test), so every access
// is atomic; the owner's thread is the only one that changes it while the object runs.
uint32_t statusOf(const RiCReactive* me)
{
    // The acquire pairs with the release in setStatusBits: a thread that sees a bit also sees what
    // was written before it was set.
    return std::atomic_ref<const uint32_t>(me->status).load(std::memory_order_acquire);
}

void setStatusBits(RiCReactive* me, uint32_t mask, bool on)
{
    std::atomic_ref<uint32_t> status(me->status);
    if (on) {
        status.fetch_or(mask, std::memory_order_acq_rel);
    } else {
        status.fetch_and(~mask, std::memory_order_acq_rel);
    }
}

// Answers false for null, so the status queries built on it accept a null object.
bool hasStatus(const RiCReactive* me, uint32_t mask) { return me != nullptr && (statusOf(me) & mask) != 0; }

uint32_t nullConfigs(const RiCReactive* me) { return statusOf(me) & RiCReactive_NULL_CONFIGS_MASK; }

void reportNullLoop() { RiCOutput_printError("ERROR: Infinite Loop of null transitions found."); }

// Runs the null steps with busy set; on failure reports it and leaves busy set for good.
bool runNullStepsBusy(RiCReactive* me)
{
    me->busy = 1;
    if (!RiCReactive_runNullSteps(me)) {
        reportNullLoop();
        return false;
    }
    me->busy = 0;
    return true;
}

// NOTE: a heap-allocated object comes from malloc (the classes' create functions and RiCReactive_create
// take it there), so free releases it.
void releaseObject(RiCReactive* me)
{
    if (me->ops != nullptr && me->ops->freeReactive != nullptr) {
        me->ops->freeReactive(me);
    } else {
        std::free(me);
    }
}

} // namespace

bool RiCReactive_init(RiCReactive* me, void* owner, RiCTask* task, const RiCReactiveOps* ops)
{
    if (me == nullptr) {
        return false;
    }
    me->ops = ops;
    me->iface = IRiCReactive_getInterface();
    RiCEvent_init(&me->startEvent, RiC_START_EVENT_ID, me);
    // The start event is a member of the object, so it must not be freed after use.
    me->startEvent.deleteAfterUse = 0;
    me->owner = owner;
    // RiCReactive_setTask compares with the old task, and fresh memory holds no valid one yet.
    me->task = nullptr;
    RiCReactive_setTask(me, task, 0);
    me->currentEvent = nullptr;
    me->guard = nullptr;
    me->status = 0;
    me->maxNullSteps = RiCReactive_MAX_NULL_STEPS;
    me->busy = 0;
    me->ownsThread = 0;
    me->guarded = 0;
    me->deletedFlag = nullptr;
    return true;
}

void RiCReactive_cleanup(RiCReactive* me)
{
    if (me == nullptr) {
        return;
    }
    // Marked before the cancelling, so that from here on RiCReactive_sendEvent refuses everything
    // but a destroy event.
    setStatusBits(me, RiCReactive_BEING_DESTROYED, true);
    if (RiCTask_isFrameworkEnding() == 0) {
        RiCTask_cancelAllOf(me->task, me);
    }
}

RiCReactive* RiCReactive_create(void* owner, RiCTask* task, const RiCReactiveOps* ops)
{
    auto* me = static_cast<RiCReactive*>(std::malloc(sizeof(RiCReactive)));
    if (me != nullptr) {
        RiCReactive_init(me, owner, task, ops);
        // Must follow the init, which clears the whole status word. Without this bit a destroy
        // event would not free the object.
        RiCReactive_setHeapAllocated(me, 1);
    }
    return me;
}

// Frees the object on the calling thread, without a destroy event, so it must be a malloc block
// that no other code still uses.
void RiCReactive_destroy(RiCReactive* me)
{
    if (me != nullptr) {
        RiCReactive_cleanup(me);
        std::free(me);
    }
}

void RiCReactive_setTask(RiCReactive* me, RiCTask* task, uint8_t ownsThread)
{
    if (me == nullptr) {
        return;
    }
    if (task == nullptr) {
        task = RiCTask_getMainTask();
    }
    // Setting the same task again also leaves ownsThread alone; RiCReactive_setOwnsThread changes
    // it by itself.
    if (task != me->task) {
        me->task = task;
        me->ownsThread = ownsThread;
    }
}

RiCTask* RiCReactive_getTask(const RiCReactive* me) { return me == nullptr ? nullptr : me->task; }

void RiCReactive_setOwnsThread(RiCReactive* me, uint8_t flag)
{
    if (me != nullptr) {
        me->ownsThread = flag;
    }
}

bool RiCReactive_startBehavior(RiCReactive* me)
{
    if (me == nullptr || me->ops == nullptr) {
        return false;
    }
    if (hasStatus(me, RiCReactive_STARTED)) {
        return true;
    }
    // RiCReactive_setTerminated raises this local through deletedFlag if the object terminates
    // while entering its initial state; no start event is then sent and the call yields false.
    uint8_t deleted = 0;
    me->deletedFlag = &deleted;
    // Set before the initial state is entered, so a nested start returns at once instead of
    // entering it twice.
    setStatusBits(me, RiCReactive_STARTED, true);
    if (me->ops->enterInitialState != nullptr) {
        me->ops->enterInitialState(me->owner);
    }
    if (deleted == 0 && nullConfigs(me) != 0) {
        // The null steps are left to the first event consumed on the task. The bit is set before
        // the send, because another thread may consume the start event immediately.
        setStatusBits(me, RiCReactive_DEFERRED_NULL_STEPS, true);
        RiCReactive_sendEvent(me, &me->startEvent, 0);
    }
    // The pointer refers to a local of this call and must not outlive it.
    me->deletedFlag = nullptr;
    return deleted == 0;
}

bool RiCReactive_sendEvent(RiCReactive* me, RiCEvent* event, uint8_t flag)
{
    if (me == nullptr || event == nullptr) {
        return false;
    }
    // The destroy event still passes, as RiCReactive_requestDestroy sends it after the cleanup has
    // set this bit.
    if (event->id != RiC_DESTROY_EVENT_ID && hasStatus(me, RiCReactive_BEING_DESTROYED)) {
        return false;
    }
    event->dest = me;
    // What reaches another thread can tell it that this thread consumed a timeout: the block is back first.
    if (me->task != nullptr && !RiCOSTask_isCurrentThread(&me->task->thread)) {
        RiCTimer_takeBackDisposed(RiCTimer_getManager());
    }
    return RiCTask_queueEvent(me->task, event, flag);
}

int RiCReactive_consumeEvent(RiCReactive* me, RiCEvent* event)
{
    if (me == nullptr || event == nullptr) {
        return RiCReactive_NOT_CONSUMED;
    }
    // One look at the status for the tests before the dispatch: nothing on this thread changes it meanwhile.
    const uint32_t status = statusOf(me);
    if ((status & RiCReactive_BEING_DESTROYED) != 0) {
        return RiCReactive_REFUSED_DESTROYED;
    }
    if (me->ops == nullptr || me->ops->dispatchEvent == nullptr || (status & RiCReactive_STARTED) == 0) {
        return RiCReactive_NOT_CONSUMED;
    }
    // Whichever event comes first runs the deferred steps, so it meets the state they lead to and
    // not the one before them.
    if ((status & RiCReactive_DEFERRED_NULL_STEPS) != 0) {
        setStatusBits(me, RiCReactive_DEFERRED_NULL_STEPS, false);
        if (!runNullStepsBusy(me)) {
            return RiCReactive_NOT_CONSUMED;
        }
    }
    // The start event has done its work by now. A busy object is either inside a dispatch, so this
    // call is nested, or was stopped by a null loop.
    if (event->id == RiC_START_EVENT_ID || me->busy != 0) {
        return RiCReactive_NOT_CONSUMED;
    }
    me->busy = 1;
    me->currentEvent = event;
    const int result = me->ops->dispatchEvent(me->owner, event->id);
    if (nullConfigs(me) != 0 && !RiCReactive_runNullSteps(me)) {
        // As in runNullStepsBusy, busy stays 1, so the object turns away every later event as not
        // consumed.
        reportNullLoop();
        me->currentEvent = nullptr;
        return RiCReactive_NOT_CONSUMED;
    }
    me->currentEvent = nullptr;
    me->busy = 0;
    return result;
}

bool RiCReactive_runNullSteps(RiCReactive* me)
{
    if (me == nullptr) {
        return false;
    }
    // The null event lives on this stack frame, hence no deletion after use, and the event it
    // displaces is put back as current before returning.
    RiCEvent nullEvent;
    RiCEvent_init(&nullEvent, RiC_NULL_EVENT_ID, me);
    nullEvent.deleteAfterUse = 0;
    RiCEvent* saved = me->currentEvent;
    me->currentEvent = &nullEvent;
    uint32_t steps = 0;
    bool exceeded = false;
    while (nullConfigs(me) != 0) {
        // Tested before the dispatch: with a limit of 3, three steps run and a fourth round gives
        // up if null configurations remain.
        if (++steps > me->maxNullSteps) {
            exceeded = true;
            break;
        }
        if (me->ops == nullptr || me->ops->dispatchEvent == nullptr || hasStatus(me, RiCReactive_BEING_DESTROYED)) {
            break;
        }
        // A result of 0 means that no null transition was taken; the object then rests here, which
        // is no failure even though the count is not 0.
        if (me->ops->dispatchEvent(me->owner, RiC_NULL_EVENT_ID) == 0) {
            break;
        }
    }
    me->currentEvent = saved;
    if (exceeded) {
        // Clears only the count and keeps the flags, so the same loop is not entered again.
        setStatusBits(me, RiCReactive_NULL_CONFIGS_MASK, false);
        return false;
    }
    return true;
}

int RiCReactive_dispatchFromTask(RiCReactive* me, RiCEvent* event)
{
    if (me == nullptr) {
        return RiCReactive_NOT_CONSUMED;
    }
    // One look at the status for the tests before the dispatch: nothing on this thread changes it meanwhile.
    const uint32_t status = statusOf(me);
    const bool onHeap = (status & RiCReactive_HEAP_ALLOCATED) != 0;
    if ((status & RiCReactive_BEING_DESTROYED) != 0) {
        // Only an object on the heap can be freed; the destroy event of any other one just passes.
        if (event != nullptr && event->id == RiC_DESTROY_EVENT_ID && destroyImmediately == 0 && onHeap) {
            releaseObject(me);
        }
        return RiCReactive_REFUSED_DESTROYED;
    }
    // Off the heap, a terminated object swallows the event without a dispatch; one on the heap
    // goes on and reports its termination at the end.
    if ((status & RiCReactive_TERMINATED) != 0 && !onHeap) {
        return RiCReactive_CONSUMED;
    }
    // The unhandled-event hook runs under the same lock. The guard must not be replaced during the
    // dispatch, since the unlock below reads it anew.
    RiCProtected_lock(me->guard);
    int result = me->ops != nullptr && me->ops->consumeEvent != nullptr ? me->ops->consumeEvent(me, event)
                                                                        : RiCReactive_consumeEvent(me, event);
    if (result == RiCReactive_NOT_CONSUMED && me->ops != nullptr && me->ops->unhandledEvent != nullptr) {
        me->ops->unhandledEvent(me, event);
    }
    RiCProtected_unlock(me->guard);
    // Termination overrides whatever the dispatch returned.
    if (hasStatus(me, RiCReactive_TERMINATED)) {
        result = RiCReactive_NOW_TERMINATED;
    }
    return result;
}

void RiCReactive_requestDestroy(RiCReactive* me)
{
    if (me == nullptr) {
        return;
    }
    RiCEvent* destroyEvent = RiCEvent_create(RiC_DESTROY_EVENT_ID, me);
    // The cleanup comes before the send, because RiCReactive_cleanup has the task cancel this
    // object's events and would otherwise reach the destroy event too.
    if (me->ops != nullptr && me->ops->cleanup != nullptr) {
        me->ops->cleanup(me);
    } else {
        RiCReactive_cleanup(me);
    }
    // An event that was refused has no receiver to dispose of it, so it is released here.
    if (!RiCReactive_sendEvent(me, destroyEvent, 0)) {
        RiCEvent_destroy(destroyEvent);
    }
}

// NOTE: the count lives in the low 16 bits; it neither borrows from nor carries into the flags above it.
void RiCReactive_incNullConfigs(RiCReactive* me)
{
    // At 65535 the count stays put, as one more would carry into bit 16. Test and add are separate
    // steps, so two threads must not change the count at once.
    if (me != nullptr && nullConfigs(me) < RiCReactive_NULL_CONFIGS_MASK) {
        std::atomic_ref<uint32_t>(me->status).fetch_add(1, std::memory_order_acq_rel);
    }
}

void RiCReactive_decNullConfigs(RiCReactive* me)
{
    // A decrement at 0 is ignored; subtracting would borrow from the flags.
    if (me != nullptr && nullConfigs(me) > 0) {
        std::atomic_ref<uint32_t>(me->status).fetch_sub(1, std::memory_order_acq_rel);
    }
}

void RiCReactive_setHeapAllocated(RiCReactive* me, uint8_t flag)
{
    if (me != nullptr) {
        setStatusBits(me, RiCReactive_HEAP_ALLOCATED, flag != 0);
    }
}

bool RiCReactive_isHeapAllocated(const RiCReactive* me) { return hasStatus(me, RiCReactive_HEAP_ALLOCATED); }

void RiCReactive_setTerminated(RiCReactive* me, uint8_t flag)
{
    if (me == nullptr) {
        return;
    }
    setStatusBits(me, RiCReactive_TERMINATED, flag != 0);
    // Tells a RiCReactive_startBehavior still in progress; clearing the bit later does not take
    // this back.
    if (flag != 0 && me->deletedFlag != nullptr) {
        *me->deletedFlag = 1;
    }
}

bool RiCReactive_isTerminated(const RiCReactive* me) { return hasStatus(me, RiCReactive_TERMINATED); }

void RiCReactive_setStarted(RiCReactive* me, uint8_t flag)
{
    if (me != nullptr) {
        setStatusBits(me, RiCReactive_STARTED, flag != 0);
    }
}

bool RiCReactive_isStarted(const RiCReactive* me) { return hasStatus(me, RiCReactive_STARTED); }

void RiCReactive_setDeferredNullSteps(RiCReactive* me, uint8_t flag)
{
    if (me != nullptr) {
        setStatusBits(me, RiCReactive_DEFERRED_NULL_STEPS, flag != 0);
    }
}

bool RiCReactive_isDeferredNullSteps(const RiCReactive* me) { return hasStatus(me, RiCReactive_DEFERRED_NULL_STEPS); }

void RiCReactive_setBeingDestroyed(RiCReactive* me, uint8_t flag)
{
    if (me != nullptr) {
        setStatusBits(me, RiCReactive_BEING_DESTROYED, flag != 0);
    }
}

bool RiCReactive_isBeingDestroyed(const RiCReactive* me) { return hasStatus(me, RiCReactive_BEING_DESTROYED); }

// The guard is only borrowed: RiCReactive_cleanup does not destroy it, so it must outlive its use
// here.
void RiCReactive_setGuard(RiCReactive* me, RiCProtected* guard)
{
    if (me != nullptr) {
        me->guard = guard;
    }
}

void RiCReactive_setGuarded(RiCReactive* me, uint8_t flag)
{
    if (me == nullptr) {
        return;
    }
    me->guarded = flag;
    // Only the current task is told; RiCReactive_setTask does not pass the flag on to a new one,
    // so the task should be set first.
    RiCTask_setGuarded(me->task, flag);
}

void RiCOxf_setDestroyImmediately(uint8_t flag) { destroyImmediately = flag; }

uint8_t RiCOxf_getDestroyImmediately() { return destroyImmediately; }
