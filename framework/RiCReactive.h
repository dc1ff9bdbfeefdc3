// Reactive objects: the header at the start of every state machine, its operations table, starting the
// behaviour, sending, consuming one event with the bounded loop of null transitions, and destruction.
#pragma once

#include <cstdint>

#include "framework/RiCCacheLine.h"
#include "framework/RiCEvent.h"

struct RiCTask;
struct RiCProtected;
struct IRiCReactive;

// The operations table of a reactive class; one constant table per class, slots not filled stay null.
struct RiCReactiveOps {
    int (*dispatchEvent)(void* owner, int16_t id) = nullptr;                  // 0: not consumed
    void (*enterInitialState)(void* owner) = nullptr;                         // called once by startBehavior
    void (*reserved2)(void* owner) = nullptr;                                 // always null
    void (*destroy)(void* owner) = nullptr;                                   // cleanup and free of a heap object
    int (*consumeEvent)(RiCReactive* reactive, RiCEvent* event) = nullptr;    // replaces the standard consume step
    void (*unhandledEvent)(RiCReactive* reactive, RiCEvent* event) = nullptr; // called when consume yields 0
    void (*reserved6)(RiCReactive* reactive, RiCEvent* event) = nullptr;      // always null
    void (*cleanup)(RiCReactive* reactive) = nullptr;                         // replaces RiCReactive_cleanup on destroy
    void (*freeReactive)(RiCReactive* reactive) = nullptr;                    // replaces free when destroyed
};

// Bits of RiCReactive.status.
constexpr uint32_t RiCReactive_NULL_CONFIGS_MASK = 0xFFFFu; // active states owning a triggerless transition
constexpr uint32_t RiCReactive_TERMINATED = 0x10000u;
constexpr uint32_t RiCReactive_BEING_DESTROYED = 0x20000u;
constexpr uint32_t RiCReactive_HEAP_ALLOCATED = 0x40000u;
constexpr uint32_t RiCReactive_STARTED = 0x80000u;
constexpr uint32_t RiCReactive_DEFERRED_NULL_STEPS = 0x100000u;

constexpr uint32_t RiCReactive_MAX_NULL_STEPS = 100; // null steps that may follow one event

// Results of RiCReactive_dispatchFromTask.
constexpr int RiCReactive_NOT_CONSUMED = 0;
constexpr int RiCReactive_CONSUMED = 1;
constexpr int RiCReactive_REFUSED_DESTROYED = 2;
constexpr int RiCReactive_NOW_TERMINATED = 3;

// NOTE: the first member of every controller object. A sender on another thread reads `task` and `status`
// for each send while the dispatching thread writes `currentEvent` and `busy` for each event: the gaps keep
// each of those on cache lines of its own (RiC_CACHE_LINE), the fields in their order.
struct RiCReactive {
    const RiCReactiveOps* ops;
    const IRiCReactive* iface; // the shared interface record
    RiCEvent startEvent;       // id RiC_START_EVENT_ID, dest this object, never deleted
    void* owner;               // the object the table's functions expect; the object itself
    RiCTask* task;             // queues and dispatches this object's events; never null after init
    char apartFromTask[RiC_CACHE_LINE];
    RiCEvent* currentEvent; // the event being dispatched; null between dispatches
    char apartFromCurrentEvent[RiC_CACHE_LINE];
    RiCProtected* guard; // optional lock held around each dispatch
    uint32_t status;
    uint32_t maxNullSteps;
    char apartFromStatus[RiC_CACHE_LINE];
    uint8_t busy;         // 1 while consuming (re-entrancy guard)
    uint8_t ownsThread;   // termination ends the task's loop
    uint8_t guarded;      // asks the task to hold its lock around dispatch
    uint8_t* deletedFlag; // set only during startBehavior; termination writes 1 through it
};

bool RiCReactive_init(RiCReactive* me, void* owner, RiCTask* task, const RiCReactiveOps* ops);
void RiCReactive_cleanup(RiCReactive* me);
// On the plain heap (malloc and free), like every object flagged heap-allocated.
RiCReactive* RiCReactive_create(void* owner, RiCTask* task, const RiCReactiveOps* ops);
void RiCReactive_destroy(RiCReactive* me);

void RiCReactive_setTask(RiCReactive* me, RiCTask* task, uint8_t ownsThread);
RiCTask* RiCReactive_getTask(const RiCReactive* me);
void RiCReactive_setOwnsThread(RiCReactive* me, uint8_t flag);

bool RiCReactive_startBehavior(RiCReactive* me);
bool RiCReactive_sendEvent(RiCReactive* me, RiCEvent* event, uint8_t flag);

// Identity conversion of a model event (whose first member is the RiCEvent header); null stays null.
inline RiCEvent* RiCReactive_asEvent(void* event) { return static_cast<RiCEvent*>(event); }

int RiCReactive_consumeEvent(RiCReactive* me, RiCEvent* event);
bool RiCReactive_runNullSteps(RiCReactive* me);
int RiCReactive_dispatchFromTask(RiCReactive* me, RiCEvent* event);
void RiCReactive_requestDestroy(RiCReactive* me);

void RiCReactive_incNullConfigs(RiCReactive* me);
void RiCReactive_decNullConfigs(RiCReactive* me);

void RiCReactive_setHeapAllocated(RiCReactive* me, uint8_t flag);
bool RiCReactive_isHeapAllocated(const RiCReactive* me);
void RiCReactive_setTerminated(RiCReactive* me, uint8_t flag);
bool RiCReactive_isTerminated(const RiCReactive* me);
void RiCReactive_setStarted(RiCReactive* me, uint8_t flag);
bool RiCReactive_isStarted(const RiCReactive* me);
void RiCReactive_setDeferredNullSteps(RiCReactive* me, uint8_t flag);
bool RiCReactive_isDeferredNullSteps(const RiCReactive* me);
void RiCReactive_setBeingDestroyed(RiCReactive* me, uint8_t flag);
bool RiCReactive_isBeingDestroyed(const RiCReactive* me);
void RiCReactive_setGuard(RiCReactive* me, RiCProtected* guard);
void RiCReactive_setGuarded(RiCReactive* me, uint8_t flag);

// Framework-wide: release destroyed objects at once instead of on their destroy event (never set here).
void RiCOxf_setDestroyImmediately(uint8_t flag);
uint8_t RiCOxf_getDestroyImmediately();
