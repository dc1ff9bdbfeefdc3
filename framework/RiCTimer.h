// The timer manager: the framework clock, the pending timeouts ordered by due time, the fired ones, and the
// tick that fires what is due.
#pragma once

#include <atomic>
#include <cstdint>

#include "framework/RiCCollection.h"
#include "framework/RiCHeap.h"
#include "framework/RiCOSNT.h"

struct RiCTimeout;
struct RiCReactive;

constexpr uint32_t RiCTimer_DEFAULT_TICK_PERIOD = 100; // ms
constexpr uint32_t RiCTimer_DEFAULT_MAX_TIMEOUTS = 100;
constexpr uint32_t RiCTimer_CLOCK_WRAP = 0x80000000u; // the clock stays below this (31 bits)
constexpr uint32_t RiCTimer_CLOCK_MASK = 0x7FFFFFFFu;
// The longest span one timeout is armed for at a time; a longer delay is re-armed in parts.
constexpr uint32_t RiCTimer_MAX_SPAN = 0x40000000u;

// Internal errors of the module (RiCOxf_onError("RiCTimer", id)).
constexpr int RiCTimer_ERROR_HEAP_INSERT = 1;    // no room for a scheduled timeout: it is not scheduled
constexpr int RiCTimer_ERROR_QUEUE_REFUSED = 2;  // a full fixed queue refused a fired timeout: it is dropped
constexpr int RiCTimer_ERROR_NO_DESTINATION = 3; // a fired timeout without a destination task: dropped

struct RiCTimerManager {
    RiCOSTickTimer tickTimer;
    RiCHeap pending;     // scheduled timeouts; the root is due first
    RiCCollection fired; // queued to their task and not yet disposed of
    // Guards pending, fired, now, the index and the timeout pool; never recursive. Each arm, cancel and tick
    // is one short hold of it, so it is a short lock: one atomic exchange to take, a store to give back.
    RiCOSShortLock lock;
    void* externalTimer; // what a tick-timer start hook returned
    uint32_t tickPeriod; // ms
    uint32_t now;        // the framework clock in ms
    uint8_t realTime;    // 1: the clock follows real time; 0: simulated time
    RiCOSCriticalSection busyLock;
    int32_t busyCount; // task loops working through their queues
    uint8_t initialised;
    uint8_t quietTicks; // 1: the own ticker sleeps through ticks in which nothing falls due (real time)
    // Every pending and fired timeout by (dest, timeoutId), so that a cancel finds its timeout at once.
    RiCTimeout** buckets; // bucketCount chains through RiCTimeout.sameKey
    uint32_t bucketCount; // a power of two, or 0 before the first timeout is scheduled
    uint32_t indexed;     // timeouts in the index
    // The number of this run of the manager (never 0 while initialised, 0 otherwise): timeouts a thread has
    // disposed of wait for that thread's next hold of the lock only within one run.
    std::atomic<uint32_t> generation;
};

RiCTimerManager* RiCTimer_getManager();
bool RiCTimer_init(RiCTimerManager* me, uint32_t tickPeriod, uint32_t maxTimeouts, uint8_t realTime);
void RiCTimer_cleanup(RiCTimerManager* me);
// Stops the own tick timer (no tick from here on); an external one is stopped by the cleanup.
void RiCTimer_stopTick(RiCTimerManager* me);
// The own real-time ticker's thread ends and the waiter of `queue` serves the tick (RiCOSNT_hostTickTimer);
// false for an external or simulated-time tick and when the ticker does not run.
bool RiCTimer_hostTick(RiCTimerManager* me, RiCOSMessageQueue* queue);
void RiCTimer_schedule(RiCTimerManager* me, RiCTimeout* timeout);
// Takes a timeout from the pool and schedules it, in one step (RiCTask_scheduleTimeout); the pool-empty
// line and nothing scheduled when the pool is empty.
void RiCTimer_scheduleNew(RiCTimerManager* me, uint32_t delayMs, int16_t timeoutId, RiCReactive* dest, uint32_t arg);
// The timeout pool's two ends, under the manager's lock: RiCTimeout_create and RiCTimeout_destroy.
RiCTimeout* RiCTimer_newTimeout(RiCTimerManager* me, int16_t timeoutId, RiCReactive* dest, uint32_t delay,
                                uint32_t arg);
void RiCTimer_deleteTimeout(RiCTimerManager* me, RiCTimeout* timeout);
// The disposal of a fired timeout by its event loop: from here on the manager no longer finds it, and its
// block goes back to the pool the next time the calling thread holds the manager's lock (no lock now).
void RiCTimer_disposeTimeout(RiCTimerManager* me, RiCTimeout* timeout);
// Gives back what the calling thread has disposed of (an event loop calls it before it sleeps).
void RiCTimer_takeBackDisposed(RiCTimerManager* me);
void RiCTimer_cancel(RiCTimerManager* me, int16_t timeoutId, RiCReactive* dest);
void RiCTimer_fireDue(RiCTimerManager* me);
void RiCTimer_tick(RiCTimerManager* me);
uint32_t RiCTimer_getNow(RiCTimerManager* me);
void RiCTimer_setNow(RiCTimerManager* me, uint32_t now);
// Removes a timeout from the fired collection, or from pending, wherever the manager keeps it (called by its
// cleanup).
void RiCTimer_forget(RiCTimerManager* me, RiCTimeout* timeout);

// The busy-task counter (simulated time jumps the clock only while no task works).
void RiCTimer_incBusy(RiCTimerManager* me);
void RiCTimer_decBusy(RiCTimerManager* me);

// Blocks the calling thread until `ms` of framework time have passed.
struct RiCTimerDelay {
    RiCOSEvent event;
    uint8_t waiting;
};
void RiCTimer_delay(RiCTimerDelay* delay, uint32_t ms);
