#include "framework/RiCOSNT.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <thread>

#include <poll.h>
#include <linux/futex.h>
#include <linux/membarrier.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include "framework/RiCEvent.h"
#include "framework/RiCHdlCls.h"
#include "framework/RiCList.h"
#include "framework/RiCObjectAlloc.h"
#include "framework/RiCOxf.h"
#include "framework/RiCTask.h"

// The record behind a thread handle. A created thread waits at its start gate until it is released; an
// adopted thread has a record without a std::thread of its own.
struct RiCOSThread {
    std::thread thread;
    std::mutex gateMutex;
    std::condition_variable gate;
    bool released = false;
    bool cancelled = false; // released only to end: the entry is not run
    RiCOSThreadEntry entry = nullptr;
    void* argument = nullptr;
    RiCOSThreadId id = 0;
};

constinit thread_local RiCOSThreadId ric_detail::currentThreadId = 0;

namespace {

std::atomic<RiCOSThreadId> nextThreadId{1};

// Spins of RiCOSNT_queueWait before it blocks: a busy sender is usually faster than a sleep and a wake-up.
constexpr int QUEUE_WAIT_SPINS = 200;
// A getter that keeps running dry while a putter on another thread streams items to it takes the lock (and
// the line of the putters' slots) every few items, in step with each put. Once it has run dry twice in a row
// and found new items each time within its wait's spin, it lets them gather for up to this many spins (about
// a microsecond), looking at the count every QUEUE_GATHER_LOOK_EVERY of them, before its next refill: then it
// takes them a batch at a time. A getter fed by its own thread only never gathers.
constexpr int QUEUE_GATHER_SPINS = 64;
constexpr int QUEUE_GATHER_LOOK_EVERY = 4;
constexpr uint8_t QUEUE_DRY_RUNS_TO_GATHER = 2;

timespec monotonicNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}

timespec addMilliseconds(timespec t, uint64_t ms)
{
    constexpr long NS_PER_S = 1000000000L;
    t.tv_sec += static_cast<time_t>(ms / 1000);
    t.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
    if (t.tv_nsec >= NS_PER_S) {
        t.tv_nsec -= NS_PER_S;
        ++t.tv_sec;
    }
    return t;
}

// A condition variable that measures its timeouts on the monotonic clock.
void initMonotonicCond(pthread_cond_t* cond)
{
    pthread_condattr_t attr;
    pthread_condattr_init(&attr);
    pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
    pthread_cond_init(cond, &attr);
    pthread_condattr_destroy(&attr);
}

void releaseGate(RiCOSThread* record, bool cancel)
{
    std::lock_guard<std::mutex> hold(record->gateMutex);
    record->cancelled = record->cancelled || cancel;
    record->released = true;
    record->gate.notify_one();
}

void threadMain(RiCOSThread* record)
{
    ric_detail::currentThreadId = record->id;
    {
        std::unique_lock<std::mutex> hold(record->gateMutex);
        record->gate.wait(hold, [record] { return record->released; });
        if (record->cancelled) {
            return;
        }
    }
    record->entry(record->argument);
}

uint8_t loadFlag(const uint8_t* flag) { return std::atomic_ref<const uint8_t>(*flag).load(); }

// Arms the ticker's timer for the absolute time `wake` (never all zero, which would disarm it).
void armTicker(const RiCOSTickTimer* me, timespec wake)
{
    itimerspec spec{};
    spec.it_value = wake;
    timerfd_settime(me->timerFd, TFD_TIMER_ABSTIME, &spec, nullptr);
}

// The boundary the callback is next wanted at: the first one after the quiet window.
timespec tickerWake(const RiCOSTickTimer* me)
{
    return addMilliseconds(me->next, static_cast<uint64_t>(me->quiet) * me->period);
}

// Under the timer's mutex: the hosting queue learns the boundary its busy waiter serves the tick at.
void mirrorTickDue(const RiCOSTickTimer* me)
{
    if (me->host == nullptr) {
        return;
    }
    const timespec wake = tickerWake(me);
    const int64_t due =
        loadFlag(&me->stop) != 0 ? RiCOS_NO_TICK_DUE : static_cast<int64_t>(wake.tv_sec) * 1000000000LL + wake.tv_nsec;
    std::atomic_ref<int64_t>(me->host->tickDue).store(due, std::memory_order_relaxed);
}

void tickerMain(void* argument)
{
    auto* me = static_cast<RiCOSTickTimer*>(argument);
    pthread_mutex_lock(&me->mutex);
    while (loadFlag(&me->stop) == 0) {
        // Sleep to an absolute boundary, so late wake-ups do not accumulate.
        armTicker(me, tickerWake(me));
        pthread_mutex_unlock(&me->mutex);
        uint64_t expirations = 0;
        ssize_t got = 0;
        do {
            got = read(me->timerFd, &expirations, sizeof expirations);
        } while (got < 0 && errno == EINTR);
        if (got < 0 || loadFlag(&me->stop) != 0 || RiCTask_isFrameworkEnding() != 0) {
            pthread_mutex_lock(&me->mutex);
            break;
        }
        me->callback(me->argument);
        pthread_mutex_lock(&me->mutex);
    }
    pthread_mutex_unlock(&me->mutex);
}

} // namespace

// Process --------------------------------------------------------------------------------------------------

void RiCOSNT_endApplication(uint32_t exitCode) { std::_Exit(static_cast<int>(exitCode)); }

// Event objects --------------------------------------------------------------------------------------------

bool RiCOSEvent_create(RiCOSEvent* me)
{
    if (me == nullptr) {
        return false;
    }
    pthread_mutex_init(&me->mutex, nullptr);
    initMonotonicCond(&me->cond);
    me->waiters = 0;
    me->signalled = 0;
    me->created = 1;
    return true;
}

void RiCOSEvent_close(RiCOSEvent* me)
{
    if (me == nullptr || me->created == 0) {
        return;
    }
    me->created = 0;
    pthread_cond_destroy(&me->cond);
    pthread_mutex_destroy(&me->mutex);
}

RiCOSEvent* RiCOSEvent_new() { return ric_detail::createObject<RiCOSEvent>(RiCOSEvent_create); }

void RiCOSEvent_delete(RiCOSEvent* me) { ric_detail::destroyObject(me, RiCOSEvent_close); }

int RiCOSEvent_wait(RiCOSEvent* me, uint32_t timeoutMs)
{
    if (me == nullptr || me->created == 0) {
        return -1;
    }
    const timespec deadline = addMilliseconds(monotonicNow(), timeoutMs);
    int result = 0;
    pthread_mutex_lock(&me->mutex);
    ++me->waiters;
    while (me->signalled == 0) {
        if (timeoutMs == RiCOS_INFINITE) {
            pthread_cond_wait(&me->cond, &me->mutex);
        } else if (pthread_cond_timedwait(&me->cond, &me->mutex, &deadline) == ETIMEDOUT) {
            result = me->signalled == 0 ? 1 : 0;
            break;
        }
    }
    --me->waiters;
    me->signalled = 0;
    pthread_mutex_unlock(&me->mutex);
    return result;
}

void RiCOSEvent_signal(RiCOSEvent* me)
{
    if (me == nullptr || me->created == 0) {
        return;
    }
    pthread_mutex_lock(&me->mutex);
    me->signalled = 1;
    const bool wake = me->waiters > 0;
    pthread_mutex_unlock(&me->mutex);
    // After the release, so that the woken thread does not block on the mutex at once.
    if (wake) {
        pthread_cond_signal(&me->cond);
    }
}

void RiCOSEvent_reset(RiCOSEvent* me)
{
    if (me == nullptr || me->created == 0) {
        return;
    }
    pthread_mutex_lock(&me->mutex);
    me->signalled = 0;
    pthread_mutex_unlock(&me->mutex);
}

// Locks ----------------------------------------------------------------------------------------------------

void RiCOSMutex_wait(RiCOSMutex* me)
{
    std::atomic_ref<uint32_t> state(me->state);
    // Marked as slept on before each sleep: the holder's release then wakes one sleeper. A taker that gets
    // the lock this way leaves the mark, so that the next release wakes whoever else sleeps.
    while (state.exchange(2, std::memory_order_acquire) != 0) {
        // The kernel sleeps only while the mark is still there.
        syscall(SYS_futex, &me->state, FUTEX_WAIT_PRIVATE, 2u, nullptr, nullptr, 0);
    }
}

void RiCOSMutex_wake(RiCOSMutex* me) { syscall(SYS_futex, &me->state, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0); }

void RiCOSCriticalSection_init(RiCOSCriticalSection* me)
{
    if (me == nullptr) {
        return;
    }
    *me = RiCOSCriticalSection{};
    me->recursive = 1;
    me->initialised = 1;
}

void RiCOSCriticalSection_initPlain(RiCOSCriticalSection* me)
{
    if (me == nullptr) {
        return;
    }
    *me = RiCOSCriticalSection{};
    me->initialised = 1;
}

void RiCOSCriticalSection_cleanup(RiCOSCriticalSection* me)
{
    if (me != nullptr) {
        me->initialised = 0;
    }
}

void RiCOSCriticalSection_lock(RiCOSCriticalSection* me)
{
    if (me != nullptr && me->initialised != 0) {
        RiCOSCriticalSection_lockAs(me, me->recursive != 0 ? RiCOSNT_getCurrentThreadId() : 0);
    }
}

void RiCOSCriticalSection_unlock(RiCOSCriticalSection* me)
{
    if (me != nullptr && me->initialised != 0) {
        RiCOSCriticalSection_unlockAs(me, me->recursive != 0 ? RiCOSNT_getCurrentThreadId() : 0);
    }
}

namespace {

// Whether this process may use the expedited process-wide barrier; registered once, at the first contention.
// Inline: the getter asks for every item it hands out.
[[gnu::always_inline]] inline bool processBarrierAvailable()
{
    static const bool available = syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
    return available;
}

// Spins of a short lock's taker before it sleeps (or yields, where the process-wide barrier is not available):
// far longer than any section the lock guards.
constexpr int SHORT_LOCK_SPINS = 100;

// Tries `done` until it succeeds: a short spin, then a yield of the time slice before the next spin.
template <typename Done>
void spinUntil(Done done)
{
    for (;;) {
        for (int i = 0; i < SHORT_LOCK_SPINS; ++i) {
            if (done()) {
                return;
            }
            RiCOSNT_cpuRelax();
        }
        std::this_thread::yield();
    }
}

void spinForShortLock(std::atomic_ref<uint32_t> held)
{
    spinUntil([held] {
        return held.load(std::memory_order_relaxed) == 0 && held.exchange(1, std::memory_order_acquire) == 0;
    });
}

} // namespace

void RiCOSShortLock_wait(RiCOSShortLock* me)
{
    std::atomic_ref<uint32_t> held(me->held);
    // A holder that runs gives the lock back within a few instructions: a short spin finds it free. A holder
    // that was preempted is slept through instead.
    for (int i = 0; i < SHORT_LOCK_SPINS; ++i) {
        if (held.load(std::memory_order_relaxed) == 0 && held.exchange(1, std::memory_order_acquire) == 0) {
            return;
        }
        RiCOSNT_cpuRelax();
    }
    if (!processBarrierAvailable()) {
        spinForShortLock(held);
        return;
    }
    std::atomic_ref<uint32_t> sleepers(me->sleepers);
    sleepers.fetch_add(1, std::memory_order_seq_cst);
    // After the barrier, a release that read no sleeper has its store seen here; every later one reads this one.
    if (syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0) != 0) {
        sleepers.fetch_sub(1, std::memory_order_relaxed);
        spinForShortLock(held);
        return;
    }
    while (held.exchange(1, std::memory_order_acquire) != 0) {
        // The kernel sleeps only while the lock is still held.
        syscall(SYS_futex, &me->held, FUTEX_WAIT_PRIVATE, 1u, nullptr, nullptr, 0);
    }
    sleepers.fetch_sub(1, std::memory_order_relaxed);
}

void RiCOSShortLock_wake(RiCOSShortLock* me)
{
    syscall(SYS_futex, &me->held, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

RiCOSCriticalSection* RiCOSCriticalSection_create()
{
    return ric_detail::createObject<RiCOSCriticalSection>(RiCOSCriticalSection_init);
}

void RiCOSCriticalSection_destroy(RiCOSCriticalSection* me)
{
    ric_detail::destroyObject(me, RiCOSCriticalSection_cleanup);
}

// Threads --------------------------------------------------------------------------------------------------

bool RiCOSTask_initCurrentThread(RiCOSTask* me)
{
    if (me == nullptr) {
        return false;
    }
    auto* record = new RiCOSThread;
    record->id = RiCOSNT_getCurrentThreadId();
    record->released = true;
    me->hThread = record;
    me->threadId = record->id;
    me->wrapped = 1;
    me->endOnDelete = 1;
    return true;
}

bool RiCOSNT_createThread(RiCOSTask* me, RiCOSThreadEntry entry, void* argument, const char* /*name*/,
                          uint32_t /*stackSize*/)
{
    if (me == nullptr || entry == nullptr) {
        return false;
    }
    auto* record = new RiCOSThread;
    record->entry = entry;
    record->argument = argument;
    record->id = nextThreadId.fetch_add(1);
    try {
        record->thread = std::thread(threadMain, record);
    } catch (const std::system_error&) {
        delete record;
        me->hThread = nullptr;
        return false;
    }
    me->hThread = record;
    me->threadId = record->id;
    me->wrapped = 0;
    me->endOnDelete = 0;
    return true;
}

void RiCOSTask_end(RiCOSTask* me)
{
    if (me == nullptr || me->hThread == nullptr) {
        return;
    }
    RiCOSThread* record = me->hThread;
    if (me->wrapped != 0) {
        // The adopted thread goes on running; only its record goes.
        me->hThread = nullptr;
        delete record;
        return;
    }
    if (RiCOSTask_isCurrentThread(me) || me->endOnDelete == 0) {
        // A thread cannot join itself, and one that is not to be ended goes on: the closer joins it.
        me->hThread = nullptr;
        RiCHdlCls_requestClose(record);
        return;
    }
    releaseGate(record, true);
    RiCOSNT_closeThreadHandle(record);
    // NOTE: cleared only after the join: until it has ended, the thread still reads its own descriptor.
    me->hThread = nullptr;
}

bool RiCOSTask_setPriority(RiCOSTask* me, int /*priority*/) { return me != nullptr && me->hThread != nullptr; }

bool RiCOSTask_suspend(RiCOSTask* me)
{
    if (me == nullptr || me->hThread == nullptr || me->wrapped != 0) {
        return false;
    }
    std::lock_guard<std::mutex> hold(me->hThread->gateMutex);
    return !me->hThread->released;
}

bool RiCOSTask_resume(RiCOSTask* me)
{
    if (me == nullptr || me->hThread == nullptr || me->wrapped != 0) {
        return false;
    }
    releaseGate(me->hThread, false);
    return true;
}

bool RiCOSTask_start(RiCOSTask* me) { return RiCOSTask_resume(me); }

RiCOSThreadId RiCOSTask_getThreadId(const RiCOSTask* me) { return me == nullptr ? 0 : me->threadId; }

RiCOSThreadId ric_detail::assignThreadId()
{
    ric_detail::currentThreadId = nextThreadId.fetch_add(1);
    return ric_detail::currentThreadId;
}

void RiCOSNT_closeThreadHandle(RiCOSThread* handle)
{
    if (handle == nullptr) {
        return;
    }
    if (handle->thread.joinable()) {
        handle->thread.join();
    }
    delete handle;
}

void RiCOSNT_detachThread(RiCOSThread* handle)
{
    if (handle == nullptr) {
        return;
    }
    if (handle->thread.joinable()) {
        handle->thread.detach();
    }
    delete handle;
}

// Message queue --------------------------------------------------------------------------------------------

namespace {

uint32_t batchTaken(RiCOSMessageQueue* me)
{
    return std::atomic_ref<uint32_t>(me->batchTaken).load(std::memory_order_relaxed);
}

bool batchHolds(RiCOSMessageQueue* me) { return static_cast<int>(batchTaken(me)) < me->batchSize; }

void mirrorCount(RiCOSMessageQueue* me)
{
    std::atomic_ref<uint32_t>(me->pending)
        .store(static_cast<uint32_t>(RiCPackedQueue_getCount(&me->queue)), std::memory_order_release);
}

// Under the lock: takes the waiter's registration; the descriptor to signal it through when a waiter is to
// be woken (-2 for the event, -1 for no waiter).
int takeWaiter(RiCOSMessageQueue* me)
{
    const bool wake = me->waiting != 0;
    me->waiting = 0;
    return !wake ? -1 : me->wakeFd >= 0 ? me->wakeFd : -2;
}

// After the lock: wakes the waiter takeWaiter found (out of line: most puts find none).
[[gnu::noinline]] void wakeWaiter(RiCOSMessageQueue* me, int taken)
{
    if (taken == -2) {
        RiCOSEvent_signal(&me->event);
    } else if (taken >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(taken, &one, sizeof one);
    }
}

void signalWaiter(RiCOSMessageQueue* me, int taken)
{
    if (taken != -1) {
        wakeWaiter(me, taken);
    }
}

} // namespace

bool RiCOSNT_queueInit(RiCOSMessageQueue* me, uint8_t growable, int capacity)
{
    if (me == nullptr) {
        return false;
    }
    RiCPackedQueue_init(&me->queue, capacity < 0 ? RiCTask_DEFAULT_QUEUE_SIZE : capacity, growable == 0 ? 1 : 0);
    me->batchSize = 0;
    me->batchTaken = 0;
    me->looking = 0;
    me->dryRuns = 0;
    // Registered before the getter first relies on it.
    processBarrierAvailable();
    // Held only for one put, refill of the batch or look at the items.
    me->lock.held = 0;
    me->lock.sleepers = 0;
    me->pending = 0;
    me->waiting = 0;
    me->wakeFd = -1;
    me->tick = nullptr;
    me->waitFn = nullptr;
    me->readyFn = nullptr;
    me->waitArgument = nullptr;
    me->tickDue = RiCOS_NO_TICK_DUE;
    return RiCOSEvent_create(&me->event);
}

namespace {

// The put of both kinds; `wakes`: a waiter is woken now.
bool put(RiCOSMessageQueue* me, RiCEvent* event, bool wakes)
{
    if (me == nullptr) {
        return false;
    }
    RiCOSShortLock_lock(&me->lock);
    const bool stored = RiCPackedQueue_put(&me->queue, event);
    mirrorCount(me);
    const int taken = wakes && stored ? takeWaiter(me) : -1;
    RiCOSShortLock_unlock(&me->lock);
    signalWaiter(me, taken);
    return stored;
}

// What a pollable queue's waiter sleeps on, read with its registration.
struct PollWait {
    int fd;
    RiCOSTickTimer* tick;
    RiCOSWaitFn wait;
    RiCOSReadyFn ready;
    void* argument;
};

// The tick boundary a hosted timer's callback is next wanted at; false when the timer has stopped, or
// stands because the framework is ending (the waiter then sleeps without a time limit).
bool tickDeadline(RiCOSTickTimer* tick, timespec* deadline)
{
    pthread_mutex_lock(&tick->mutex);
    const bool runs = loadFlag(&tick->stop) == 0 && RiCTask_isFrameworkEnding() == 0;
    *deadline = tickerWake(tick);
    pthread_mutex_unlock(&tick->mutex);
    return runs;
}

bool reached(const timespec& deadline)
{
    const timespec now = monotonicNow();
    return now.tv_sec != deadline.tv_sec ? now.tv_sec > deadline.tv_sec : now.tv_nsec >= deadline.tv_nsec;
}

// The hosted timer's callback, when its boundary has come and the timer still runs.
void serveTick(RiCOSTickTimer* tick)
{
    pthread_mutex_lock(&tick->mutex);
    const bool due = loadFlag(&tick->stop) == 0 && reached(tickerWake(tick));
    const RiCOSTickCallback callback = tick->callback;
    void* argument = tick->argument;
    pthread_mutex_unlock(&tick->mutex);
    if (due && callback != nullptr && RiCTask_isFrameworkEnding() == 0) {
        callback(argument);
    }
}

// The queue's descriptor alone, until it is readable or `deadline` passes.
uint8_t pollQueueOnly(void* /*argument*/, int queueFd, const timespec* deadline)
{
    pollfd polled{queueFd, POLLIN, 0};
    timespec left{};
    if (deadline != nullptr) {
        const timespec now = monotonicNow();
        const int64_t ns =
            (static_cast<int64_t>(deadline->tv_sec) - now.tv_sec) * 1000000000LL + (deadline->tv_nsec - now.tv_nsec);
        left = ns > 0 ? timespec{static_cast<time_t>(ns / 1000000000LL), static_cast<long>(ns % 1000000000LL)}
                      : timespec{0, 0};
    }
    return ppoll(&polled, 1, deadline != nullptr ? &left : nullptr, nullptr) > 0 && (polled.revents & POLLIN) != 0 ? 1
                                                                                                                   : 0;
}

// A pollable queue's sleep: in the caller's function or on the descriptor alone, to the hosted tick's next
// boundary at most, which is then served on this thread.
void pollWait(RiCOSMessageQueue* me, const PollWait& poll)
{
    timespec deadline{};
    const bool timed = poll.tick != nullptr && tickDeadline(poll.tick, &deadline);
    const RiCOSWaitFn wait = poll.wait != nullptr ? poll.wait : pollQueueOnly;
    const bool signalled = wait(poll.argument, poll.fd, timed ? &deadline : nullptr) != 0;
    // Woken otherwise, the waiter withdraws its registration; a signal given meanwhile is read at the next
    // wait, which then only looks at the queue once more.
    RiCOSShortLock_lock(&me->lock);
    me->waiting = 0;
    RiCOSShortLock_unlock(&me->lock);
    if (poll.ready != nullptr) {
        poll.ready(poll.argument);
    }
    if (signalled) {
        uint64_t count = 0;
        [[maybe_unused]] const ssize_t got = read(poll.fd, &count, sizeof count);
    }
    if (timed) {
        serveTick(poll.tick);
    }
}

} // namespace

bool RiCOSNT_queuePut(RiCOSMessageQueue* me, RiCEvent* event, uint8_t /*flag*/) { return put(me, event, true); }

bool RiCOSNT_queuePutQuiet(RiCOSMessageQueue* me, RiCEvent* event) { return put(me, event, false); }

namespace {

// The getter's next item of the batch, claimed against the looks under the lock.
RiCEvent* takeBatched(RiCOSMessageQueue* me)
{
    const uint32_t at = batchTaken(me);
    std::atomic_ref<uint32_t> taken(me->batchTaken);
    // The claim is stored before `looking` is read: in program order, the look's process-wide barrier
    // answers for the processor; without that barrier, both sides order the two by sequentially consistent
    // operations.
    if (processBarrierAvailable()) {
        taken.store(at + 1, std::memory_order_relaxed);
        std::atomic_signal_fence(std::memory_order_seq_cst);
    } else {
        taken.exchange(at + 1, std::memory_order_seq_cst);
    }
    if (std::atomic_ref<uint32_t>(me->looking).load(std::memory_order_seq_cst) != 0) {
        // A look may have the item: it holds the lock until it is through.
        RiCOSShortLock_lock(&me->lock);
        RiCOSShortLock_unlock(&me->lock);
    }
    return me->batch[at];
}

// Lets a stream's items gather in the queue, briefly (see QUEUE_GATHER_SPINS).
void gather(RiCOSMessageQueue* me)
{
    for (int i = 0; i < QUEUE_GATHER_SPINS; ++i) {
        if (i % QUEUE_GATHER_LOOK_EVERY == 0 &&
            std::atomic_ref<uint32_t>(me->pending).load(std::memory_order_relaxed) >= RiCOS_QUEUE_BATCH) {
            return;
        }
        RiCOSNT_cpuRelax();
    }
}

} // namespace

RiCEvent* RiCOSNT_queueGet(RiCOSMessageQueue* me)
{
    if (me == nullptr) {
        return nullptr;
    }
    if (batchHolds(me)) {
        return takeBatched(me);
    }
    // An empty queue answers without its lock; a put racing with this check is seen by the next wait.
    if (std::atomic_ref<uint32_t>(me->pending).load(std::memory_order_acquire) == 0) {
        return nullptr;
    }
    if (me->dryRuns == QUEUE_DRY_RUNS_TO_GATHER) {
        gather(me);
    }
    // Every item there is, up to a batch, in one hold of the lock: the getter leaves the lock and the queue's
    // header to the putters for that many items.
    RiCOSShortLock_lock(&me->lock);
    int size = 0;
    while (size < RiCOS_QUEUE_BATCH) {
        void* item = RiCPackedQueue_get(&me->queue);
        if (item == nullptr) {
            break;
        }
        me->batch[size++] = static_cast<RiCEvent*>(item);
    }
    me->batchSize = size;
    if (size == RiCOS_QUEUE_BATCH) {
        me->dryRuns = 0;
    }
    std::atomic_ref<uint32_t>(me->batchTaken).store(0, std::memory_order_relaxed);
    mirrorCount(me);
    RiCOSShortLock_unlock(&me->lock);
    return size != 0 ? takeBatched(me) : nullptr;
}

void RiCOSNT_queueWait(RiCOSMessageQueue* me, const uint8_t* stop)
{
    if (me == nullptr) {
        return;
    }
    const auto stopped = [stop] { return stop != nullptr && loadFlag(stop) != 0; };
    if (batchHolds(me)) {
        return;
    }
    for (int i = 0; i < QUEUE_WAIT_SPINS; ++i) {
        if (std::atomic_ref<uint32_t>(me->pending).load(std::memory_order_acquire) != 0) {
            if (me->dryRuns < QUEUE_DRY_RUNS_TO_GATHER) {
                ++me->dryRuns;
            }
            return;
        }
        if (stopped()) {
            return;
        }
        RiCOSNT_cpuRelax();
    }
    me->dryRuns = 0; // the stream has paused: the next items are taken as they come
    RiCOSShortLock_lock(&me->lock);
    if (!RiCPackedQueue_isEmpty(&me->queue) || stopped()) {
        RiCOSShortLock_unlock(&me->lock);
        return;
    }
    // NOTE: on the event every registration is answered by exactly one signal (a put or a wake), so none is
    // left over; a pollable queue's waiter may withdraw its registration, see pollWait.
    me->waiting = 1;
    const PollWait poll{me->wakeFd, me->tick, me->waitFn, me->readyFn, me->waitArgument};
    RiCOSShortLock_unlock(&me->lock);
    if (poll.fd < 0) {
        RiCOSEvent_wait(&me->event, RiCOS_INFINITE);
    } else {
        pollWait(me, poll);
    }
}

void RiCOSNT_queueWake(RiCOSMessageQueue* me)
{
    if (me == nullptr) {
        return;
    }
    RiCOSShortLock_lock(&me->lock);
    const int taken = takeWaiter(me);
    RiCOSShortLock_unlock(&me->lock);
    signalWaiter(me, taken);
}

bool RiCOSNT_queueMakePollable(RiCOSMessageQueue* me)
{
    if (me == nullptr) {
        return false;
    }
    RiCOSShortLock_lock(&me->lock);
    const bool pollable = me->wakeFd >= 0;
    RiCOSShortLock_unlock(&me->lock);
    if (pollable) {
        return true;
    }
    const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    RiCOSShortLock_lock(&me->lock);
    const bool raced = me->wakeFd >= 0;
    // A waiter that sleeps on the event already is woken there and sleeps in poll from its next wait on.
    const int taken = raced ? -1 : takeWaiter(me);
    if (!raced) {
        me->wakeFd = fd;
    }
    RiCOSShortLock_unlock(&me->lock);
    if (raced) {
        close(fd);
    }
    signalWaiter(me, taken);
    return true;
}

bool RiCOSNT_queueSetWait(RiCOSMessageQueue* me, RiCOSWaitFn wait, RiCOSReadyFn ready, void* argument)
{
    if (!RiCOSNT_queueMakePollable(me)) {
        return false;
    }
    RiCOSShortLock_lock(&me->lock);
    me->waitFn = wait;
    me->readyFn = ready;
    me->waitArgument = argument;
    const int taken = takeWaiter(me);
    RiCOSShortLock_unlock(&me->lock);
    signalWaiter(me, taken);
    return true;
}

bool RiCOSNT_queueIsEmpty(RiCOSMessageQueue* me)
{
    if (me == nullptr) {
        return true;
    }
    RiCOSShortLock_lock(&me->lock);
    const bool empty = RiCPackedQueue_isEmpty(&me->queue) && !batchHolds(me);
    RiCOSShortLock_unlock(&me->lock);
    return empty;
}

bool RiCOSNT_queueIsFull(RiCOSMessageQueue* me)
{
    if (me == nullptr) {
        return false;
    }
    RiCOSShortLock_lock(&me->lock);
    const bool full = RiCPackedQueue_isFixedAndFull(&me->queue);
    RiCOSShortLock_unlock(&me->lock);
    return full;
}

void RiCOSNT_queueForEach(RiCOSMessageQueue* me, void (*visit)(RiCEvent* event, void* context), void* context)
{
    if (me == nullptr) {
        return;
    }
    RiCOSShortLock_lock(&me->lock);
    // The batch holds the oldest items; those the getter has not claimed yet are looked at.
    if (batchHolds(me)) {
        std::atomic_ref<uint32_t> looking(me->looking);
        looking.exchange(1, std::memory_order_seq_cst);
        // NOTE: registered, the barrier does not fail.
        if (processBarrierAvailable()) {
            syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0);
        }
        const auto from = static_cast<int>(std::atomic_ref<uint32_t>(me->batchTaken).load(std::memory_order_seq_cst));
        for (int at = from; at < me->batchSize; ++at) {
            visit(me->batch[at], context);
        }
        looking.store(0, std::memory_order_release);
    }
    struct Visit {
        void (*visit)(RiCEvent* event, void* context);
        void* context;
    } queued{visit, context};
    RiCPackedQueue_forEach(
        &me->queue,
        [](void* item, void* each) {
            auto* v = static_cast<Visit*>(each);
            v->visit(static_cast<RiCEvent*>(item), v->context);
        },
        &queued);
    RiCOSShortLock_unlock(&me->lock);
}

bool RiCOSNT_queueCancel(RiCOSMessageQueue* me, RiCEvent* event)
{
    if (me == nullptr || event == nullptr) {
        return false;
    }
    struct Search {
        RiCEvent* event;
        bool found;
    } search{event, false};
    RiCOSNT_queueForEach(
        me,
        [](RiCEvent* item, void* context) {
            auto* s = static_cast<Search*>(context);
            if (item == s->event) {
                s->event->id = RiC_CANCELLED_EVENT_ID;
                s->found = true;
            }
        },
        &search);
    return search.found;
}

void RiCOSNT_queueCopyToList(RiCOSMessageQueue* me, RiCList* list)
{
    RiCOSNT_queueForEach(
        me, [](RiCEvent* item, void* context) { RiCList_addLast(static_cast<RiCList*>(context), item); }, list);
}

void RiCOSNT_queueServeTick(RiCOSMessageQueue* me)
{
    if (me == nullptr) {
        return;
    }
    RiCOSShortLock_lock(&me->lock);
    RiCOSTickTimer* tick = me->tick;
    RiCOSShortLock_unlock(&me->lock);
    if (tick != nullptr) {
        serveTick(tick);
    }
}

void RiCOSNT_queueCleanup(RiCOSMessageQueue* me)
{
    if (me == nullptr) {
        return;
    }
    RiCPackedQueue_cleanup(&me->queue);
    me->pending = 0;
    me->batchSize = 0;
    me->batchTaken = 0;
    RiCOSEvent_close(&me->event);
    if (me->wakeFd >= 0) {
        close(me->wakeFd);
        me->wakeFd = -1;
    }
    me->tick = nullptr;
    me->tickDue = RiCOS_NO_TICK_DUE;
    me->waitFn = nullptr;
    me->readyFn = nullptr;
    me->waitArgument = nullptr;
}

// Semaphores -----------------------------------------------------------------------------------------------

bool RiCOSSemaphore_create(RiCOSSemaphore* me, long initialCount, long maximum, const char* /*name*/)
{
    if (me == nullptr) {
        return false;
    }
    pthread_mutex_init(&me->mutex, nullptr);
    initMonotonicCond(&me->cond);
    me->count = initialCount;
    me->maximum = maximum;
    me->created = 1;
    return true;
}

void RiCOSSemaphore_close(RiCOSSemaphore* me)
{
    if (me == nullptr || me->created == 0) {
        return;
    }
    me->created = 0;
    pthread_cond_destroy(&me->cond);
    pthread_mutex_destroy(&me->mutex);
}

bool RiCOSSemaphore_release(RiCOSSemaphore* me)
{
    if (me == nullptr || me->created == 0) {
        return false;
    }
    pthread_mutex_lock(&me->mutex);
    const bool released = me->count < me->maximum;
    if (released) {
        ++me->count;
        pthread_cond_signal(&me->cond);
    }
    pthread_mutex_unlock(&me->mutex);
    return released;
}

bool RiCOSSemaphore_wait(RiCOSSemaphore* me, long timeoutMs)
{
    if (me == nullptr || me->created == 0) {
        return false;
    }
    const timespec deadline = addMilliseconds(monotonicNow(), timeoutMs < 0 ? 0 : static_cast<uint64_t>(timeoutMs));
    pthread_mutex_lock(&me->mutex);
    bool timedOut = false;
    while (me->count == 0 && !timedOut) {
        if (timeoutMs < 0) {
            pthread_cond_wait(&me->cond, &me->mutex);
        } else {
            timedOut = pthread_cond_timedwait(&me->cond, &me->mutex, &deadline) == ETIMEDOUT;
        }
    }
    const bool taken = me->count > 0;
    if (taken) {
        --me->count;
    }
    pthread_mutex_unlock(&me->mutex);
    return taken;
}

// Tick timer -----------------------------------------------------------------------------------------------

bool RiCOSNT_startTickTimer(RiCOSTickTimer* me, uint32_t period, RiCOSTickCallback callback, void* argument,
                            uint8_t realTime)
{
    if (me == nullptr || callback == nullptr) {
        return false;
    }
    me->callback = callback;
    me->argument = argument;
    me->period = realTime != 0 ? (period == 0 ? 1 : period) : 1;
    me->stop = 0;
    me->next = addMilliseconds(monotonicNow(), me->period);
    me->quiet = 0;
    me->host = nullptr;
    me->timerFd = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
    if (me->timerFd < 0) {
        return false;
    }
    pthread_mutex_init(&me->mutex, nullptr);
    if (!RiCOSNT_createThread(&me->tickerThread, tickerMain, me, "tick", 0)) {
        close(me->timerFd);
        pthread_mutex_destroy(&me->mutex);
        return false;
    }
    me->tickerThread.endOnDelete = 1;
    me->tickerThreadId = me->tickerThread.threadId;
    me->timerId = 1;
    RiCOSTask_start(&me->tickerThread);
    return true;
}

uint32_t RiCOSNT_claimTicks(RiCOSTickTimer* me)
{
    pthread_mutex_lock(&me->mutex);
    const timespec now = monotonicNow();
    const int64_t late =
        (static_cast<int64_t>(now.tv_sec) - me->next.tv_sec) * 1000000000LL + (now.tv_nsec - me->next.tv_nsec);
    uint32_t ticks = 0;
    // Once the framework is ending the clock stands. Checked here, under the timer's mutex: a caller that
    // looked before the end began may come only now.
    if (late >= 0 && RiCTask_isFrameworkEnding() == 0) {
        const uint64_t passed = static_cast<uint64_t>(late) / (static_cast<uint64_t>(me->period) * 1000000u) + 1;
        ticks = passed < UINT32_MAX ? static_cast<uint32_t>(passed) : UINT32_MAX;
        me->next = addMilliseconds(me->next, static_cast<uint64_t>(ticks) * me->period);
        // The claimed boundaries were part of the quiet window: the ticker's wake-up stays where it was.
        me->quiet = me->quiet > ticks ? me->quiet - ticks : 0;
        mirrorTickDue(me);
    }
    pthread_mutex_unlock(&me->mutex);
    return ticks;
}

void RiCOSNT_setQuietTicks(RiCOSTickTimer* me, uint32_t quiet)
{
    pthread_mutex_lock(&me->mutex);
    const bool sooner = quiet < me->quiet;
    me->quiet = quiet;
    RiCOSMessageQueue* host = me->host;
    if (sooner && host == nullptr) {
        armTicker(me, tickerWake(me));
    }
    mirrorTickDue(me);
    pthread_mutex_unlock(&me->mutex);
    // The host's waiter reads the boundary after its registration: a sleeping one wakes to read it anew, a
    // busy one reads it before it sleeps.
    if (sooner && host != nullptr) {
        RiCOSNT_queueWake(host);
    }
}

namespace {

// Ends the ticker thread: wakes it at once with the stop flag set and joins it (or hands it to the handle
// closer when the ticker itself asks).
void endTicker(RiCOSTickTimer* me)
{
    pthread_mutex_lock(&me->mutex);
    std::atomic_ref<uint8_t>(me->stop).store(1);
    armTicker(me, timespec{0, 1}); // long past: the timer fires at once
    pthread_mutex_unlock(&me->mutex);
    RiCOSTask_end(&me->tickerThread);
}

// The waiter of `host` serves `tick` (null: none) from its next wait on; a sleeping one wakes to see it.
void serveTickFrom(RiCOSMessageQueue* host, RiCOSTickTimer* tick)
{
    RiCOSShortLock_lock(&host->lock);
    host->tick = tick;
    const int taken = takeWaiter(host);
    RiCOSShortLock_unlock(&host->lock);
    signalWaiter(host, taken);
}

} // namespace

bool RiCOSNT_hostTickTimer(RiCOSTickTimer* me, RiCOSMessageQueue* host)
{
    if (me == nullptr || host == nullptr || me->timerId == 0 || me->timerFd < 0 ||
        RiCOSTask_isCurrentThread(&me->tickerThread) || !RiCOSNT_queueMakePollable(host)) {
        return false;
    }
    // The boundaries and the quiet window stay as they are; only who sleeps to them changes.
    endTicker(me);
    close(me->timerFd);
    me->timerFd = -1;
    pthread_mutex_lock(&me->mutex);
    std::atomic_ref<uint8_t>(me->stop).store(0);
    me->host = host;
    mirrorTickDue(me);
    pthread_mutex_unlock(&me->mutex);
    serveTickFrom(host, me);
    return true;
}

void RiCOSNT_stopTickTimer(RiCOSTickTimer* me)
{
    if (me == nullptr || me->timerId == 0) {
        return;
    }
    pthread_mutex_lock(&me->mutex);
    RiCOSMessageQueue* host = me->host;
    pthread_mutex_unlock(&me->mutex);
    if (host != nullptr) {
        // No thread to end: the host's waiter stops serving the tick. Its mutex stays, as that waiter may still
        // look at the timer once; a later start initialises it again.
        pthread_mutex_lock(&me->mutex);
        std::atomic_ref<uint8_t>(me->stop).store(1);
        mirrorTickDue(me);
        me->callback = nullptr;
        me->argument = nullptr;
        me->host = nullptr;
        pthread_mutex_unlock(&me->mutex);
        serveTickFrom(host, nullptr);
        me->timerId = 0;
        return;
    }
    endTicker(me);
    me->timerId = 0;
    me->callback = nullptr;
    me->argument = nullptr;
    if (me->tickerThreadId != RiCOSNT_getCurrentThreadId()) {
        close(me->timerFd);
        pthread_mutex_destroy(&me->mutex);
    }
}

// Handle closer --------------------------------------------------------------------------------------------

bool RiCOSNT_startHandleCloser()
{
    RiCHdlCls* closer = RiCHdlCls_getInstance(RiCOSNT_closeThreadHandle);
    if (closer == nullptr || !RiCReactive_startBehavior(&closer->reactive)) {
        return false;
    }
    return RiCTask_start(&closer->task);
}
