#include "framework/RiCTimer.h"

#include <cstring>
#include <mutex>

#include "framework/MemAlloc.h"
#include "framework/RiCEvent.h"
#include "framework/RiCHeapSift.h"
#include "framework/RiCOxf.h"
#include "framework/RiCReactive.h"
#include "framework/RiCTask.h"

namespace {

RiCTimerManager manager;

// The most ticks the own ticker sleeps through when nothing is pending: an idle framework still ticks now and then.
constexpr uint32_t MAX_QUIET_TICKS = 100;

// Timeouts the calling thread has disposed of and the manager has not yet taken back; `generation` is the
// manager's run they belong to (the blocks of an earlier run are gone with its pool).
struct DisposedTimeouts {
    RiCTimeout* head = nullptr; // the first disposed of, chained through RiCTimeout.link
    RiCTimeout* tail = nullptr; // the last
    uint32_t generation = 0;
};

thread_local DisposedTimeouts disposedHere;

// The runs of the manager so far (generation of the current one).
uint32_t runs = 0;

// Buckets of the index when the first timeout is scheduled; the index doubles when it holds one timeout
// a bucket.
constexpr uint32_t FIRST_BUCKETS = 16;

// Due time a later than due time b: RiCTimeout_compareDue > 0 (signed difference, across the wrap).
bool dueLater(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) > 0; }

// RiCTimeout_compareDue(a, b) > 0 for the heap's elements, which are never null.
bool laterDue(const void* a, const void* b)
{
    return dueLater(static_cast<const RiCTimeout*>(a)->dueTime, static_cast<const RiCTimeout*>(b)->dueTime);
}

void pendingMoved(void* item, int position) { static_cast<RiCTimeout*>(item)->position = position; }

// The same order as laterDue and pendingMoved, seen by the compiler: the manager's own heap operations.
struct DueOrder {
    static uint32_t key(const void* item) { return static_cast<const RiCTimeout*>(item)->dueTime; }
    static bool later(uint32_t a, uint32_t b) { return dueLater(a, b); }
    static void placed(void* item, int position) { pendingMoved(item, position); }
};

RiCTimeout* pendingAt(const RiCTimerManager* me, int position)
{
    return static_cast<RiCTimeout*>(me->pending.storage[position]);
}

// The pending timeout due first, or null.
RiCTimeout* firstDue(const RiCTimerManager* me) { return me->pending.count > 0 ? pendingAt(me, 1) : nullptr; }

RiCTimeout* firedAt(const RiCTimerManager* me, int index) { return static_cast<RiCTimeout*>(me->fired.storage[index]); }

void tickCallback(void* argument)
{
    if (RiCTask_isFrameworkEnding() == 0) {
        RiCTimer_tick(static_cast<RiCTimerManager*>(argument));
    }
}

void fireDueLocked(RiCTimerManager* me);

// `ticks` ticks of the clock, each firing what falls due. In real time the clock moves in parts of at most
// RiCTimer_MAX_SPAN, so that due times stay comparable; nothing but the last part can find a timeout due.
void tickLocked(RiCTimerManager* me, uint32_t ticks)
{
    if (me->realTime != 0) {
        // One tick (the common call) is one part whatever the period.
        const uint32_t spanTicks = ticks == 1 ? 1 : RiCTimer_MAX_SPAN / me->tickPeriod;
        const uint32_t part = spanTicks == 0 ? 1 : spanTicks;
        while (ticks > 0) {
            const uint32_t step = ticks < part ? ticks : part;
            me->now += step * me->tickPeriod;
            fireDueLocked(me);
            ticks -= step;
        }
        return;
    }
    for (; ticks > 0; --ticks) {
        RiCOSCriticalSection_lock(&me->busyLock);
        const bool idle = me->busyCount == 0;
        RiCOSCriticalSection_unlock(&me->busyLock);
        if (RiCTimeout* root = firstDue(me); idle && root != nullptr) {
            me->now = root->dueTime;
        }
        fireDueLocked(me);
    }
}

// The ticks before the next one at which a timeout falls due.
uint32_t quietTicksAhead(const RiCTimerManager* me)
{
    const RiCTimeout* root = firstDue(me);
    if (root == nullptr) {
        return MAX_QUIET_TICKS;
    }
    if (root->dueTime <= me->now) {
        return 0;
    }
    const uint32_t dueTick = (root->dueTime - me->now + me->tickPeriod - 1) / me->tickPeriod;
    return dueTick - 1 < MAX_QUIET_TICKS ? dueTick - 1 : MAX_QUIET_TICKS;
}

// The own ticker sleeps through quiet ticks: whoever reads or arms against the clock first brings it up to
// the boundaries passed, as the ticker would have done. Once the framework is ending the clock stands, as
// the ticker does.
void catchUp(RiCTimerManager* me)
{
    if (me->quietTicks != 0 && RiCTask_isFrameworkEnding() == 0) {
        tickLocked(me, RiCOSNT_claimTicks(&me->tickTimer));
    }
}

// The own ticker's call: the boundaries passed, then how many following ones it may sleep through.
void ownTickCallback(void* argument)
{
    if (RiCTask_isFrameworkEnding() != 0) {
        return;
    }
    auto* me = static_cast<RiCTimerManager*>(argument);
    std::lock_guard<RiCOSShortLock> hold(me->lock);
    const uint32_t ticks = RiCOSNT_claimTicks(&me->tickTimer);
    if (me->initialised == 0) {
        return;
    }
    tickLocked(me, ticks);
    if (me->quietTicks != 0) {
        RiCOSNT_setQuietTicks(&me->tickTimer, quietTicksAhead(me));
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
    return timeoutId == RiC_ANY_TIMEOUT_ID || RiCTimeout_idOf(current) == timeoutId;
}

// The index ---------------------------------------------------------------------------------------------

uint32_t bucketOf(const RiCTimerManager* me, const RiCReactive* dest, int16_t timeoutId)
{
    // Multiplicative hashing: the top bits of the product mix every bit of the object and of the id.
    const uint64_t key =
        static_cast<uint64_t>(reinterpret_cast<uintptr_t>(dest)) * 31u + static_cast<uint16_t>(timeoutId);
    const int bits = __builtin_ctz(me->bucketCount);
    return bits == 0 ? 0 : static_cast<uint32_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

void link(RiCTimerManager* me, RiCTimeout* timeout)
{
    RiCTimeout** bucket = &me->buckets[bucketOf(me, timeout->ric_event.dest, timeout->timeoutId)];
    timeout->sameKey = *bucket;
    *bucket = timeout;
}

// Room for one more timeout: the index doubles when full; false only when there is no index at all.
bool growIndex(RiCTimerManager* me)
{
    if (me->indexed < me->bucketCount) {
        return true;
    }
    const uint32_t count = me->bucketCount == 0 ? FIRST_BUCKETS : 2 * me->bucketCount;
    auto** buckets = static_cast<RiCTimeout**>(RiCOxf_malloc(sizeof(RiCTimeout*) * count));
    if (buckets == nullptr) {
        return me->bucketCount != 0; // longer chains, still found
    }
    std::memset(buckets, 0, sizeof(RiCTimeout*) * count);
    RiCTimeout** old = me->buckets;
    const uint32_t oldCount = me->bucketCount;
    me->buckets = buckets;
    me->bucketCount = count;
    for (uint32_t b = 0; b < oldCount; ++b) {
        for (RiCTimeout* timeout = old[b]; timeout != nullptr;) {
            RiCTimeout* next = timeout->sameKey;
            link(me, timeout);
            timeout = next;
        }
    }
    RiCOxf_free(old);
    return true;
}

// Out of the index; `at` is the link that points at it when the caller has found it, else null.
void unindex(RiCTimerManager* me, RiCTimeout* timeout, RiCTimeout** at = nullptr)
{
    if (at == nullptr) {
        at = &me->buckets[bucketOf(me, timeout->ric_event.dest, timeout->timeoutId)];
        while (*at != nullptr && *at != timeout) {
            at = &(*at)->sameKey;
        }
    }
    if (*at != nullptr) {
        *at = timeout->sameKey;
        --me->indexed;
    }
    timeout->sameKey = nullptr;
}

// A dispatched timeout its event loop has disposed of: for every cancel it is gone.
bool isDisposed(const RiCTimeout* timeout)
{
    return std::atomic_ref<uint8_t>(const_cast<uint8_t&>(timeout->disposed)).load(std::memory_order_acquire) != 0;
}

// Of the timeouts (dest, timeoutId) at `place`, the one first in its container's array order: the link of
// the index that points at it (so that it leaves the index without a second search), or null.
RiCTimeout** firstAt(const RiCTimerManager* me, const RiCReactive* dest, int16_t timeoutId, uint8_t place)
{
    if (me->bucketCount == 0) {
        return nullptr;
    }
    RiCTimeout** found = nullptr;
    for (RiCTimeout** at = &me->buckets[bucketOf(me, dest, timeoutId)]; *at != nullptr; at = &(*at)->sameKey) {
        const RiCTimeout* t = *at;
        if (t->place == place && t->ric_event.dest == dest && t->timeoutId == timeoutId && !isDisposed(t) &&
            (found == nullptr || t->position < (*found)->position)) {
            found = at;
        }
    }
    return found;
}

// Leaving the manager's containers (under the lock) -------------------------------------------------------

// Out of the fired collection: its last element fills the gap. `at` as for unindex.
void forgetFired(RiCTimerManager* me, RiCTimeout* timeout, RiCTimeout** at = nullptr)
{
    const int index = timeout->position;
    RiCCollection_removeAt(&me->fired, index);
    if (index < me->fired.count) {
        firedAt(me, index)->position = index;
    }
    unindex(me, timeout, at);
    timeout->place = RiCTimeout_ELSEWHERE;
}

// Out of whichever container holds it. `at` as for unindex.
void forget(RiCTimerManager* me, RiCTimeout* timeout, RiCTimeout** at = nullptr)
{
    if (timeout->place == RiCTimeout_FIRED) {
        forgetFired(me, timeout, at);
    } else if (timeout->place == RiCTimeout_PENDING) {
        ric_detail::heapRemoveAt(&me->pending, timeout->position, DueOrder{});
        unindex(me, timeout, at);
        timeout->place = RiCTimeout_ELSEWHERE;
    }
}

RiCTimeout* takeTimeout(int16_t timeoutId, RiCReactive* dest, uint32_t delay, uint32_t arg)
{
    auto* timeout = static_cast<RiCTimeout*>(MemAlloc_alloc(RiCTimeout_getPool(), sizeof(RiCTimeout)));
    RiCTimeout_init(timeout, timeoutId, dest, delay, arg);
    return timeout;
}

// The destroy of a timeout: forgotten and back in the pool. Its fields are not cleared: nothing holds a
// timeout once the manager has forgotten it, and taking the block writes every field anew. `at` as for
// unindex.
void releaseTimeout(RiCTimerManager* me, RiCTimeout* timeout, RiCTimeout** at = nullptr)
{
    forget(me, timeout, at);
    MemAlloc_free(RiCTimeout_getPool(), timeout, sizeof(RiCTimeout));
}

// Gives back the timeouts this thread has disposed of (under the lock).
void takeBack(RiCTimerManager* me)
{
    RiCTimeout* timeout = disposedHere.head;
    if (timeout == nullptr) {
        return;
    }
    disposedHere.head = nullptr;
    disposedHere.tail = nullptr;
    if (disposedHere.generation != me->generation.load(std::memory_order_relaxed)) {
        return;
    }
    while (timeout != nullptr) {
        RiCTimeout* next = timeout->link;
        releaseTimeout(me, timeout);
        timeout = next;
    }
}

// The manager's lock for an operation of the calling thread, with what the thread disposed of given back.
std::unique_lock<RiCOSShortLock> holdFor(RiCTimerManager* me)
{
    std::unique_lock<RiCOSShortLock> held(me->lock);
    takeBack(me);
    return held;
}

// A fired timeout cancelled before its dispatch: the loop skips it and disposes of it.
// NOTE: only the task's own thread takes events out of its queue. Another thread changes the id under the
// queue's lock and only while the timeout still waits there: once taken out, its dispatch goes ahead.
// `ownThread`: the caller knows that the calling thread is the task's. `at` as for unindex.
void markCancelled(RiCTimerManager* me, RiCTimeout* timeout, bool ownThread = false, RiCTimeout** at = nullptr)
{
    RiCTask* task = ownThread ? nullptr : RiCReactive_getTask(timeout->ric_event.dest);
    if (ownThread || task == nullptr || RiCOSTask_isCurrentThread(&task->thread)) {
        timeout->ric_event.id = RiC_CANCELLED_EVENT_ID;
    } else {
        RiCOSNT_queueCancel(&task->queue, &timeout->ric_event);
    }
    forgetFired(me, timeout, at);
}

// Into pending and the index; false when there is no room (nothing changed then).
bool insertPending(RiCTimerManager* me, RiCTimeout* timeout)
{
    // The fired collection has room for every timeout the manager knows, so the tick never allocates.
    const int known = static_cast<int>(me->indexed) + 1;
    if (!growIndex(me) || (me->fired.capacity < known && !RiCCollection_reserve(&me->fired, 2 * known))) {
        return false;
    }
    catchUp(me);
    timeout->reserved = timeout->delayTime;
    armSpan(timeout, me->now);
    if (!ric_detail::heapInsert(&me->pending, timeout, DueOrder{})) {
        return false;
    }
    timeout->place = RiCTimeout_PENDING;
    link(me, timeout);
    ++me->indexed;
    if (me->quietTicks != 0 && timeout->position == 1) {
        RiCOSNT_setQuietTicks(&me->tickTimer, quietTicksAhead(me));
    }
    return true;
}

// Schedules a taken timeout, or gives it back when there is no room; false then.
bool scheduleTaken(RiCTimerManager* me, RiCTimeout* timeout)
{
    if (insertPending(me, timeout)) {
        return true;
    }
    releaseTimeout(me, timeout);
    return false;
}

// Cancels every pending timeout of `dest`, each time the first one in the heap's array order.
void cancelAllPending(RiCTimerManager* me, const RiCReactive* dest)
{
    int pos = 1;
    while (pos <= me->pending.count) {
        RiCTimeout* timeout = pendingAt(me, pos);
        if (timeout->ric_event.dest != dest) {
            ++pos;
            continue;
        }
        RiCTimeout* last = pendingAt(me, me->pending.count);
        releaseTimeout(me, timeout);
        // Only the element that filled the gap can have risen before `pos`; every other one there is not dest's.
        if (last != timeout && last->ric_event.dest == dest && last->position < pos) {
            pos = last->position;
        }
    }
}

// Cancels the fired timeouts of `dest` in the collection's order: all of them, or only the first.
void cancelFiredOf(RiCTimerManager* me, const RiCReactive* dest, bool all)
{
    for (int i = 0; i < me->fired.count;) {
        RiCTimeout* timeout = firedAt(me, i);
        if (timeout->ric_event.dest != dest || isDisposed(timeout)) {
            ++i;
            continue;
        }
        markCancelled(me, timeout); // the last element fills the gap: `i` is looked at again
        if (!all) {
            return;
        }
    }
}

// A popped timeout that is not delivered goes back to the pool.
void dropPopped(RiCTimerManager* me, RiCTimeout* timeout)
{
    unindex(me, timeout);
    timeout->place = RiCTimeout_ELSEWHERE;
    releaseTimeout(me, timeout);
}

void deliver(RiCTimerManager* me, RiCTimeout* timeout)
{
    if (!RiCTimeout_isRegular(timeout)) {
        auto* delay = reinterpret_cast<RiCTimerDelay*>(timeout->ric_event.dest);
        if (delay->waiting != 0) {
            RiCOSEvent_signal(&delay->event);
        }
        dropPopped(me, timeout);
        return;
    }
    RiCTask* task = RiCReactive_getTask(timeout->ric_event.dest);
    if (task == nullptr) {
        RiCOxf_onError("RiCTimer", RiCTimer_ERROR_NO_DESTINATION);
        dropPopped(me, timeout);
        return;
    }
    // NOTE: insertPending made room for it, so the add cannot fail.
    timeout->position = RiCCollection_add(&me->fired, timeout);
    timeout->place = RiCTimeout_FIRED;
    if (!RiCTask_queueEvent(task, &timeout->ric_event, 0)) {
        // Nowhere to go (a full fixed queue): the timeout is lost, its block is not.
        RiCOxf_onError("RiCTimer", RiCTimer_ERROR_QUEUE_REFUSED);
        releaseTimeout(me, timeout);
    }
}

void fireDueLocked(RiCTimerManager* me)
{
    while (RiCTimeout* root = firstDue(me)) {
        if (me->now < root->dueTime) {
            break;
        }
        ric_detail::heapRemoveAt(&me->pending, 1, DueOrder{});
        if (root->reserved != 0) {
            // A partial span of a long delay fell due: re-arm from its due time, so the total stays exact.
            // The pop left the room for it.
            armSpan(root, root->dueTime);
            ric_detail::heapInsert(&me->pending, root, DueOrder{});
            continue;
        }
        deliver(me, root);
    }
    if (me->now >= RiCTimer_CLOCK_WRAP) {
        for (int pos = 1; pos <= me->pending.count; ++pos) {
            pendingAt(me, pos)->dueTime &= RiCTimer_CLOCK_MASK;
        }
        me->now &= RiCTimer_CLOCK_MASK;
    }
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
    // Nothing is taken for timeouts before they are scheduled: the containers and the index grow as they
    // are armed, and the pool fetches its blocks when the first timeout is created.
    RiCHeap_init(&me->pending, 0, laterDue);
    RiCHeap_setMoved(&me->pending, pendingMoved);
    RiCCollection_init(&me->fired, 0);
    me->buckets = nullptr;
    me->bucketCount = 0;
    me->indexed = 0;
    const bool containersOk = me->pending.storage != nullptr;
    if (containersOk) {
        MemAlloc_reserve(RiCTimeout_getPool(), static_cast<int>(maxTimeouts));
    }
    me->now = 0;
    me->tickPeriod = tickPeriod;
    me->realTime = realTime;
    RiCOSCriticalSection_init(&me->busyLock);
    me->busyCount = 0;
    me->initialised = 1;
    // Never 0 while initialised, even after the counter wraps.
    me->generation.store(++runs == 0 ? ++runs : runs, std::memory_order_relaxed);
    me->externalTimer = nullptr;
    me->tickTimer = RiCOSTickTimer{};
    me->quietTicks = 0;
    bool tickOk = false;
    if (RiCOxfTickStartFn start = RiCOxf_getTickStartHook()) {
        me->externalTimer = start(tickPeriod, tickCallback, me);
        tickOk = me->externalTimer != nullptr;
    } else {
        tickOk = RiCOSNT_startTickTimer(&me->tickTimer, tickPeriod, ownTickCallback, me, realTime);
        std::lock_guard<RiCOSShortLock> hold(me->lock);
        me->quietTicks = tickOk && realTime != 0 ? 1 : 0;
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
        RiCTimer_stopTick(me);
    }
    {
        const auto held = holdFor(me);
        // What other threads have disposed of goes with the pool.
        me->generation.store(0, std::memory_order_relaxed);
        while (auto* timeout = static_cast<RiCTimeout*>(RiCHeap_top(&me->pending))) {
            releaseTimeout(me, timeout);
        }
        while (me->fired.count > 0) {
            forgetFired(me, firedAt(me, 0));
        }
        me->initialised = 0;
        RiCOxf_free(me->buckets);
        me->buckets = nullptr;
        me->bucketCount = 0;
        me->indexed = 0;
    }
    RiCHeap_cleanup(&me->pending);
    RiCCollection_cleanup(&me->fired);
    RiCOSCriticalSection_cleanup(&me->busyLock);
}

void RiCTimer_stopTick(RiCTimerManager* me)
{
    if (me == nullptr) {
        return;
    }
    {
        // From here on nobody hands the ticker a claim or a quiet window.
        std::lock_guard<RiCOSShortLock> hold(me->lock);
        me->quietTicks = 0;
    }
    RiCOSNT_stopTickTimer(&me->tickTimer);
}

bool RiCTimer_hostTick(RiCTimerManager* me, RiCOSMessageQueue* queue)
{
    if (me == nullptr || me->initialised == 0 || me->externalTimer != nullptr || me->realTime == 0) {
        return false;
    }
    return RiCOSNT_hostTickTimer(&me->tickTimer, queue);
}

void RiCTimer_schedule(RiCTimerManager* me, RiCTimeout* timeout)
{
    if (me == nullptr || timeout == nullptr) {
        return;
    }
    auto held = holdFor(me);
    if (!scheduleTaken(me, timeout)) {
        held.unlock();
        RiCOxf_onError("RiCTimer", RiCTimer_ERROR_HEAP_INSERT);
    }
}

void RiCTimer_scheduleNew(RiCTimerManager* me, uint32_t delayMs, int16_t timeoutId, RiCReactive* dest, uint32_t arg)
{
    if (me == nullptr) {
        return;
    }
    auto held = holdFor(me);
    RiCTimeout* timeout = takeTimeout(timeoutId, dest, delayMs, arg);
    if (timeout != nullptr && !scheduleTaken(me, timeout)) {
        held.unlock();
        RiCOxf_onError("RiCTimer", RiCTimer_ERROR_HEAP_INSERT);
    }
}

RiCTimeout* RiCTimer_newTimeout(RiCTimerManager* me, int16_t timeoutId, RiCReactive* dest, uint32_t delay, uint32_t arg)
{
    if (me == nullptr) {
        return nullptr;
    }
    const auto held = holdFor(me);
    return takeTimeout(timeoutId, dest, delay, arg);
}

void RiCTimer_deleteTimeout(RiCTimerManager* me, RiCTimeout* timeout)
{
    if (me == nullptr || timeout == nullptr) {
        return;
    }
    const auto held = holdFor(me);
    releaseTimeout(me, timeout);
}

void RiCTimer_disposeTimeout(RiCTimerManager* me, RiCTimeout* timeout)
{
    if (me == nullptr || timeout == nullptr) {
        return;
    }
    const uint32_t generation = me->generation.load(std::memory_order_relaxed);
    if (generation == 0) {
        RiCTimer_deleteTimeout(me, timeout);
        return;
    }
    if (disposedHere.generation != generation) {
        disposedHere.head = nullptr; // of an earlier run: the blocks are gone
        disposedHere.tail = nullptr;
        disposedHere.generation = generation;
    }
    std::atomic_ref<uint8_t>(timeout->disposed).store(1, std::memory_order_release);
    // Taken back in the order of disposal: each leaves the fired collection as it would have at its disposal.
    timeout->link = nullptr;
    if (disposedHere.tail == nullptr) {
        disposedHere.head = timeout;
    } else {
        disposedHere.tail->link = timeout;
    }
    disposedHere.tail = timeout;
}

void RiCTimer_takeBackDisposed(RiCTimerManager* me)
{
    if (me != nullptr && disposedHere.head != nullptr) {
        const auto held = holdFor(me);
    }
}

void RiCTimer_cancel(RiCTimerManager* me, int16_t timeoutId, RiCReactive* dest)
{
    if (me == nullptr || dest == nullptr) {
        return;
    }
    const auto held = holdFor(me);
    if (me->initialised == 0) {
        return;
    }
    const bool current = isCurrent(dest, timeoutId);
    if (timeoutId != RiC_ANY_TIMEOUT_ID) {
        // While the object consumes timeout n, only fired ones are cancelled: a new n stays pending.
        // While it consumes one, the calling thread is the object's own.
        if (RiCTimeout** pending = current ? nullptr : firstAt(me, dest, timeoutId, RiCTimeout_PENDING)) {
            releaseTimeout(me, *pending, pending);
        } else if (RiCTimeout** fired = firstAt(me, dest, timeoutId, RiCTimeout_FIRED)) {
            markCancelled(me, *fired, current, fired);
        }
        return;
    }
    if (current) {
        cancelFiredOf(me, dest, false);
    }
    cancelAllPending(me, dest);
    cancelFiredOf(me, dest, true);
}

void RiCTimer_fireDue(RiCTimerManager* me)
{
    if (me == nullptr) {
        return;
    }
    const auto held = holdFor(me);
    if (me->initialised != 0) {
        fireDueLocked(me);
    }
}

void RiCTimer_tick(RiCTimerManager* me)
{
    if (me == nullptr) {
        return;
    }
    // One hold of the lock for the clock and the firing: nothing can be scheduled in between.
    const auto held = holdFor(me);
    if (me->initialised != 0) {
        tickLocked(me, 1);
    }
}

uint32_t RiCTimer_getNow(RiCTimerManager* me)
{
    if (me == nullptr) {
        return 0;
    }
    const auto held = holdFor(me);
    if (me->initialised == 0) {
        return 0;
    }
    catchUp(me);
    return me->now;
}

void RiCTimer_setNow(RiCTimerManager* me, uint32_t now)
{
    if (me == nullptr) {
        return;
    }
    const auto held = holdFor(me);
    if (me->initialised != 0) {
        catchUp(me);
        me->now = now & RiCTimer_CLOCK_MASK;
    }
}

void RiCTimer_forget(RiCTimerManager* me, RiCTimeout* timeout)
{
    if (me == nullptr || timeout == nullptr) {
        return;
    }
    const auto held = holdFor(me);
    forget(me, timeout);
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
    // The signal is given under the manager's lock: once the lock is free, the event is no longer in use.
    std::lock_guard<RiCOSShortLock> hold(manager.lock);
    delay->waiting = 0;
    RiCOSEvent_close(&delay->event);
}
