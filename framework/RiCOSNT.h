// Operating-system layer: process end, event objects, locks, threads, the task's message queue, semaphores
// and the tick timer, on POSIX threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>
#include <pthread.h>
#include <sched.h>

#include "framework/RiCCacheLine.h"
#include "framework/RiCPackedQueue.h"

struct RiCEvent;
struct RiCList;

using RiCOSThreadId = uint32_t;
constexpr uint32_t RiCOS_INFINITE = 0xFFFFFFFFu; // wait without a time limit

// Process -------------------------------------------------------------------------------------------------

// Ends the whole process at once with the exit code; nothing is stopped or saved first.
[[noreturn]] void RiCOSNT_endApplication(uint32_t exitCode);

// Event objects: auto-reset, created non-signalled ------------------------------------------------------

struct RiCOSEvent {
    pthread_mutex_t mutex;
    pthread_cond_t cond;
    uint32_t waiters; // threads blocked in RiCOSEvent_wait
    uint8_t signalled;
    uint8_t created; // 0 after close
};

bool RiCOSEvent_create(RiCOSEvent* me);
void RiCOSEvent_close(RiCOSEvent* me);
RiCOSEvent* RiCOSEvent_new();
void RiCOSEvent_delete(RiCOSEvent* me);
// 0 when signalled (the signal is consumed), 1 on timeout, -1 for a null or closed event.
int RiCOSEvent_wait(RiCOSEvent* me, uint32_t timeoutMs);
void RiCOSEvent_signal(RiCOSEvent* me);
void RiCOSEvent_reset(RiCOSEvent* me);

// Mutexes: not recursive, free when zero-initialised, nothing to clean up. Taking a free one is one atomic
// compare-exchange and giving it back one atomic exchange; a taker that finds it held sleeps on a futex at
// once, and the release wakes one sleeper only when a taker may sleep. std::lock_guard and std::unique_lock
// take it.
struct RiCOSMutex {
    uint32_t state; // 0 free, 1 held, 2 held and a taker may sleep (atomic access only)

    void lock();
    void unlock();
};

// The contended parts of RiCOSMutex_lock and RiCOSMutex_unlock.
void RiCOSMutex_wait(RiCOSMutex* me);
void RiCOSMutex_wake(RiCOSMutex* me);

inline void RiCOSMutex_lock(RiCOSMutex* me)
{
    uint32_t expected = 0;
    if (!std::atomic_ref<uint32_t>(me->state).compare_exchange_strong(expected, 1, std::memory_order_acquire,
                                                                      std::memory_order_relaxed)) {
        RiCOSMutex_wait(me);
    }
}

inline void RiCOSMutex_unlock(RiCOSMutex* me)
{
    if (std::atomic_ref<uint32_t>(me->state).exchange(0, std::memory_order_release) == 2) {
        RiCOSMutex_wake(me);
    }
}

inline void RiCOSMutex::lock() { RiCOSMutex_lock(this); }

inline void RiCOSMutex::unlock() { RiCOSMutex_unlock(this); }

// Locks: recursive for their owning thread ---------------------------------------------------------------

// A mutex with its holder and depth: the holder takes it again by counting, and only the holder gives it
// back (another thread's unlock does nothing).
struct RiCOSCriticalSection {
    RiCOSMutex mutex;
    RiCOSThreadId owner; // the holder of a recursive lock, 0 for none (atomic access only)
    uint32_t depth;      // the holder's takes (touched by the holder only)
    uint8_t recursive;
    uint8_t initialised;
};

// The lock and unlock of a non-null lock by the thread `self` (its RiCOSNT_getCurrentThreadId; any value for
// a plain lock), for a caller that has the id at hand.
inline void RiCOSCriticalSection_lockAs(RiCOSCriticalSection* me, RiCOSThreadId self)
{
    if (me->initialised == 0) {
        return;
    }
    if (me->recursive == 0) {
        RiCOSMutex_lock(&me->mutex);
        return;
    }
    // Only the holder itself can find its own id there.
    std::atomic_ref<RiCOSThreadId> owner(me->owner);
    if (owner.load(std::memory_order_relaxed) == self) {
        ++me->depth;
        return;
    }
    RiCOSMutex_lock(&me->mutex);
    owner.store(self, std::memory_order_relaxed);
    me->depth = 1;
}

inline void RiCOSCriticalSection_unlockAs(RiCOSCriticalSection* me, RiCOSThreadId self)
{
    if (me->initialised == 0) {
        return;
    }
    if (me->recursive == 0) {
        RiCOSMutex_unlock(&me->mutex);
        return;
    }
    std::atomic_ref<RiCOSThreadId> owner(me->owner);
    if (owner.load(std::memory_order_relaxed) != self || --me->depth > 0) {
        return;
    }
    owner.store(0, std::memory_order_relaxed);
    RiCOSMutex_unlock(&me->mutex);
}

void RiCOSCriticalSection_init(RiCOSCriticalSection* me);
// The same lock without recursion (faster), for a lock that its holder never takes again.
void RiCOSCriticalSection_initPlain(RiCOSCriticalSection* me);
void RiCOSCriticalSection_cleanup(RiCOSCriticalSection* me);
void RiCOSCriticalSection_lock(RiCOSCriticalSection* me);
void RiCOSCriticalSection_unlock(RiCOSCriticalSection* me);
RiCOSCriticalSection* RiCOSCriticalSection_create();
void RiCOSCriticalSection_destroy(RiCOSCriticalSection* me);

// One step of a busy wait: tells the processor that the thread spins.
inline void RiCOSNT_cpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    sched_yield();
#endif
}

// Short locks: for sections of a few instructions that never wait for anything (a message queue's put and
// get, the timer manager's operations). Taking a free one is one atomic exchange and giving it back a plain store, as
// cheap as a spin lock. A taker that finds it held sleeps at once on a futex, so it never spins or yields through the
// time slice of a holder that was preempted. The release wakes a sleeper without an atomic read-modify-write: a taker
// about to sleep counts itself and then makes every running thread of the process pass a full memory barrier
// (membarrier), so either the holder's release is seen by the taker or the holder sees the count.
// std::lock_guard and std::unique_lock take it.
struct RiCOSShortLock {
    uint32_t held;     // 0 free, 1 held (atomic access only)
    uint32_t sleepers; // takers that may sleep on `held` (atomic access only)

    void lock();
    void unlock();
};

// The contended parts of RiCOSShortLock_lock and RiCOSShortLock_unlock.
void RiCOSShortLock_wait(RiCOSShortLock* me);
void RiCOSShortLock_wake(RiCOSShortLock* me);

inline void RiCOSShortLock_lock(RiCOSShortLock* me)
{
    if (std::atomic_ref<uint32_t>(me->held).exchange(1, std::memory_order_acquire) != 0) {
        RiCOSShortLock_wait(me);
    }
}

inline void RiCOSShortLock_unlock(RiCOSShortLock* me)
{
    std::atomic_ref<uint32_t>(me->held).store(0, std::memory_order_release);
    // The count is read after the store in program order; the processor's own reordering of the two is what
    // the sleeper's process-wide barrier answers for.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (std::atomic_ref<uint32_t>(me->sleepers).load(std::memory_order_relaxed) != 0) {
        RiCOSShortLock_wake(me);
    }
}

inline void RiCOSShortLock::lock() { RiCOSShortLock_lock(this); }

inline void RiCOSShortLock::unlock() { RiCOSShortLock_unlock(this); }

// Threads --------------------------------------------------------------------------------------------------

// The record behind a thread handle (defined in RiCOSNT.cpp): the thread, its start gate and its id.
struct RiCOSThread;
using RiCOSThreadEntry = void (*)(void* argument);

// Thread descriptor.
struct RiCOSTask {
    RiCOSThread* hThread; // the thread's handle; null when none
    RiCOSThreadId threadId;
    uint8_t wrapped;     // the descriptor adopted an already running thread
    uint8_t endOnDelete; // end the thread when the descriptor is ended
};

// Adopts the calling thread (wrapped 1, endOnDelete 1).
bool RiCOSTask_initCurrentThread(RiCOSTask* me);
// Creates a thread held at its start gate until resumed; the name is not used.
bool RiCOSNT_createThread(RiCOSTask* me, RiCOSThreadEntry entry, void* argument, const char* name, uint32_t stackSize);
// Ends the descriptor: nothing for an adopted thread or without endOnDelete. The calling thread hands its
// handle to the handle closer (and ends by returning from its entry); any other thread is joined: its owner
// has made it stop first. The handle becomes null in every case.
void RiCOSTask_end(RiCOSTask* me);
// Priorities are kept only as a value: ordinary POSIX threads cannot raise theirs.
bool RiCOSTask_setPriority(RiCOSTask* me, int priority);
// Only a thread not yet released from its start gate can be held: true for such a thread, false otherwise.
bool RiCOSTask_suspend(RiCOSTask* me);
bool RiCOSTask_resume(RiCOSTask* me);
bool RiCOSTask_start(RiCOSTask* me);
RiCOSThreadId RiCOSTask_getThreadId(const RiCOSTask* me);

namespace ric_detail {
// The calling thread's id, 0 until it is first asked for.
extern constinit thread_local RiCOSThreadId currentThreadId;
// Gives the calling thread its id.
RiCOSThreadId assignThreadId();
} // namespace ric_detail

// The calling thread's id: never 0, given on first use (a thread created here has it from its start).
inline RiCOSThreadId RiCOSNT_getCurrentThreadId()
{
    const RiCOSThreadId id = ric_detail::currentThreadId;
    return id != 0 ? id : ric_detail::assignThreadId();
}

inline bool RiCOSTask_isCurrentThread(const RiCOSTask* me)
{
    return me != nullptr && me->hThread != nullptr && me->threadId == RiCOSNT_getCurrentThreadId();
}
// Waits until the thread behind the handle has ended, then frees the record (the handle closer's close).
void RiCOSNT_closeThreadHandle(RiCOSThread* handle);
// Lets a thread that has passed its start gate end on its own and frees its record.
void RiCOSNT_detachThread(RiCOSThread* handle);

// Message queue of a task -----------------------------------------------------------------------------------

struct RiCOSTickTimer;

// Replaces the sleep of a pollable queue's waiter: waits until `queueFd` (readable once the queue is
// signalled) or anything else the function watches is ready, at most until `deadline` (absolute, on
// CLOCK_MONOTONIC; null: no limit). Returns non-zero when `queueFd` is readable. Runs on the waiting thread.
using RiCOSWaitFn = uint8_t (*)(void* argument, int queueFd, const timespec* deadline);
// Then, once the waiter no longer counts as sleeping (what it sends to its own queue wakes nobody), handles
// what the wait found ready.
using RiCOSReadyFn = void (*)(void* argument);

// Items the getter takes out of the queue in one hold of its lock.
constexpr int RiCOS_QUEUE_BATCH = 32;

// NOTE: the fields a put touches (lock, count mirror, waiting flag, queue header) come first, together; the
// getter's batch comes last, apart from them.
struct RiCOSMessageQueue {
    RiCOSShortLock lock;
    uint32_t pending; // item count of `queue` mirrored for lock-free peeking (atomic access only)
    uint8_t waiting;  // a getter found the queue empty and waits on the event (under the lock)
    RiCPackedQueue queue;
    // A pollable queue's waiter sleeps in poll and is signalled through this eventfd instead of the event
    // (-1: not pollable). It may also serve the tick timer and sleep in a function of the caller's. All four
    // are set and read under the lock.
    int wakeFd;
    RiCOSTickTimer* tick;
    RiCOSWaitFn waitFn;
    RiCOSReadyFn readyFn;
    void* waitArgument;
    RiCOSEvent event; // signalled when a put finds a waiter
    // The oldest items, taken out of `queue` by the getter in one hold of the lock and handed out from there
    // without it. They still count as queued until handed out: every look at the items under the lock sees
    // those first. The getter claims an item by a plain store of batchTaken and then reads `looking`; a look
    // sets `looking` and then makes every running thread of the process pass a full memory barrier before it
    // reads batchTaken (see RiCOSShortLock), so an item is either seen as handed out or its getter waits for
    // the lock.
    char apartFromPutters[RiC_CACHE_LINE]; // the getter's fields below share no cache line with the above
    RiCEvent* batch[RiCOS_QUEUE_BATCH];    // filled by the getter under the lock
    int batchSize;                         // items of the last refill (written under the lock)
    uint32_t batchTaken;                   // items of the batch handed out (atomic access only)
    uint32_t looking;                      // a look under the lock is at the batch (atomic access only)
    uint8_t dryRuns;                       // the getter ran dry and found new items at once (its own; see gather)
    // The hosted tick's next boundary in ns on CLOCK_MONOTONIC, mirrored by the tick timer for a busy waiter
    // (RiCOSNT_queueServeDueTick); RiCOS_NO_TICK_DUE while the queue hosts no tick (atomic access only).
    int64_t tickDue;
    char apartFromSenders[RiC_CACHE_LINE]; // nor with what follows the queue (the task's fields, which every
                                           // send reads)
};

constexpr int64_t RiCOS_NO_TICK_DUE = INT64_MAX;

bool RiCOSNT_queueInit(RiCOSMessageQueue* me, uint8_t growable, int capacity);
bool RiCOSNT_queuePut(RiCOSMessageQueue* me, RiCEvent* event, uint8_t flag);
// The same put without waking a waiter: a later RiCOSNT_queueWake does.
bool RiCOSNT_queuePutQuiet(RiCOSMessageQueue* me, RiCEvent* event);
// The oldest event, or null when none is queued. One thread gets from a queue at a time (its task's).
RiCEvent* RiCOSNT_queueGet(RiCOSMessageQueue* me);
// Blocks while the queue is empty; `stop` (read atomically, may be null) ends the wait once it is non-zero.
void RiCOSNT_queueWait(RiCOSMessageQueue* me, const uint8_t* stop);
// Wakes a waiter even though nothing was put (used to stop a loop).
void RiCOSNT_queueWake(RiCOSMessageQueue* me);
// Makes the queue pollable (see wakeFd); false when no descriptor can be had.
bool RiCOSNT_queueMakePollable(RiCOSMessageQueue* me);
// From its next wait on, the waiter sleeps in `wait` and then calls `ready` (either may be null: poll on the
// queue alone, nothing to handle). Makes the queue pollable. The functions and their argument must stay valid
// while the waiter may use them.
bool RiCOSNT_queueSetWait(RiCOSMessageQueue* me, RiCOSWaitFn wait, RiCOSReadyFn ready, void* argument);
bool RiCOSNT_queueIsEmpty(RiCOSMessageQueue* me);
bool RiCOSNT_queueIsFull(RiCOSMessageQueue* me);
// Marks the event cancelled (RiC_CANCELLED_EVENT_ID) if it still waits in the queue; false when it is not
// there (its task has taken it out).
bool RiCOSNT_queueCancel(RiCOSMessageQueue* me, RiCEvent* event);
void RiCOSNT_queueCopyToList(RiCOSMessageQueue* me, RiCList* list);
// Under the queue's lock, calls `visit` for every queued event from the oldest on; the visit may change the
// event (its task does not take it out meanwhile).
void RiCOSNT_queueForEach(RiCOSMessageQueue* me, void (*visit)(RiCEvent* event, void* context), void* context);
void RiCOSNT_queueCleanup(RiCOSMessageQueue* me);
// Serves the hosted tick on the calling thread (the queue's waiter's) once its boundary has passed.
void RiCOSNT_queueServeTick(RiCOSMessageQueue* me);

// The monotonic clock at its last timer interrupt (a few ns to read, at most a jiffy behind), in ns.
inline int64_t RiCOSNT_coarseNowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// A waiter that works through a busy queue calls this between its items: a tick boundary that has passed is
// served at once, not when the queue drains. One load when the queue hosts no tick; the coarse clock lags the
// precise one, so it never serves a boundary early.
inline void RiCOSNT_queueServeDueTick(RiCOSMessageQueue* me)
{
    const int64_t due = std::atomic_ref<int64_t>(me->tickDue).load(std::memory_order_relaxed);
    if (due != RiCOS_NO_TICK_DUE && RiCOSNT_coarseNowNs() >= due) {
        RiCOSNT_queueServeTick(me);
    }
}

// Semaphores (nothing in the system uses them) -----------------------------------------------------------

struct RiCOSSemaphore {
    pthread_mutex_t mutex;
    pthread_cond_t cond;
    long count;
    long maximum;
    uint8_t created;
};

bool RiCOSSemaphore_create(RiCOSSemaphore* me, long initialCount, long maximum, const char* name);
void RiCOSSemaphore_close(RiCOSSemaphore* me);
bool RiCOSSemaphore_release(RiCOSSemaphore* me);
// True when a unit was taken; a negative timeout waits without limit.
bool RiCOSSemaphore_wait(RiCOSSemaphore* me, long timeoutMs);

// Tick timer -----------------------------------------------------------------------------------------------

using RiCOSTickCallback = void (*)(void* argument);

// The OS tick timer: a ticker thread that sleeps to absolute tick boundaries on the monotonic clock (real
// time, the tick period) or ticks every millisecond (simulated time). The callback claims the boundaries passed
// (RiCOSNT_claimTicks) and may let the ticker sleep through the following ones in which nothing falls due
// (RiCOSNT_setQuietTicks): an idle framework does not wake every period. The ticker sleeps on a timer
// descriptor, so another thread moves its wake-up without waking it; stopping wakes it at once.
struct RiCOSTickTimer {
    RiCOSTickCallback callback;
    RiCOSTask tickerThread;
    uint32_t period; // ms between tick boundaries
    RiCOSThreadId tickerThreadId;
    void* argument;          // the timer manager
    uint32_t timerId;        // 1 while the ticker runs
    uint8_t stop;            // ends the ticker (atomic access)
    pthread_mutex_t mutex;   // guards the arming of the timer, next and quiet
    int timerFd;             // the ticker's absolute monotonic timer
    timespec next;           // the first boundary not claimed yet
    uint32_t quiet;          // boundaries from `next` on that need no call of the callback
    RiCOSMessageQueue* host; // whose waiter serves the tick instead of the ticker thread; null for none
};

bool RiCOSNT_startTickTimer(RiCOSTickTimer* me, uint32_t period, RiCOSTickCallback callback, void* argument,
                            uint8_t realTime);
void RiCOSNT_stopTickTimer(RiCOSTickTimer* me);
// The boundaries passed since the last claim; they count as ticked from now on.
uint32_t RiCOSNT_claimTicks(RiCOSTickTimer* me);
// The ticker may sleep through the next `quiet` boundaries; a shorter window than before wakes it.
void RiCOSNT_setQuietTicks(RiCOSTickTimer* me, uint32_t quiet);
// The ticker thread ends and the waiter of `host` serves the tick from then on: its sleep ends at the next
// boundary the callback is wanted at, and the callback runs there on the waiter's thread (and between the items
// of a busy queue, see RiCOSNT_queueServeDueTick). One thread less
// and one wake-up less for every tick that delivers a timeout to that queue; the waiter's loop must run for as
// long as the timer does (a thread waiting for a timeout in its place would wait forever). Makes `host`
// pollable. False when the timer does not run or is hosted already.
bool RiCOSNT_hostTickTimer(RiCOSTickTimer* me, RiCOSMessageQueue* host);

// Handle closer --------------------------------------------------------------------------------------------

// Gets (creating on first use) and starts the handle closer.
bool RiCOSNT_startHandleCloser();
