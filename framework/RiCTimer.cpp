#include "framework/RiCTimer.h"

#include "framework/MemAlloc.h"
#include "framework/RiCEvent.h"
#include "framework/RiCOxf.h"
#include "framework/RiCReactive.h"
#include "framework/RiCTask.h"

namespace {

RiCTimerManager manager;

bool laterDue(const void* a, const void* b)
{
    return RiCTimeout_compareDue(static_cast<const RiCTimeout*>(a), static_cast<const RiCTimeout*>(b)) > 0;
}

void tickCallback(void* argument)
{
    if (RiCTask_isFrameworkEnding() == 0) {
        RiCTimer_tick(static_cast<RiCTimerManager*>(argument));
    }
}

// Arms the next span of a timeout from `from`: at most RiCTimer_MAX_SPAN, the rest kept in `reserved`.
// NOTE: spans never exceed 2^30 ms, so due times stay comparable as signed differences across the wrap.
void armSpan(RiCTimeout* timeout, uint32_t from)
{
    const uint32_t span = timeout->reserved < RiCTimer_MAX_SPAN ? timeout->reserved : RiCTimer_MAX_SPAN;
    timeout->reserved -= span;
    timeout->dueTime = from + span;
}

// Pre-reserves the pool: one creation makes the empty pool fetch all its blocks at once, silently.
void reservePool(uint32_t maxTimeouts)
{
    MemAllocPool* pool = RiCTimeout_getPool();
    MemAlloc_setGrowCount(pool, static_cast<int>(maxTimeouts));
    MemAlloc_setReportEmpty(pool, 0);
    RiCTimeout_destroy(RiCTimeout_create(0, nullptr, 0, 0));
    MemAlloc_setReportEmpty(pool, 1);
    MemAlloc_setGrowCount(pool, 0);
}

// The destination's timeout being consumed right now, when it matches the id. Only the destination's own
// thread can be inside that dispatch; another thread does not read the dispatch's state.
bool isCurrent(const RiCReactive* dest, int16_t timeoutId)
{
    if (dest->task == nullptr || !RiCOSTask_isCurrentThread(&dest->task->thread)) {
        return false;
    }
    const RiCEvent* current = dest->currentEvent;
    if (current == nullptr || current->id != RiC_TIMEOUT_EVENT_ID || current->dest != dest) {
        return false;
    }
    return timeoutId == RiC_ANY_TIMEOUT_ID || RiCTimeout_getId(current) == timeoutId;
}

bool matches(const RiCTimeout* timeout, const RiCReactive* dest, int16_t timeoutId)
{
    return timeout->ric_event.dest == dest &&
           (timeoutId == RiC_ANY_TIMEOUT_ID || timeout->timeoutId == timeoutId);
}

// Marks the first matching fired timeout cancelled (the loop skips it) and forgets it; true when found.
bool cancelFired(RiCTimerManager* me, const RiCReactive* dest, int16_t timeoutId)
{
    for (int i = 0; i < me->fired.count; ++i) {
        auto* timeout = static_cast<RiCTimeout*>(me->fired.storage[i]);
        if (matches(timeout, dest, timeoutId)) {
            timeout->ric_event.id = RiC_CANCELLED_EVENT_ID;
            RiCCollection_removeAt(&me->fired, i);
            return true;
        }
    }
    return false;
}

// Removes and destroys the first matching pending timeout, scanning in array order; true when found.
bool cancelPending(RiCTimerManager* me, const RiCReactive* dest, int16_t timeoutId)
{
    for (int pos = 1; pos <= me->pending.count; ++pos) {
        auto* timeout = static_cast<RiCTimeout*>(me->pending.storage[pos]);
        if (matches(timeout, dest, timeoutId)) {
            RiCHeap_remove(&me->pending, timeout);
            RiCTimeout_destroy(timeout);
            return true;
        }
    }
    return false;
}

void deliver(RiCTimerManager* me, RiCTimeout* timeout)
{
    if (RiCTimeout_isRegular(timeout)) {
        RiCTask* task = RiCReactive_getTask(timeout->ric_event.dest);
        if (task == nullptr) {
            RiCOxf_onError("RiCTimer", RiCTimer_ERROR_NO_DESTINATION);
            RiCTimeout_destroy(timeout);
            return;
        }
        RiCCollection_add(&me->fired, timeout);
        if (!RiCTask_queueEvent(task, &timeout->ric_event, 0)) {
            // Nowhere to go (a full fixed queue): the timeout is lost, its block is not.
            RiCOxf_onError("RiCTimer", RiCTimer_ERROR_QUEUE_REFUSED);
            RiCTimeout_destroy(timeout);
        }
        return;
    }
    auto* delay = reinterpret_cast<RiCTimerDelay*>(timeout->ric_event.dest);
    if (delay->waiting != 0) {
        RiCOSEvent_signal(&delay->event);
    }
    RiCTimeout_destroy(timeout);
}

} // namespace

RiCTimerManager* RiCTimer_getManager() { return &manager; }

bool RiCTimer_init(RiCTimerManager* me, uint32_t tickPeriod, uint32_t maxTimeouts, uint8_t realTime)
{
    if (me == nullptr) {
        return false;
    }
    tickPeriod = tickPeriod == 0 ? RiCTimer_DEFAULT_TICK_PERIOD : tickPeriod;
    maxTimeouts = maxTimeouts == 0 ? RiCTimer_DEFAULT_MAX_TIMEOUTS : maxTimeouts;
    RiCOSCriticalSection_init(&me->lock);
    RiCHeap_init(&me->pending, static_cast<int>(maxTimeouts), laterDue);
    RiCCollection_init(&me->fired, static_cast<int>(maxTimeouts));
    const bool containersOk = me->pending.storage != nullptr && me->fired.storage != nullptr;
    if (containersOk) {
        reservePool(maxTimeouts);
    }
    me->now = 0;
    me->tickPeriod = tickPeriod;
    me->realTime = realTime;
    RiCOSCriticalSection_init(&me->busyLock);
    me->busyCount = 0;
    me->initialised = 1;
    me->externalTimer = nullptr;
    me->tickTimer = RiCOSTickTimer{};
    bool tickOk = false;
    if (RiCOxfTickStartFn start = RiCOxf_getTickStartHook()) {
        me->externalTimer = start(tickPeriod, tickCallback, me);
        tickOk = me->externalTimer != nullptr;
    } else {
        tickOk = RiCOSNT_startTickTimer(&me->tickTimer, tickPeriod, tickCallback, me, realTime);
    }
    return containersOk && tickOk;
}

void RiCTimer_cleanup(RiCTimerManager* me)
{
    if (me == nullptr || me->initialised == 0) {
        return;
    }
    if (me->externalTimer != nullptr) {
        if (RiCOxfTickStopFn stop = RiCOxf_getTickStopHook()) {
            stop(me->externalTimer);
        }
        me->externalTimer = nullptr;
    } else {
        RiCOSNT_stopTickTimer(&me->tickTimer);
    }
    RiCOSCriticalSection_lock(&me->lock);
    while (auto* timeout = static_cast<RiCTimeout*>(RiCHeap_pop(&me->pending))) {
        RiCTimeout_destroy(timeout);
    }
    RiCCollection_clear(&me->fired);
    RiCOSCriticalSection_unlock(&me->lock);
    me->initialised = 0;
    RiCOSCriticalSection_cleanup(&me->lock);
    RiCHeap_cleanup(&me->pending);
    RiCCollection_cleanup(&me->fired);
    RiCOSCriticalSection_cleanup(&me->busyLock);
}

void RiCTimer_schedule(RiCTimerManager* me, RiCTimeout* timeout)
{
    if (me == nullptr || timeout == nullptr) {
        return;
    }
    RiCOSCriticalSection_lock(&me->lock);
    timeout->reserved = timeout->delayTime;
    armSpan(timeout, me->now);
    const bool inserted = RiCHeap_insert(&me->pending, timeout);
    RiCOSCriticalSection_unlock(&me->lock);
    if (!inserted) {
        RiCOxf_onError("RiCTimer", RiCTimer_ERROR_HEAP_INSERT);
        RiCTimeout_destroy(timeout);
    }
}

void RiCTimer_cancel(RiCTimerManager* me, int16_t timeoutId, RiCReactive* dest)
{
    if (me == nullptr || dest == nullptr || me->initialised == 0) {
        return;
    }
    RiCOSCriticalSection_lock(&me->lock);
    const bool current = isCurrent(dest, timeoutId);
    if (timeoutId != RiC_ANY_TIMEOUT_ID) {
        // While the object consumes timeout n, only fired ones are cancelled: a new n stays pending.
        if (current || !cancelPending(me, dest, timeoutId)) {
            cancelFired(me, dest, timeoutId);
        }
    } else {
        if (current) {
            cancelFired(me, dest, RiC_ANY_TIMEOUT_ID);
        }
        while (cancelPending(me, dest, RiC_ANY_TIMEOUT_ID)) {
        }
        while (cancelFired(me, dest, RiC_ANY_TIMEOUT_ID)) {
        }
    }
    RiCOSCriticalSection_unlock(&me->lock);
}

void RiCTimer_fireDue(RiCTimerManager* me)
{
    if (me == nullptr || me->initialised == 0) {
        return;
    }
    RiCOSCriticalSection_lock(&me->lock);
    while (auto* root = static_cast<RiCTimeout*>(RiCHeap_top(&me->pending))) {
        if (me->now < root->dueTime) {
            break;
        }
        RiCHeap_pop(&me->pending);
        if (root->reserved != 0) {
            // A partial span of a long delay fell due: re-arm from its due time, so the total stays exact.
            armSpan(root, root->dueTime);
            RiCHeap_insert(&me->pending, root);
            continue;
        }
        deliver(me, root);
    }
    if (me->now >= RiCTimer_CLOCK_WRAP) {
        for (int pos = 1; pos <= me->pending.count; ++pos) {
            auto* timeout = static_cast<RiCTimeout*>(me->pending.storage[pos]);
            timeout->dueTime &= RiCTimer_CLOCK_MASK;
        }
        me->now &= RiCTimer_CLOCK_MASK;
    }
    RiCOSCriticalSection_unlock(&me->lock);
}

void RiCTimer_tick(RiCTimerManager* me)
{
    if (me == nullptr || me->initialised == 0) {
        return;
    }
    RiCOSCriticalSection_lock(&me->lock);
    if (me->realTime != 0) {
        me->now += me->tickPeriod;
    } else {
        RiCOSCriticalSection_lock(&me->busyLock);
        const bool idle = me->busyCount == 0;
        RiCOSCriticalSection_unlock(&me->busyLock);
        if (auto* root = static_cast<RiCTimeout*>(RiCHeap_top(&me->pending)); idle && root != nullptr) {
            me->now = root->dueTime;
        }
    }
    RiCOSCriticalSection_unlock(&me->lock);
    RiCTimer_fireDue(me);
}

uint32_t RiCTimer_getNow(RiCTimerManager* me)
{
    if (me == nullptr || me->initialised == 0) {
        return 0;
    }
    RiCOSCriticalSection_lock(&me->lock);
    const uint32_t now = me->now;
    RiCOSCriticalSection_unlock(&me->lock);
    return now;
}

void RiCTimer_setNow(RiCTimerManager* me, uint32_t now)
{
    if (me == nullptr || me->initialised == 0) {
        return;
    }
    RiCOSCriticalSection_lock(&me->lock);
    me->now = now & RiCTimer_CLOCK_MASK;
    RiCOSCriticalSection_unlock(&me->lock);
}

void RiCTimer_removeFired(RiCTimerManager* me, RiCTimeout* timeout)
{
    if (me == nullptr || timeout == nullptr || me->initialised == 0) {
        return;
    }
    RiCOSCriticalSection_lock(&me->lock);
    RiCCollection_remove(&me->fired, timeout);
    RiCOSCriticalSection_unlock(&me->lock);
}

void RiCTimer_incBusy(RiCTimerManager* me)
{
    if (me == nullptr || me->initialised == 0) {
        return;
    }
    RiCOSCriticalSection_lock(&me->busyLock);
    ++me->busyCount;
    RiCOSCriticalSection_unlock(&me->busyLock);
}

void RiCTimer_decBusy(RiCTimerManager* me)
{
    if (me == nullptr || me->initialised == 0) {
        return;
    }
    RiCOSCriticalSection_lock(&me->busyLock);
    if (me->busyCount > 0) {
        --me->busyCount;
    }
    RiCOSCriticalSection_unlock(&me->busyLock);
}

void RiCTimer_delay(RiCTimerDelay* delay, uint32_t ms)
{
    if (delay == nullptr) {
        return;
    }
    RiCOSEvent_create(&delay->event);
    delay->waiting = 1;
    RiCTimeout* timeout = RiCTimeout_create(RiC_DELAY_TIMEOUT_ID, reinterpret_cast<RiCReactive*>(delay), ms, 0);
    if (timeout != nullptr) {
        RiCTimer_schedule(&manager, timeout);
        RiCTimer_decBusy(&manager);
        RiCOSEvent_wait(&delay->event, RiCOS_INFINITE);
        RiCTimer_incBusy(&manager);
    }
    delay->waiting = 0;
    RiCOSEvent_close(&delay->event);
}
