// Events: the header every event starts with, the framework's own event identifiers and the timeout event.
#pragma once

#include <cstdint>

struct RiCReactive;
struct RiCEvent;

using RiCEventDeleteFn = void (*)(RiCEvent* event);

// Framework event identifiers; model identifiers are package * 100 + n and always positive.
constexpr int16_t RiC_NULL_EVENT_ID = -1;      // drives triggerless transitions; also written into a dead event
constexpr int16_t RiC_TIMEOUT_EVENT_ID = -2;   // a RiCTimeout
constexpr int16_t RiC_CANCELLED_EVENT_ID = -3; // a fired timeout cancelled before its dispatch: skipped
constexpr int16_t RiC_ANY_TIMEOUT_ID = -4;     // timeout-id wildcard: matches every timeout of one object
constexpr int16_t RiC_START_EVENT_ID = -5;     // runs the deferred null steps of the initial configuration
constexpr int16_t RiC_DESTROY_EVENT_ID = -6;   // the only event an object being destroyed still accepts
constexpr int16_t RiC_DELAY_TIMEOUT_ID = -1;   // timeout id of the framework's internal delay

// NOTE: the header of every event; model events put their arguments after it (first member). The id sits
// before the reserved word so that the header packs into 24 bytes.
struct RiCEvent {
    RiCReactive* dest;         // destination; set by init and again by every send
    RiCEventDeleteFn deleteFn; // disposal after dispatch; null means RiCEvent_destroy
    uint8_t deleteAfterUse;    // 1: the event loop disposes of the event; 0 only for embedded start events
    uint8_t frameworkFlag;     // 1 only on the handle closer's close requests
    int16_t id;
    uint32_t reserved;
};
static_assert(sizeof(RiCEvent) == 24, "the event header packs into three words");

void RiCEvent_init(RiCEvent* me, int16_t id, RiCReactive* dest);
void RiCEvent_cleanup(RiCEvent* me);
RiCEvent* RiCEvent_create(int16_t id, RiCReactive* dest);
void RiCEvent_destroy(RiCEvent* me);
// Disposes of an event after its dispatch: deleteFn, or RiCEvent_destroy; nothing unless deleteAfterUse.
void RiCEvent_dispose(RiCEvent* me);

RiCReactive* RiCEvent_getDestination(const RiCEvent* me);
void RiCEvent_setDestination(RiCEvent* me, RiCReactive* dest);
int16_t RiCEvent_getId(const RiCEvent* me); // RiC_CANCELLED_EVENT_ID for a null event
void RiCEvent_setId(RiCEvent* me, int16_t id);
uint8_t RiCEvent_getDeleteAfterUse(const RiCEvent* me);
void RiCEvent_setDeleteAfterUse(RiCEvent* me, uint8_t flag);
uint8_t RiCEvent_getFrameworkFlag(const RiCEvent* me);
void RiCEvent_setFrameworkFlag(RiCEvent* me, uint8_t flag);

// Where a timeout is, as the timer manager keeps it (RiCTimeout.place).
constexpr uint8_t RiCTimeout_ELSEWHERE = 0; // free, or queued after a cancel: the manager does not know it
constexpr uint8_t RiCTimeout_PENDING = 1;   // in the manager's heap of pending timeouts
constexpr uint8_t RiCTimeout_FIRED = 2;     // queued to its task and in the manager's fired collection

// A timeout: an event with id RiC_TIMEOUT_EVENT_ID, always taken from the timeout pool.
struct RiCTimeout {
    RiCEvent ric_event;
    RiCTimeout* link;   // the pool's free-list link while the block is free; null while in use
    uint32_t delayTime; // delay in ms as requested
    uint32_t dueTime;   // due time on the framework clock (31-bit)
    uint32_t arg;       // passed along by the scheduler; nothing reads it
    uint32_t reserved;  // the part of a long delay not yet armed on the clock (see RiCTimer)
    int16_t timeoutId;  // the owner's timeout number; RiC_DELAY_TIMEOUT_ID for the internal delay
    // Kept by the timer manager under its lock, so that it finds a timeout without a search:
    uint8_t place;       // RiCTimeout_ELSEWHERE, _PENDING or _FIRED
    uint8_t disposed;    // 1 once its event loop has disposed of it (atomic access): no cancel finds it
    int32_t position;    // its position in the heap (pending) or its index in the fired collection
    RiCTimeout* sameKey; // the next timeout in its bucket of the manager's index by (dest, timeoutId)
};

void RiCTimeout_init(RiCTimeout* me, int16_t timeoutId, RiCReactive* dest, uint32_t delay, uint32_t arg);
RiCTimeout* RiCTimeout_create(int16_t timeoutId, RiCReactive* dest, uint32_t delay, uint32_t arg);
void RiCTimeout_cleanup(RiCTimeout* me);
// The field part of the cleanup (the header and the timeout's own fields), without the timer manager.
void RiCTimeout_clear(RiCTimeout* me);
void RiCTimeout_destroy(RiCTimeout* me);
// The deleteFn of every timeout: its disposal after the dispatch (RiCTimer_disposeTimeout).
void RiCTimeout_destroyEvent(RiCEvent* event);

// The owner's timeout number of a timeout event; 0 for null or for an event that is no timeout.
int16_t RiCTimeout_getId(const RiCEvent* event);
// RiCTimeout_getId inline, for the timeout tests of the statecharts that every dispatch makes.
inline int16_t RiCTimeout_idOf(const RiCEvent* event)
{
    // Only a timeout has the field (a cancelled one keeps it): reading it from another event would overrun it.
    if (event == nullptr || (event->id != RiC_TIMEOUT_EVENT_ID && event->id != RiC_CANCELLED_EVENT_ID)) {
        return 0;
    }
    return reinterpret_cast<const RiCTimeout*>(event)->timeoutId;
}
void RiCTimeout_setTimeoutId(RiCTimeout* me, int16_t timeoutId);
uint32_t RiCTimeout_getDelayTime(const RiCTimeout* me);
void RiCTimeout_setDelayTime(RiCTimeout* me, uint32_t delay);
uint32_t RiCTimeout_getDueTime(const RiCTimeout* me);
void RiCTimeout_setDueTime(RiCTimeout* me, uint32_t due);
void RiCTimeout_setDue(RiCTimeout* me, uint32_t now);
bool RiCTimeout_isRegular(const RiCTimeout* me);
// Signed difference of the due times; a null side compares as described in RiCEvent.cpp.
int32_t RiCTimeout_compareDue(const RiCTimeout* a, const RiCTimeout* b);
bool RiCTimeout_match(const RiCTimeout* a, const RiCTimeout* b);

// The one pool of timeouts (created on first use) and its teardown.
struct MemAllocPool;
MemAllocPool* RiCTimeout_getPool();
void RiCTimeout_cleanupPool();
