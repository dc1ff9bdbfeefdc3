// Tasks: a thread with a message queue of events and the event loop that hands them to their objects.
#pragma once

#include <cstdint>

#include "framework/RiCOSNT.h"

struct RiCEvent;
struct RiCReactive;
struct RiCTask;

// A record whose first member is a function run instead of the event loop.
struct RiCTaskRunHook {
    RiCReactive* (*run)(RiCTask* task);
};

constexpr int RiCTask_DEFAULT_QUEUE_SIZE = 100;

// Internal errors of the module (RiCOxf_onError("RiCTask", id)).
constexpr int RiCTask_ERROR_NO_DESTINATION = 1; // a queued event without a destination: disposed of unseen

struct RiCTask {
    RiCOSCriticalSection lock; // held around each dispatch when guarded
    RiCOSTask thread;
    RiCOSMessageQueue queue;
    RiCTaskRunHook* runHook;
    uint8_t guarded;
    uint8_t initialised;
    void* core;            // simulated-time core; always null here
    uint8_t stopRequested; // ends the loop cooperatively (atomic access)
    int priority;
    // Who holds the lock through RiCTask_lock (atomic access; 0 for none), how deep, and whether an event it
    // queued meanwhile still has to wake the loop: the loop would only wait for the lock at once.
    RiCOSThreadId lockOwner;
    int lockDepth;
    uint8_t wakeOnUnlock;
};

bool RiCTask_init(RiCTask* me, uint8_t adoptCurrentThread, const char* name, uint32_t stackSize, int queueSize,
                  uint8_t growable, RiCTaskRunHook* runHook);
// Name none, default stack, a growable queue of 100, no run hook.
bool RiCTask_initDefaults(RiCTask* me, uint8_t adoptCurrentThread);
bool RiCTask_initWithPriority(RiCTask* me, uint8_t adoptCurrentThread, const char* name, int priority,
                              uint32_t stackSize, int queueSize, uint8_t growable, RiCTaskRunHook* runHook);
void RiCTask_cleanup(RiCTask* me);
RiCTask* RiCTask_create(uint8_t adoptCurrentThread, const char* name, uint32_t stackSize, int queueSize,
                        uint8_t growable, RiCTaskRunHook* runHook);
void RiCTask_destroy(RiCTask* me);

bool RiCTask_queueEvent(RiCTask* me, RiCEvent* event, uint8_t flag);
void RiCTask_scheduleTimeout(RiCTask* me, uint32_t delayMs, int16_t timeoutId, RiCReactive* dest, uint32_t arg);
void RiCTask_cancelTimeout(RiCTask* me, int16_t timeoutId, RiCReactive* dest);
void RiCTask_cancelAllOf(RiCTask* me, RiCReactive* reactive);

RiCTask* RiCTask_getMainTask();
RiCTask* RiCTask_startMain(uint8_t fork);
// Dispatches the queued events on the calling thread until the queue is empty (or until an object that
// owns the thread terminates, which is returned). The event loop's inner part.
RiCReactive* RiCTask_processEvents(RiCTask* me);
RiCReactive* RiCTask_runEventLoop(RiCTask* me);
int RiCTask_threadEntry(RiCTask* me);
// Ends the task's loop cooperatively and joins its thread (never the calling thread).
void RiCTask_stop(RiCTask* me);

RiCTask* RiCTask_findByThreadId(RiCOSThreadId id);
RiCTask* RiCTask_findCurrent();

bool RiCTask_setPriority(RiCTask* me, int priority);
bool RiCTask_suspend(RiCTask* me);
bool RiCTask_resume(RiCTask* me);
bool RiCTask_start(RiCTask* me);
void RiCTask_lock(RiCTask* me);
void RiCTask_unlock(RiCTask* me);
void RiCTask_setGuarded(RiCTask* me, uint8_t flag); // ORs the flag in
void RiCTask_setEndOnDelete(RiCTask* me, uint8_t flag);
// The task's loop serves the framework's real-time tick in place of a ticker thread: it sleeps at most to the
// next tick boundary at which a timeout falls due and ticks there itself, and while it works through its
// queue it ticks between events once a boundary has passed. For a task whose loop runs as long
// as the framework does; on its thread nothing may wait for a timeout outside the loop (RiCTimer_delay).
// Call it before the loop runs. False when the tick is external, in simulated time or hosted already.
bool RiCTask_hostTick(RiCTask* me);
// The loop sleeps in `wait` and then calls `ready` (see RiCOSWaitFn) from its next wait on; null for its own
// sleep. `argument` stays valid while the loop runs. Call it before the loop runs.
bool RiCTask_setWaitHook(RiCTask* me, RiCOSWaitFn wait, RiCOSReadyFn ready, void* argument);

// Framework-wide cleanup of every task but the main task; the task running on the calling thread is
// returned instead of being ended.
RiCTask* RiCTask_cleanupAll();
// Tears the main task and the registry down (framework teardown).
void RiCTask_cleanupMain();
uint8_t RiCTask_isFrameworkEnding();
