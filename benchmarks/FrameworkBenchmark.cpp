// Throughput of the framework's hot paths: a model event's whole life (create, send, dispatch, dispose) on
// the main task, posted from the main task's own thread and from another thread; and timeout scheduling.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <thread>

#include "framework/RiCEvent.h"
#include "framework/RiCOxf.h"
#include "framework/RiCReactive.h"
#include "framework/RiCTask.h"
#include "testsupport/ManualFramework.h"

namespace {

constexpr int16_t BENCH_EVENT_ID = 26801;

// A model event as the event catalogue builds them: header, arguments, its own create and destroy.
struct evBench {
    RiCEvent ric_event;
    int32_t value;
};

void evBench_destroy(RiCEvent* event)
{
    RiCEvent_cleanup(event);
    RiCOxf_free(event);
}

evBench* evBench_create(int32_t value)
{
    auto* me = static_cast<evBench*>(RiCOxf_malloc(sizeof(evBench)));
    if (me != nullptr) {
        RiCEvent_init(&me->ric_event, BENCH_EVENT_ID, nullptr);
        me->ric_event.deleteFn = evBench_destroy;
        me->value = value;
    }
    return me;
}

// The receiving state machine: counts what it consumes.
struct Counter {
    RiCReactive reactive;
    std::atomic<uint64_t> consumed{0};
    int64_t sum = 0;
};

int counterDispatch(void* owner, int16_t id)
{
    auto* me = static_cast<Counter*>(owner);
    if (id != BENCH_EVENT_ID) {
        return 0;
    }
    me->sum += reinterpret_cast<const evBench*>(me->reactive.currentEvent)->value;
    me->consumed.store(me->consumed.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    return 1;
}

constexpr RiCReactiveOps COUNTER_OPS{counterDispatch, nullptr, nullptr, nullptr, nullptr,
                                     nullptr,         nullptr, nullptr, nullptr};

void send(Counter& counter, int32_t value)
{
    RiCReactive_sendEvent(&counter.reactive, RiCReactive_asEvent(evBench_create(value)), 0);
}

// Posted by the main task's thread itself: a batch of sends, then the loop's step works the queue off.
void BM_EventSameThread(benchmark::State& state)
{
    const int batch = static_cast<int>(state.range(0));
    ManualFramework fw;
    Counter counter;
    RiCReactive_init(&counter.reactive, &counter, nullptr, &COUNTER_OPS);
    RiCReactive_startBehavior(&counter.reactive);
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) {
            send(counter, i);
        }
        RiCTask_processEvents(RiCTask_getMainTask());
    }
    benchmark::DoNotOptimize(counter.sum);
    state.SetItemsProcessed(state.iterations() * batch);
    RiCReactive_cleanup(&counter.reactive);
}
BENCHMARK(BM_EventSameThread)->Arg(1)->Arg(100);

// Posted from another thread while the main task's loop runs on its own thread, as the host does.
void BM_EventOtherThread(benchmark::State& state)
{
    const int batch = static_cast<int>(state.range(0));
    RiCOxf_init(0, nullptr, 6423, "", 0, 0, 1);
    Counter counter;
    RiCReactive_init(&counter.reactive, &counter, nullptr, &COUNTER_OPS);
    RiCReactive_startBehavior(&counter.reactive);
    RiCOxf_start(1);
    uint64_t sent = 0;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) {
            send(counter, i);
        }
        sent += static_cast<uint64_t>(batch);
        while (counter.consumed.load(std::memory_order_acquire) < sent) {
        }
    }
    state.SetItemsProcessed(state.iterations() * batch);
    RiCReactive_cleanup(&counter.reactive);
    RiCOxf_cleanup();
}
BENCHMARK(BM_EventOtherThread)->Arg(10'000)->UseRealTime();

// Schedule and cancel of one timeout while 100 others are pending.
void BM_ScheduleCancelWith100Pending(benchmark::State& state)
{
    ManualFramework fw(0, 101);
    Counter counter;
    RiCReactive_init(&counter.reactive, &counter, nullptr, &COUNTER_OPS);
    RiCReactive_startBehavior(&counter.reactive);
    RiCTask* task = RiCTask_getMainTask();
    for (int16_t id = 1; id <= 100; ++id) {
        RiCTask_scheduleTimeout(task, 1000 + static_cast<uint32_t>(id) * 100, id, &counter.reactive, 0);
    }
    for (auto _ : state) {
        RiCTask_scheduleTimeout(task, 5000, 200, &counter.reactive, 0);
        RiCTask_cancelTimeout(task, 200, &counter.reactive);
    }
    state.SetItemsProcessed(state.iterations());
    RiCReactive_cleanup(&counter.reactive);
}
BENCHMARK(BM_ScheduleCancelWith100Pending);

} // namespace

BENCHMARK_MAIN();
