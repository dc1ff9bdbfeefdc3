#include "benchmarks/CrossThreadTargets.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdint>
#include <ctime>
#include <deque>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <thread>

#include "benchmarks/BenchSink.h"
#include "framework/RiCOSNT.h"
#include "framework/RiCOxf.h"

namespace bench {

namespace {

constexpr int EVENTS = 200'000;      // per run
constexpr uint64_t IN_FLIGHT = 1024; // the producer waits while this many are posted and not yet consumed

std::vector<int> allowedCpus()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cpus;
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &set)) {
                cpus.push_back(cpu);
            }
        }
    }
    return cpus;
}

void pinThisThread(const std::vector<int>& cpus)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu : cpus) {
        CPU_SET(cpu, &set);
    }
    sched_setaffinity(0, sizeof set, &set);
}

// The two cores of a run: the producer's and the consumer's (the same one when only one is allowed).
struct Cores {
    std::vector<int> all;
    int producer;
    int consumer;
};

Cores pickCores()
{
    std::vector<int> all = allowedCpus();
    if (all.empty()) {
        all.push_back(0);
    }
    return {all, all[0], all.size() > 1 ? all[1] : all[0]};
}

// The shares of their cores that the producer and the consumer had over the wall time of each framework
// run. Beside a busy thread each gets about half, which bounds the loaded figure (see crossThreadRows).
struct Shares {
    std::vector<double> producer;
    std::vector<double> consumer;
};
Shares g_shares;

double cpuNs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// The consumer's core and, once its thread has taken the first event, that thread's CPU-time clock.
struct ConsumerSide {
    int cpu;
    clockid_t clock;
};

// The producer's side of a run: pinned, posts EVENTS events with at most IN_FLIGHT unconsumed (waiting for
// room on its own core without giving it up, as a busy sender does), and answers
// the ns per event from the first post to the last consumption. `post` sends one event. `consumer`, when
// given, is measured with the producer into g_shares.
template <class Post>
double produce(const Cores& cores, const std::atomic<uint64_t>& consumed, uint64_t already, Post post,
               const ConsumerSide* consumer = nullptr)
{
    pinThisThread({cores.producer});
    const int64_t start = nowNs();
    const double startCpu = cpuNs(CLOCK_THREAD_CPUTIME_ID);
    const double startConsumerCpu = consumer != nullptr ? cpuNs(consumer->clock) : 0;
    for (uint64_t sent = 0; sent < EVENTS; ++sent) {
        while (sent - (consumed.load(std::memory_order_acquire) - already) >= IN_FLIGHT) {
            RiCOSNT_cpuRelax();
        }
        post(static_cast<int32_t>(sent));
    }
    while (consumed.load(std::memory_order_acquire) - already < EVENTS) {
        RiCOSNT_cpuRelax();
    }
    const auto wall = static_cast<double>(nowNs() - start);
    if (consumer != nullptr) {
        g_shares.producer.push_back((cpuNs(CLOCK_THREAD_CPUTIME_ID) - startCpu) / wall);
        g_shares.consumer.push_back((cpuNs(consumer->clock) - startConsumerCpu) / wall);
    }
    pinThisThread(cores.all);
    return wall / EVENTS;
}

// Posted to a sink of the main task, whose loop runs on its own thread.
double frameworkNs()
{
    const Cores cores = pickCores();
    RiCOxf_init(0, nullptr, 6423, "", 0, 0, 1);
    double ns = 0;
    {
        StartedSink sink;
        ConsumerSide consumer{cores.consumer, CLOCK_THREAD_CPUTIME_ID};
        sink.onFirst = [](void* context) {
            auto* side = static_cast<ConsumerSide*>(context);
            pinThisThread({side->cpu});
            pthread_getcpuclockid(pthread_self(), &side->clock);
        };
        sink.onFirstContext = &consumer;
        RiCOxf_start(1);
        // The first event pins the loop's thread; the run starts once it is through.
        RiCReactive_sendEvent(&sink.reactive, evTarget_create(0), 0);
        while (sink.consumed.load(std::memory_order_acquire) == 0) {
            std::this_thread::yield();
        }
        ns = produce(
            cores, sink.consumed, 1, [&](int32_t i) { RiCReactive_sendEvent(&sink.reactive, evTarget_create(i), 0); },
            &consumer);
    }
    RiCOxf_cleanup();
    return ns;
}

// The same events through a std::deque under a std::mutex, the consumer woken by a condition variable.
double plainDequeNs()
{
    const Cores cores = pickCores();
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<RiCEvent*> items;
    bool stop = false;
    std::atomic<uint64_t> consumed{0};
    std::thread consumer([&] {
        pinThisThread({cores.consumer});
        std::unique_lock<std::mutex> hold(mutex);
        for (;;) {
            ready.wait(hold, [&] { return !items.empty() || stop; });
            if (items.empty()) {
                return;
            }
            RiCEvent* event = items.front();
            items.pop_front();
            hold.unlock();
            RiCEvent_dispose(event);
            consumed.store(consumed.load(std::memory_order_relaxed) + 1, std::memory_order_release);
            hold.lock();
        }
    });
    const double ns = produce(cores, consumed, 0, [&](int32_t i) {
        RiCEvent* event = evTarget_create(i);
        {
            std::lock_guard<std::mutex> hold(mutex);
            items.push_back(event);
        }
        ready.notify_one();
    });
    {
        std::lock_guard<std::mutex> hold(mutex);
        stop = true;
    }
    ready.notify_one();
    consumer.join();
    return ns;
}

// One busy thread per allowed core for as long as it lives.
class BusyMachine {
public:
    BusyMachine()
    {
        for (int cpu : allowedCpus()) {
            m_threads.emplace_back([this, cpu] {
                pinThisThread({cpu});
                while (!m_stop.load(std::memory_order_relaxed)) {
                }
            });
        }
    }
    ~BusyMachine()
    {
        m_stop.store(true);
        for (std::thread& thread : m_threads) {
            thread.join();
        }
    }
    BusyMachine(const BusyMachine&) = delete;
    BusyMachine& operator=(const BusyMachine&) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

} // namespace

std::vector<Row> crossThreadRows()
{
    g_shares = {};
    const Pairs quiet = measurePairs(frameworkNs, plainDequeNs);
    const Shares quietShares = g_shares;
    Pairs loaded;
    {
        BusyMachine busy;
        g_shares = {};
        loaded = measurePairs(frameworkNs, plainDequeNs);
    }
    // On a quiet machine both sides run all the time, and events flow only while both run: while either is
    // off its core at most IN_FLIGHT events pass. So the loaded figure is about the quiet one over the smaller
    // share of a core that the two get beside a busy thread: the shares stand beside the rows.
    const auto named = [](const char* workload, const Shares& shares) {
        char name[112];
        std::snprintf(name, sizeof name, "%s (producer %.0f %%, consumer %.0f %%)", workload,
                      100 * median(shares.producer), 100 * median(shares.consumer));
        return std::string(name);
    };
    std::vector<Row> rows;
    rows.push_back(
        pairsRow(named("cross-thread events, quiet", quietShares), "ns", "ns plain mutex+condvar deque", 1.0, quiet));
    rows.push_back({named("cross-thread events, one busy thread per core", g_shares), median(loaded.figures), "ns",
                    median(quiet.figures), "ns the same, quiet", 1.5, median(loaded.figures) / median(quiet.figures)});
    rows.push_back(
        pairsRow("cross-thread events, loaded, against the deque", "ns", "ns plain deque, loaded", 1.0, loaded));
    return rows;
}

} // namespace bench
