/*
 * Runs tasks: events put into a task's queue are taken out one at a time on its thread, handed to
 * their destination and disposed of, and an object that its dispatch terminated is then marked,
 * destroyed or allowed to end the loop. RiCTask_threadEntry wraps that loop for created threads
 * and tidies up when it ends by itself. Initialised tasks are listed in a registry with its own
 * lock, which serves the lookup by thread id and the cleanup at framework end. A guarded task also
 * holds its own lock around each dispatch, so other threads can keep its objects still by taking
 * that lock. RiCTask_cleanupAll comes before RiCTask_cleanupMain, which takes down the main task
 * and then the registry.
 */
#include "framework/RiCTask.h"

#include <atomic>

#include "framework/RiCEvent.h"
#include "framework/RiCHdlCls.h"
#include "framework/RiCList.h"
#include "framework/RiCMap.h"
#include "framework/RiCObjectAlloc.h"
#include "framework/RiCOxf.h"
#include "framework/RiCReactive.h"
#include "framework/RiCTimer.h"

namespace {

// Every initialised task, and the simulated-time cores by affinity mask (none in real time).
struct Registry {
    RiCList tasks;
    RiCOSCriticalSection lock;
    RiCMap cores;
    // Set by the first getRegistry and reset by RiCTask_cleanupMain, after which the next use
    // builds an empty registry again.
    bool created;
};

Registry registry;
RiCTask mainTask;
// 1 from RiCTask_cleanupAll until the end of RiCTask_cleanupMain; meanwhile the timer's tick
// callbacks return without firing anything.
uint8_t frameworkEnding = 0;

Registry* getRegistry()
{
    if (!registry.created) {
        registry.created = true;
        RiCList_init(&registry.tasks);
        RiCOSCriticalSection_init(&registry.lock);
        RiCMap_init(&registry.cores, nullptr);
    }
    return &registry;
}

void registerTask(RiCTask* me)
{
    Registry* r = getRegistry();
    RiCOSCriticalSection_lock(&r->lock);
    RiCList_addLast(&r->tasks, me);
    RiCOSCriticalSection_unlock(&r->lock);
}

void unregisterTask(RiCTask* me)
{
    Registry* r = getRegistry();
    RiCOSCriticalSection_lock(&r->lock);
    RiCList_remove(&r->tasks, me);
    RiCOSCriticalSection_unlock(&r->lock);
}

// Whether the calling thread holds the task's lock: the owner is written only by the holder.
bool holdsLock(const RiCTask* me)
{
    // A relaxed read is enough: RiCTask_lock stores only the calling thread's id, so the value
    // equals the caller's id only if the caller stored it itself.
    return std::atomic_ref<const RiCOSThreadId>(me->lockOwner).load(std::memory_order_relaxed) ==
           RiCOSNT_getCurrentThreadId();
}

uint8_t stopRequested(const RiCTask* me) { return std::atomic_ref<const uint8_t>(me->stopRequested).load(); }

void threadEntryTrampoline(void* task) { RiCTask_threadEntry(static_cast<RiCTask*>(task)); }

// Disposes of the events still queued (a task that is cleaned up drops them).
void disposeQueued(RiCTask* me)
{
    while (RiCEvent* event = RiCOSNT_queueGet(&me->queue)) {
        RiCEvent_dispose(event);
    }
}

// What the loop does with an object whose dispatch terminated it; true when the loop is to end.
bool handleTerminated(RiCTask* me, RiCReactive* dest)
{
    // The object is left as it is here: the loop returns it, and RiCTask_threadEntry destroys or
    // marks it once the loop is over.
    if (dest->ownsThread != 0 && RiCOSTask_isCurrentThread(&me->thread)) {
        return true;
    }
    // An object outside the heap is only marked, since its memory is not the framework's to free.
    if (!RiCReactive_isHeapAllocated(dest)) {
        RiCReactive_setTerminated(dest, 1);
    } else if (RiCOxf_getDestroyImmediately() == 0) {
        RiCReactive_requestDestroy(dest);
    } else if (dest->ops != nullptr && dest->ops->destroy != nullptr) {
        // The table's destroy expects the owner, not the reactive header; without one, the header
        // itself is destroyed.
        dest->ops->destroy(dest->owner);
    } else {
        RiCReactive_destroy(dest);
    }
    return false;
}

} // namespace

bool RiCTask_init(RiCTask* me, uint8_t adoptCurrentThread, const char* name, uint32_t stackSize, int queueSize,
                  uint8_t growable, RiCTaskRunHook* runHook)
{
    return RiCTask_initWithPriority(me, adoptCurrentThread, name, 0, stackSize, queueSize, growable, runHook);
}

bool RiCTask_initDefaults(RiCTask* me, uint8_t adoptCurrentThread)
{
    return RiCTask_init(me, adoptCurrentThread, nullptr, 0, RiCTask_DEFAULT_QUEUE_SIZE, 1, nullptr);
}

// The result is false when the queue or the thread could not be set up, but the task is
// initialised and registered even then, so RiCTask_cleanup applies to it as well.
bool RiCTask_initWithPriority(RiCTask* me, uint8_t adoptCurrentThread, const char* name, int priority,
                              uint32_t stackSize, int queueSize, uint8_t growable, RiCTaskRunHook* runHook)
{
    if (me == nullptr) {
        return false;
    }
    RiCOSCriticalSection_init(&me->lock);
    me->core = nullptr;
    me->guarded = 0;
    me->stopRequested = 0;
    me->priority = priority;
    me->runHook = runHook;
    me->lockOwner = 0;
    me->lockDepth = 0;
    me->wakeOnUnlock = 0;
    me->thread = RiCOSTask{};
    // The queue comes first: a created thread may run as soon as it is resumed.
    const bool queueOk = RiCOSNT_queueInit(&me->queue, growable, queueSize);
    // A created thread receives `me` as its argument, so the task must stay at this address for as
    // long as the thread runs.
    const bool threadOk = adoptCurrentThread != 0
                              ? RiCOSTask_initCurrentThread(&me->thread)
                              : RiCOSNT_createThread(&me->thread, threadEntryTrampoline, me, name, stackSize);
    RiCOSTask_setPriority(&me->thread, priority);
    me->initialised = 1;
    registerTask(me);
    return queueOk && threadOk;
}

// Does nothing on a task already cleaned up. The order matters: the task leaves the registry first
// so that no lookup finds it half released, and the thread is stopped before the queue it reads is
// released.
void RiCTask_cleanup(RiCTask* me)
{
    if (me == nullptr || me->initialised == 0) {
        return;
    }
    unregisterTask(me);
    const bool own = RiCOSTask_isCurrentThread(&me->thread);
    if (own) {
        // Cleaned up from its own dispatch: the loop ends after this event instead of waiting on a dead queue.
        std::atomic_ref<uint8_t>(me->stopRequested).store(1);
    } else {
        RiCTask_stop(me);
    }
    disposeQueued(me);
    RiCOSNT_queueCleanup(&me->queue);
    me->runHook = nullptr;
    // From here on RiCTask_queueEvent refuses events for this task.
    me->initialised = 0;
    RiCOSCriticalSection_cleanup(&me->lock);
    if (own) {
        RiCOSTask_end(&me->thread);
    }
}

RiCTask* RiCTask_create(uint8_t adoptCurrentThread, const char* name, uint32_t stackSize, int queueSize,
                        uint8_t growable, RiCTaskRunHook* runHook)
{
    auto* me = static_cast<RiCTask*>(RiCOxf_malloc(sizeof(RiCTask)));
    if (me != nullptr) {
        me->initialised = 0;
        RiCTask_init(me, adoptCurrentThread, name, stackSize, queueSize, growable, runHook);
    }
    return me;
}

void RiCTask_destroy(RiCTask* me) { ric_detail::destroyObject(me, RiCTask_cleanup); }

// False means that the event was not queued and is still the caller's to release, as the timer
// does with a refused timeout.
bool RiCTask_queueEvent(RiCTask* me, RiCEvent* event, uint8_t flag)
{
    if (me == nullptr || event == nullptr || me->initialised == 0) {
        return false;
    }
    // Sent by the holder of a guarded task's lock: the loop is woken when the lock is given back, not to wait
    // for it now.
    if (me->guarded != 0 && holdsLock(me)) {
        // Needs no atomic access: it is set here by the lock's holder and cleared in
        // unlockOutermost before the lock is given back.
        me->wakeOnUnlock = 1;
        return RiCOSNT_queuePutQuiet(&me->queue, event);
    }
    return RiCOSNT_queuePut(&me->queue, event, flag);
}

// `me` is only checked for null. All timeouts go through the one manager, and a due one is queued
// to the task of `dest`, whichever task was named here.
void RiCTask_scheduleTimeout(RiCTask* me, uint32_t delayMs, int16_t timeoutId, RiCReactive* dest, uint32_t arg)
{
    if (me == nullptr || dest == nullptr) {
        return;
    }
    RiCTimer_scheduleNew(RiCTimer_getManager(), delayMs, timeoutId, dest, arg);
}

void RiCTask_cancelTimeout(RiCTask* me, int16_t timeoutId, RiCReactive* dest)
{
    if (me != nullptr) {
        RiCTimer_cancel(RiCTimer_getManager(), timeoutId, dest);
    }
}

void RiCTask_cancelAllOf(RiCTask* me, RiCReactive* reactive)
{
    if (me == nullptr || reactive == nullptr) {
        return;
    }
    // Timeouts go first, so that none still pending is delivered into the queue after the scan
    // below has passed.
    RiCTimer_cancel(RiCTimer_getManager(), RiC_ANY_TIMEOUT_ID, reactive);
    // Queued events need marking only when objects are released at once instead of on their
    // destroy event; the loop would otherwise hand them to an object already gone.
    if (RiCOxf_getDestroyImmediately() == 0) {
        return;
    }
    RiCOSNT_queueForEach(
        &me->queue,
        [](RiCEvent* event, void* context) {
            if (event->dest == context) {
                // The event stays in the queue: the loop recognises the id, skips the dispatch and
                // disposes of it as usual.
                event->id = RiC_CANCELLED_EVENT_ID;
            }
        },
        reactive);
}

// Without a hooked task this yields the static main task, whether or not it has been initialised
// yet.
RiCTask* RiCTask_getMainTask()
{
    RiCOxf_setMainTaskHooks(nullptr, nullptr);
    RiCTask* hooked = RiCOxf_getMainTaskHook();
    return hooked != nullptr ? hooked : &mainTask;
}

RiCTask* RiCTask_startMain(uint8_t fork)
{
    RiCTask* me = RiCTask_getMainTask();
    if (me == nullptr) {
        return nullptr;
    }
    // Without a fork the caller's thread becomes the loop, and the call returns only when the loop
    // has ended.
    if (fork == 0) {
        RiCTask_runEventLoop(me);
        return me;
    }
    // The adopted thread goes on running: only its descriptor is dropped.
    RiCOSTask adopted = me->thread;
    RiCOSNT_createThread(&me->thread, threadEntryTrampoline, me, nullptr, 0);
    RiCOSTask_end(&adopted);
    // Resumed last: the loop compares the running thread with `me->thread`, which must describe
    // the new thread by then.
    RiCOSTask_resume(&me->thread);
    return me;
}

RiCReactive* RiCTask_processEvents(RiCTask* me)
{
    if (me == nullptr || me->initialised == 0) {
        return nullptr;
    }
    // Read once for the whole call, so each lock has its unlock even if a dispatch sets the flag;
    // the change counts from the next call.
    const bool guarded = me->guarded != 0;
    for (;;) {
        if (guarded) {
            RiCTask_lock(me);
        }
        RiCEvent* event = RiCOSNT_queueGet(&me->queue);
        if (event == nullptr) {
            if (guarded) {
                RiCTask_unlock(me);
            }
            return nullptr;
        }
        // Copied because the event is disposed of before the destination is used for the last
        // time.
        RiCReactive* dest = event->dest;
        if (dest == nullptr && event->id != RiC_CANCELLED_EVENT_ID) {
            RiCOxf_onError("RiCTask", RiCTask_ERROR_NO_DESTINATION);
        }
        // A cancelled event counts as consumed without a look at its destination, which may no
        // longer exist.
        const int result =
            event->id == RiC_CANCELLED_EVENT_ID ? RiCReactive_CONSUMED : RiCReactive_dispatchFromTask(dest, event);
        RiCEvent_dispose(event);
        // Still under the lock of a guarded task, so its holders never meet an object halfway
        // through its termination.
        const bool ends = result == RiCReactive_NOW_TERMINATED && handleTerminated(me, dest);
        if (guarded) {
            RiCTask_unlock(me);
        }
        if (ends) {
            return dest;
        }
        // A loop that hosts the tick serves it between events too: a due timeout does not wait for the
        // queue to drain.
        RiCOSNT_queueServeDueTick(&me->queue);
    }
}

RiCReactive* RiCTask_runEventLoop(RiCTask* me)
{
    if (me == nullptr) {
        return nullptr;
    }
    RiCTimerManager* manager = RiCTimer_getManager();
    for (;;) {
        // In simulated time the clock jumps only while this count is 0. With the clock at 100 and
        // the next timeout due at 250, a tick during a round leaves it at 100, and a tick while
        // all loops sleep sets it to 250.
        RiCTimer_incBusy(manager);
        RiCReactive* ended = RiCTask_processEvents(me);
        // The timeouts dispatched in this round go back to the pool before the loop sleeps or ends.
        RiCTimer_takeBackDisposed(manager);
        if (ended != nullptr) {
            return ended;
        }
        RiCTimer_decBusy(manager);
        // Looked at only after a round has emptied the queue, so a stop does not cut the round
        // short.
        if (stopRequested(me) != 0) {
            return nullptr;
        }
        RiCOSNT_queueWait(&me->queue, &me->stopRequested);
    }
}

int RiCTask_threadEntry(RiCTask* me)
{
    if (me == nullptr) {
        return 1;
    }
    // A run hook replaces the event loop entirely; what it returns is treated like the object that
    // ended the loop.
    RiCReactive* ended =
        me->runHook != nullptr && me->runHook->run != nullptr ? me->runHook->run(me) : RiCTask_runEventLoop(me);
    if (stopRequested(me) != 0) {
        // Stopped: from outside (the stopping thread joins this one and cleans the task up), or by the task's
        // cleanup on this thread (which has handed the handle to the handle closer).
        return 1;
    }
    // Ending on its own: the handle goes to the handle closer once the task no longer needs it.
    RiCOSThread* handle = me->thread.hThread;
    // Taken out of the descriptor so that the cleanup below does not find it there, and kept in a
    // local because the destroy may take the task with it.
    me->thread.hThread = nullptr;
    if (ended != nullptr && RiCReactive_isHeapAllocated(ended) && ended->ops != nullptr &&
        ended->ops->destroy != nullptr) {
        ended->ops->destroy(ended->owner);
    } else {
        // With no destroy to call, the object is only marked and the task is cleaned up here, on
        // its own thread.
        RiCReactive_setTerminated(ended, 1);
        RiCTask_cleanup(me);
    }
    RiCHdlCls_requestClose(handle);
    return 1;
}

void RiCTask_stop(RiCTask* me)
{
    // On the task's own thread the join would wait for itself, so the call does nothing there.
    if (me == nullptr || me->thread.hThread == nullptr || RiCOSTask_isCurrentThread(&me->thread)) {
        return;
    }
    // Stored before the wake: a loop woken first could still read 0 and go back to sleep.
    std::atomic_ref<uint8_t>(me->stopRequested).store(1);
    RiCOSNT_queueWake(&me->queue);
    me->thread.endOnDelete = 1;
    RiCOSTask_end(&me->thread);
}

// The registry's lock covers only the search. The caller has to know that the task found is not
// cleaned up while it uses the pointer; null means that no registered task has this thread.
RiCTask* RiCTask_findByThreadId(RiCOSThreadId id)
{
    Registry* r = getRegistry();
    RiCTask* found = nullptr;
    RiCOSCriticalSection_lock(&r->lock);
    RiCListNode* position = nullptr;
    for (void* item = RiCList_getFirstItem(&r->tasks, &position); item != nullptr && found == nullptr;
         item = RiCList_getNextItem(&r->tasks, &position)) {
        auto* task = static_cast<RiCTask*>(item);
        if (task->thread.threadId == id) {
            found = task;
        }
    }
    RiCOSCriticalSection_unlock(&r->lock);
    return found;
}

RiCTask* RiCTask_findCurrent() { return RiCTask_findByThreadId(RiCOSNT_getCurrentThreadId()); }

bool RiCTask_setPriority(RiCTask* me, int priority)
{
    if (me == nullptr) {
        return false;
    }
    // Kept even when the thread does not accept the new priority; the result tells.
    me->priority = priority;
    return RiCOSTask_setPriority(&me->thread, priority);
}

bool RiCTask_suspend(RiCTask* me) { return me != nullptr && RiCOSTask_suspend(&me->thread); }

bool RiCTask_resume(RiCTask* me) { return me != nullptr && RiCOSTask_resume(&me->thread); }

bool RiCTask_start(RiCTask* me) { return me != nullptr && RiCOSTask_start(&me->thread); }

void RiCTask_lock(RiCTask* me)
{
    if (me == nullptr) {
        return;
    }
    const RiCOSThreadId self = RiCOSNT_getCurrentThreadId();
    std::atomic_ref<RiCOSThreadId> owner(me->lockOwner);
    // Taken again by its holder (the host's services called from a dispatch): only counted.
    if (owner.load(std::memory_order_relaxed) == self) {
        ++me->lockDepth;
        return;
    }
    RiCOSCriticalSection_lockAs(&me->lock, self);
    // The depth is a plain field because only the holder changes it. Two nested locks and their
    // unlocks take it through 1, 2, 1 and 0, and only the last step releases the lock.
    me->lockDepth = 1;
    owner.store(self, std::memory_order_relaxed);
}

namespace {

// The outermost unlock: the lock is given back and a wake held back meanwhile is given.
[[gnu::noinline]] void unlockOutermost(RiCTask* me)
{
    bool wake = false;
    if (me->lockDepth > 0 && --me->lockDepth == 0) {
        // Cleared while the lock is still held: afterwards the next holder may have stored its id,
        // and a late 0 would wipe it out.
        std::atomic_ref<RiCOSThreadId>(me->lockOwner).store(0, std::memory_order_relaxed);
        // Copied under the lock, since the flag belongs to the next holder once the lock is free.
        wake = me->wakeOnUnlock != 0;
        me->wakeOnUnlock = 0;
    }
    RiCOSCriticalSection_unlockAs(&me->lock, RiCOSNT_getCurrentThreadId());
    // Woken only after the unlock, so the loop does not run straight into a lock still held.
    if (wake) {
        RiCOSNT_queueWake(&me->queue);
    }
}

} // namespace

void RiCTask_unlock(RiCTask* me)
{
    if (me == nullptr) {
        return;
    }
    // For the holder only: the depth is read and lowered without a check of who is calling.
    if (me->lockDepth > 1) {
        --me->lockDepth;
        return;
    }
    unlockOutermost(me);
}

void RiCTask_setGuarded(RiCTask* me, uint8_t flag)
{
    if (me != nullptr) {
        // Passing 0 changes nothing; only a new initialisation clears the flag.
        me->guarded = static_cast<uint8_t>(me->guarded | flag);
    }
}

void RiCTask_setEndOnDelete(RiCTask* me, uint8_t flag)
{
    if (me != nullptr) {
        me->thread.endOnDelete = flag;
    }
}

bool RiCTask_hostTick(RiCTask* me)
{
    return me != nullptr && me->initialised != 0 && RiCTimer_hostTick(RiCTimer_getManager(), &me->queue);
}

bool RiCTask_setWaitHook(RiCTask* me, RiCOSWaitFn wait, RiCOSReadyFn ready, void* argument)
{
    return me != nullptr && me->initialised != 0 && RiCOSNT_queueSetWait(&me->queue, wait, ready, argument);
}

RiCTask* RiCTask_cleanupAll()
{
    // Set first, so that the tick stops firing timeouts into tasks about to be cleaned up.
    std::atomic_ref<uint8_t>(frameworkEnding).store(1);
    Registry* r = getRegistry();
    RiCTask* remembered = nullptr;
    // Each pass picks one task and releases the lock before cleaning it up, because the cleanup
    // changes the list and waits for a thread that may need the registry itself. With the main
    // task, A and B listed and the caller on B, the first pass cleans up A, the second remembers
    // B, and the third finds only the main task and ends.
    for (;;) {
        RiCOSCriticalSection_lock(&r->lock);
        RiCTask* task = nullptr;
        RiCListNode* position = nullptr;
        for (void* item = RiCList_getFirstItem(&r->tasks, &position); item != nullptr && task == nullptr;
             item = RiCList_getNextItem(&r->tasks, &position)) {
            auto* candidate = static_cast<RiCTask*>(item);
            if (candidate != &mainTask) {
                task = candidate;
            }
        }
        RiCOSCriticalSection_unlock(&r->lock);
        if (task == nullptr) {
            break;
        }
        if (RiCOSTask_isCurrentThread(&task->thread)) {
            remembered = task;
            // Taken off the list though not cleaned up, or the next pass would find it again and
            // the loop would not end.
            unregisterTask(task);
        } else {
            RiCTask_cleanup(task);
        }
    }
    RiCMap_removeAll(&r->cores);
    return remembered;
}

void RiCTask_cleanupMain()
{
    // Before the registry goes: the cleanup unregisters the task, and getRegistry would build a
    // new registry if the old one were gone.
    RiCTask_cleanup(&mainTask);
    if (registry.created) {
        registry.created = false;
        RiCList_cleanup(&registry.tasks);
        RiCMap_cleanup(&registry.cores);
        RiCOSCriticalSection_cleanup(&registry.lock);
    }
    std::atomic_ref<uint8_t>(frameworkEnding).store(0);
}

uint8_t RiCTask_isFrameworkEnding() { return std::atomic_ref<uint8_t>(frameworkEnding).load(); }
