// The model event and the receiving state machine that the framework's speed targets send and dispatch.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

#include "framework/RiCEvent.h"
#include "framework/RiCOxf.h"
#include "framework/RiCReactive.h"

namespace bench {

constexpr int16_t BENCH_EVENT_ID = 26802;

// A model event as the event catalogue builds them: the header and one argument.
struct evTarget {
    RiCEvent ric_event;
    int32_t value;
};

inline void evTarget_destroy(RiCEvent* event)
{
    RiCEvent_cleanup(event);
    RiCOxf_free(event);
}

inline RiCEvent* evTarget_create(int32_t value)
{
    auto* me = static_cast<evTarget*>(RiCOxf_malloc(sizeof(evTarget)));
    RiCEvent_init(&me->ric_event, BENCH_EVENT_ID, nullptr);
    me->ric_event.deleteFn = evTarget_destroy;
    me->value = value;
    return &me->ric_event;
}

inline int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The receiving state machine: consumes every event and timeout; when it is told to, it also notes when the
// event arrived (the wake-up), and `onFirst` runs on the dispatching thread before the first event.
struct Sink {
    RiCReactive reactive;
    // The count that a sender on another thread watches has a cache line of its own, as the plain deque's
    // has: a state machine has no such field, and beside the header's last fields it would cost the
    // dispatcher a miss on them for each event.
    alignas(RiC_CACHE_LINE) std::atomic<uint64_t> consumed{0};
    alignas(RiC_CACHE_LINE) std::atomic<int64_t> arrivedNs{0};
    bool stamps = false;
    void (*onFirst)(void* context) = nullptr;
    void* onFirstContext = nullptr;
};

inline int sinkDispatch(void* owner, int16_t /*id*/)
{
    auto* me = static_cast<Sink*>(owner);
    if (me->stamps) {
        me->arrivedNs.store(nowNs(), std::memory_order_relaxed);
    }
    // Only the dispatching thread writes the count.
    const uint64_t consumed = me->consumed.load(std::memory_order_relaxed);
    if (consumed == 0 && me->onFirst != nullptr) {
        me->onFirst(me->onFirstContext);
    }
    me->consumed.store(consumed + 1, std::memory_order_release);
    return 1;
}

inline constexpr RiCReactiveOps SINK_OPS{sinkDispatch, nullptr, nullptr, nullptr, nullptr,
                                         nullptr,      nullptr, nullptr, nullptr};

struct StartedSink : Sink {
    explicit StartedSink(bool stamping = false)
    {
        stamps = stamping;
        RiCReactive_init(&reactive, this, nullptr, &SINK_OPS);
        RiCReactive_startBehavior(&reactive);
    }
    ~StartedSink() { RiCReactive_cleanup(&reactive); }
    StartedSink(const StartedSink&) = delete;
    StartedSink& operator=(const StartedSink&) = delete;
};

} // namespace bench
