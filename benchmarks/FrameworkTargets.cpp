// The framework's speed targets, each measured against a reference timed in the same run: one row per
// workload with its figure, the primitive, the ratio and the target. The exit code is 1 when a row misses.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "benchmarks/BareHeap.h"
#include "benchmarks/BenchSink.h"
#include "benchmarks/CrossThreadTargets.h"
#include "benchmarks/PlainTimer.h"
#include "benchmarks/TargetRows.h"
#include "framework/MemAlloc.h"
#include "framework/RiCEvent.h"
#include "framework/RiCOxf.h"
#include "framework/RiCReactive.h"
#include "framework/RiCTask.h"
#include "framework/RiCTimer.h"
#include "testsupport/ManualFramework.h"

namespace {

using bench::evTarget_create;
using bench::nowNs;
using bench::nsPerOp;
using bench::StartedSink;
using Clock = std::chrono::steady_clock;

constexpr uint32_t MAX_ARMED = 20'000;
constexpr int16_t PROBE_TIMEOUT = 30'000; // the id armed and cancelled beside the ones already armed

// Resident memory of the process, in bytes.
double residentBytes()
{
    long pages = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// Bytes per pending event: the growth of resident memory while 1,000,000 events wait in the main task's
// queue. Runs first, before any other row has warmed the allocator up.
double bytesPerPendingEvent()
{
    constexpr int PENDING = 1'000'000;
    ManualFramework fw;
    StartedSink sink;
    const double before = residentBytes();
    for (int i = 0; i < PENDING; ++i) {
        RiCReactive_sendEvent(&sink.reactive, evTarget_create(i), 0);
    }
    const double grown = residentBytes() - before;
    fw.runUntilIdle();
    return grown / PENDING;
}

// Bytes the timeout pool holds right after the framework's init, before any timeout is armed.
double timeoutBytesAtStart()
{
    ManualFramework fw;
    const MemAllocPool* pool = RiCTimeout_getPool();
    const RiCTimerManager* manager = RiCTimer_getManager();
    const size_t blocks = pool->chunks != nullptr ? static_cast<size_t>(pool->freshCount) : 0;
    const size_t fired = sizeof(void*) * static_cast<size_t>(manager->fired.capacity);
    const size_t index = sizeof(void*) * manager->bucketCount;
    return static_cast<double>(blocks * pool->blockSize + fired + index);
}

// One lock and unlock of an uncontended std::mutex. NOTE: main makes the process multi-threaded first, as
// the framework always is: a single-threaded process takes the C library's cheaper path without atomic
// instructions, which would make the reference two to three times smaller than the framework's own locks.
double mutexPairNs()
{
    std::mutex mutex;
    return nsPerOp(
        [&](int n) {
            for (int i = 0; i < n; ++i) {
                mutex.lock();
                mutex.unlock();
            }
        },
        2'000'000);
}

// The keys of the arm + cancel rows: the timeouts already armed fall due one after another, the probe among
// the first of them.
uint32_t armedDelay(int id) { return 1000 + static_cast<uint32_t>(id) * 100; }
constexpr uint32_t PROBE_DELAY = 5000;
constexpr int ARM_CANCELS = 500'000; // per run
// A growth is the difference of two figures of a few tens of ns each, so a loaded machine's swings weigh more
// in it: its row takes the median of more pairs.
constexpr int GROWTH_PAIRS = 3 * bench::REPEATS;

// Arm and cancel one timeout while `armed` others are pending on the same object.
double armCancelNs(int armed)
{
    ManualFramework fw(0, MAX_ARMED);
    StartedSink sink;
    RiCTask* task = fw.mainTask();
    for (int id = 1; id <= armed; ++id) {
        RiCTask_scheduleTimeout(task, armedDelay(id), static_cast<int16_t>(id), &sink.reactive, 0);
    }
    return nsPerOp(
        [&](int n) {
            for (int i = 0; i < n; ++i) {
                RiCTask_scheduleTimeout(task, PROBE_DELAY, PROBE_TIMEOUT, &sink.reactive, 0);
                RiCTask_cancelTimeout(task, PROBE_TIMEOUT, &sink.reactive);
            }
        },
        ARM_CANCELS);
}

// The same with the plain timer: arm and cancel one timeout while `armed` others are pending for one owner.
double plainArmCancelNs(int armed)
{
    bench::PlainTimer timer;
    StartedSink sink;
    for (int id = 1; id <= armed; ++id) {
        timer.arm(&sink, static_cast<int16_t>(id), armedDelay(id));
    }
    return nsPerOp(
        [&](int n) {
            for (int i = 0; i < n; ++i) {
                timer.arm(&sink, PROBE_TIMEOUT, PROBE_DELAY);
                timer.cancel(&sink, PROBE_TIMEOUT);
            }
        },
        ARM_CANCELS);
}

// The same keys on the bare heap: insert and remove the probe's record while `armed` others are in it.
double bareArmCancelNs(int armed)
{
    bench::BareHeap heap;
    std::vector<std::unique_ptr<bench::HeapItem>> items;
    for (int id = 1; id <= armed; ++id) {
        items.push_back(std::make_unique<bench::HeapItem>(bench::HeapItem{armedDelay(id), 0}));
        heap.insert(items.back().get());
    }
    bench::HeapItem probe{PROBE_DELAY, 0};
    return nsPerOp(
        [&](int n) {
            for (int i = 0; i < n; ++i) {
                heap.insert(&probe);
                heap.remove(&probe);
                // Each pair is done in memory: the compiler may not fold the loop.
                std::atomic_signal_fence(std::memory_order_seq_cst);
            }
        },
        ARM_CANCELS);
}

// The hold model: HOLD_ARMED timeouts armed at random delays; each step cancels a random one of them and
// arms it again at a random delay. Both sides take the same draws.
constexpr int HOLD_ARMED = 10'000;
constexpr int HOLD_STEPS = 200'000;          // per run
constexpr uint32_t HOLD_MAX_DELAY = 600'000; // ms

struct HoldDraws {
    std::vector<uint32_t> armedDelays; // of the timeouts 1 ... HOLD_ARMED
    std::vector<int16_t> ids;          // each step's timeout
    std::vector<uint32_t> delays;      // and its new delay
};

const HoldDraws& holdDraws()
{
    static const HoldDraws draws = [] {
        std::mt19937 random(20'261'217);
        const auto delay = [&random] { return static_cast<uint32_t>(random() % (HOLD_MAX_DELAY + 1)); };
        HoldDraws drawn;
        for (int id = 1; id <= HOLD_ARMED; ++id) {
            drawn.armedDelays.push_back(delay());
        }
        for (int step = 0; step < HOLD_STEPS; ++step) {
            drawn.ids.push_back(static_cast<int16_t>(1 + random() % HOLD_ARMED));
            drawn.delays.push_back(delay());
        }
        return drawn;
    }();
    return draws;
}

double holdNs()
{
    const HoldDraws& draws = holdDraws();
    ManualFramework fw(0, MAX_ARMED);
    StartedSink sink;
    RiCTask* task = fw.mainTask();
    for (int id = 1; id <= HOLD_ARMED; ++id) {
        RiCTask_scheduleTimeout(task, draws.armedDelays[id - 1], static_cast<int16_t>(id), &sink.reactive, 0);
    }
    return nsPerOp(
        [&](int n) {
            for (int i = 0; i < n; ++i) {
                RiCTask_cancelTimeout(task, draws.ids[i], &sink.reactive);
                RiCTask_scheduleTimeout(task, draws.delays[i], draws.ids[i], &sink.reactive, 0);
            }
        },
        HOLD_STEPS);
}

double plainHoldNs()
{
    const HoldDraws& draws = holdDraws();
    bench::PlainTimer timer;
    StartedSink sink;
    for (int id = 1; id <= HOLD_ARMED; ++id) {
        timer.arm(&sink, static_cast<int16_t>(id), draws.armedDelays[id - 1]);
    }
    return nsPerOp(
        [&](int n) {
            for (int i = 0; i < n; ++i) {
                timer.cancel(&sink, draws.ids[i]);
                timer.arm(&sink, draws.ids[i], draws.delays[i]);
            }
        },
        HOLD_STEPS);
}

// The plain design's fired timeout as its task gets it: a record on the heap, posted to a deque under a
// mutex and taken from there by the task's loop.
struct PlainFired {
    const void* owner;
    int16_t id;
};

class PlainQueue {
public:
    void post(PlainFired* fired)
    {
        const std::lock_guard<std::mutex> hold(m_mutex);
        m_items.push_back(fired);
    }
    PlainFired* take()
    {
        const std::lock_guard<std::mutex> hold(m_mutex);
        if (m_items.empty()) {
            return nullptr;
        }
        PlainFired* fired = m_items.front();
        m_items.pop_front();
        return fired;
    }

private:
    std::mutex m_mutex;
    std::deque<PlainFired*> m_items;
};

// Arm one timeout on the plain timer, tick, post the fired one to the plain queue and dispatch it to the sink.
double plainExpireNs()
{
    bench::PlainTimer timer;
    PlainQueue queue;
    StartedSink sink;
    return nsPerOp(
        [&](int n) {
            for (int i = 0; i < n; ++i) {
                timer.arm(&sink, 1, 100);
                timer.tick([&](const void* owner, int16_t id) { queue.post(new PlainFired{owner, id}); });
                while (PlainFired* fired = queue.take()) {
                    bench::sinkDispatch(const_cast<void*>(fired->owner), fired->id);
                    delete fired;
                }
            }
        },
        200'000);
}

// Per timeout: arm `burst` timeouts due at the same tick, tick once, dispatch them all.
double burstNs(int burst)
{
    ManualFramework fw(0, MAX_ARMED);
    StartedSink sink;
    RiCTask* task = fw.mainTask();
    const int rounds = std::max(1, 200'000 / burst);
    return nsPerOp(
               [&](int n) {
                   for (int r = 0; r < n; ++r) {
                       for (int id = 1; id <= burst; ++id) {
                           RiCTask_scheduleTimeout(task, 100, static_cast<int16_t>(id), &sink.reactive, 0);
                       }
                       RiCTimer_tick(RiCTimer_getManager());
                       RiCTask_processEvents(task);
                   }
               },
               rounds) /
           burst;
}

// One tick with `armed` timeouts pending and none due.
double idleTickNs(int armed)
{
    ManualFramework fw(0, MAX_ARMED);
    StartedSink sink;
    for (int id = 1; id <= armed; ++id) {
        RiCTask_scheduleTimeout(fw.mainTask(), 0x40000000u, static_cast<int16_t>(id), &sink.reactive, 0);
    }
    return nsPerOp(
        [&](int n) {
            for (int i = 0; i < n; ++i) {
                RiCTimer_tick(RiCTimer_getManager());
            }
        },
        1'000'000);
}

// Posting `count` events from the main task's thread before its loop runs, on a fresh framework (so the
// queue grows from its first 100 entries); the dispatch afterwards is not timed.
double postingMs(int count)
{
    ManualFramework fw;
    StartedSink sink;
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
        RiCReactive_sendEvent(&sink.reactive, evTarget_create(i), 0);
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    fw.runUntilIdle();
    return ms;
}

constexpr int WAKE_SAMPLES = 1000;                        // per run
constexpr auto WAKE_GAP = std::chrono::microseconds(300); // long enough for the receiver to fall asleep

// The p50 of the time from a send on this thread to the dispatch on the main task's own, sleeping thread.
double wakeUpFrameworkUs()
{
    RiCOxf_init(0, nullptr, 6423, "", 0, 0, 1);
    std::vector<double> latencies;
    {
        StartedSink sink(true);
        RiCOxf_start(1);
        for (int i = 0; i < WAKE_SAMPLES; ++i) {
            std::this_thread::sleep_for(WAKE_GAP);
            const uint64_t before = sink.consumed.load(std::memory_order_acquire);
            const int64_t sent = nowNs();
            RiCReactive_sendEvent(&sink.reactive, evTarget_create(i), 0);
            while (sink.consumed.load(std::memory_order_acquire) == before) {
            }
            latencies.push_back(static_cast<double>(sink.arrivedNs.load(std::memory_order_relaxed) - sent) / 1000.0);
        }
    }
    RiCOxf_cleanup();
    return bench::median(latencies);
}

// The same hand-off with nothing but a mutex, a condition variable and a flag.
double wakeUpBareUs()
{
    std::mutex mutex;
    std::condition_variable ready;
    bool posted = false;
    bool stop = false;
    std::atomic<uint64_t> taken{0};
    std::atomic<int64_t> arrivedNs{0};
    std::thread receiver([&] {
        std::unique_lock<std::mutex> hold(mutex);
        for (;;) {
            ready.wait(hold, [&] { return posted || stop; });
            if (stop) {
                return;
            }
            posted = false;
            arrivedNs.store(nowNs(), std::memory_order_relaxed);
            taken.fetch_add(1, std::memory_order_release);
        }
    });
    std::vector<double> latencies;
    for (int i = 0; i < WAKE_SAMPLES; ++i) {
        std::this_thread::sleep_for(WAKE_GAP);
        const uint64_t before = taken.load(std::memory_order_acquire);
        const int64_t sent = nowNs();
        {
            std::lock_guard<std::mutex> hold(mutex);
            posted = true;
        }
        ready.notify_one();
        while (taken.load(std::memory_order_acquire) == before) {
        }
        latencies.push_back(static_cast<double>(arrivedNs.load(std::memory_order_relaxed) - sent) / 1000.0);
    }
    {
        std::lock_guard<std::mutex> hold(mutex);
        stop = true;
    }
    ready.notify_one();
    receiver.join();
    return bench::median(latencies);
}

} // namespace

int main()
{
    std::thread([] {}).join();
    const double bytes = bytesPerPendingEvent();
    const double startBytes = timeoutBytesAtStart();
    // The timer rows stand against the plain design of the same contract; a mutex lock/unlock pair of the
    // same run stands beside them.
    char pairText[48];
    std::snprintf(pairText, sizeof pairText, " (mutex pair %.1f ns)",
                  bench::median({mutexPairNs(), mutexPairNs(), mutexPairNs()}));
    const std::string pair = pairText;
    std::vector<bench::Row> rows{
        bench::pairedRow(
            "arm + cancel a timeout" + pair, "ns", "ns plain timer", 0.55, [] { return armCancelNs(0); },
            [] { return plainArmCancelNs(0); }),
    };
    // Up to 10,000 armed the timer's arm + cancel grows as the heap beneath it does: a scan of the armed
    // timeouts would grow with their number instead. NOTE: from 100 armed on, where the probe moves a level or
    // more in the heap; below that the heap's growth is under a nanosecond, and the ratio would be noise.
    for (int armed : {100, 1'000, 10'000}) {
        rows.push_back(bench::pairedRow(
            "arm + cancel, growth from none to " + std::to_string(armed) + " armed", "ns", "ns bare heap's growth", 1.5,
            [armed] { return armCancelNs(armed) - armCancelNs(0); },
            [armed] { return bareArmCancelNs(armed) - bareArmCancelNs(0); }, GROWTH_PAIRS));
    }
    rows.push_back(bench::pairedRow(
        "arm + cancel with 10000 armed, against the plain timer", "ns", "ns plain timer, 10000 armed", 0.7,
        [] { return armCancelNs(10'000); }, [] { return plainArmCancelNs(10'000); }));
    rows.push_back(bench::pairedRow("hold: cancel + re-arm one of 10,000 at random", "ns", "ns plain timer", 0.55,
                                    holdNs, plainHoldNs));
    rows.push_back(bench::pairedRow(
        "arm + expire + post + dispatch one timeout" + pair, "ns", "ns plain timer + queue", 0.7,
        [] { return burstNs(1); }, plainExpireNs));
    rows.push_back(bench::pairedRow(
        "per timeout, 10,000 due at one tick", "ns", "ns per timeout of 10", 1.5, [] { return burstNs(10'000); },
        [] { return burstNs(10); }));
    rows.push_back(bench::pairedRow(
        "tick with 10,000 armed, none due", "ns", "ns with 10 armed", 1.5, [] { return idleTickNs(10'000); },
        [] { return idleTickNs(10); }));
    rows.push_back(bench::pairedRow(
        "posting 1,000,000 pending events", "ms", "ms for 100,000", 15.0, [] { return postingMs(1'000'000); },
        [] { return postingMs(100'000); }));
    rows.push_back(bench::pairedRow("cross-thread wake-up to dispatch, p50", "us", "us mutex + condvar", 1.5,
                                    wakeUpFrameworkUs, wakeUpBareUs));
    rows.push_back(bench::fixedRow("bytes per pending event (1,000,000 pending)", bytes, "B", 40.0));
    rows.push_back(bench::fixedRow("timeout memory reserved at start-up", startBytes, "B", 0.0));
    for (bench::Row& row : bench::crossThreadRows()) {
        rows.push_back(std::move(row));
    }
    return bench::printRows(rows) ? 0 : 1;
}
