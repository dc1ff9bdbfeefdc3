#include "benchmarks/CrossThreadTargets.h"

#include <algorithm>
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
#include <vector>

#include "benchmarks/BenchSink.h"
#include "framework/RiCOSNT.h"
#include "framework/RiCOxf.h"

namespace bench {

namespace {

constexpr int EVENTS = 200'000;      // per run
constexpr uint64_t IN_FLIGHT = 1024; // the producer waits while this many are posted and not yet consumed
// Runs across threads spread wider than the others, the loaded ones most, as they follow the scheduler's
// slices: more pairs than the other rows, for a median that one disturbed stretch does not move.
constexpr int CROSS_THREAD_PAIRS = 15;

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

// The plain design: a std::deque under a std::mutex, its consumer woken by a condition variable, pinned to
// `cpu`, disposing of each event and then handing its number to `onEvent`.
template <class OnEvent>
class PlainDeque {
public:
    PlainDeque(int cpu, OnEvent onEvent)
        : m_onEvent(onEvent), m_thread([this, cpu] {
              pinThisThread({cpu});
              std::unique_lock<std::mutex> hold(m_mutex);
              for (;;) {
                  m_ready.wait(hold, [&] { return !m_items.empty() || m_stop; });
                  if (m_items.empty()) {
                      return;
                  }
                  RiCEvent* event = m_items.front();
                  m_items.pop_front();
                  hold.unlock();
                  const int32_t value = reinterpret_cast<evTarget*>(event)->value;
                  RiCEvent_dispose(event);
                  m_onEvent(value);
                  hold.lock();
              }
          })
    {
    }
    ~PlainDeque()
    {
        {
            std::lock_guard<std::mutex> hold(m_mutex);
            m_stop = true;
        }
        m_ready.notify_one();
        m_thread.join();
    }
    PlainDeque(const PlainDeque&) = delete;
    PlainDeque& operator=(const PlainDeque&) = delete;

    void post(int32_t value)
    {
        RiCEvent* event = evTarget_create(value);
        {
            std::lock_guard<std::mutex> hold(m_mutex);
            m_items.push_back(event);
        }
        m_ready.notify_one();
    }

private:
    OnEvent m_onEvent;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<RiCEvent*> m_items;
    bool m_stop = false;
    std::thread m_thread; // last: it starts once the rest is there
};

// The same events through the plain deque.
double plainDequeNs()
{
    const Cores cores = pickCores();
    alignas(RiC_CACHE_LINE) std::atomic<uint64_t> consumed{0}; // a line of its own, as the sink's count
    PlainDeque deque(cores.consumer, [&consumed](int32_t) {
        consumed.store(consumed.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    });
    return produce(cores, consumed, 0, [&](int32_t i) { deque.post(i); });
}

// Paced delivery: PACED_EVENTS events, one every PACE, each stamped when it is posted and when it arrives.
constexpr int PACED_EVENTS = 4000;
constexpr int64_t PACE_NS = 250'000;
constexpr int PACED_RUNS = 3;

// The stamps of one paced run, by event number; an arrival of 0 is an event that never arrived.
struct PacedStamps {
    std::vector<int64_t> sent = std::vector<int64_t>(PACED_EVENTS, 0);
    std::vector<int64_t> arrived = std::vector<int64_t>(PACED_EVENTS, 0);
    std::atomic<int> count{0};
};

// The latencies of a run in us, sorted, and the events that never arrived.
struct Delivery {
    std::vector<double> latenciesUs;
    int lost = 0;

    double quantile(double q) const
    {
        if (latenciesUs.empty()) {
            return 0;
        }
        const auto at = static_cast<size_t>(q * static_cast<double>(latenciesUs.size() - 1) + 0.5);
        return latenciesUs[std::min(at, latenciesUs.size() - 1)];
    }
};

Delivery deliveryOf(const PacedStamps& stamps)
{
    Delivery delivery;
    for (int i = 0; i < PACED_EVENTS; ++i) {
        if (stamps.arrived[static_cast<size_t>(i)] == 0) {
            ++delivery.lost;
        } else {
            delivery.latenciesUs.push_back(
                static_cast<double>(stamps.arrived[static_cast<size_t>(i)] - stamps.sent[static_cast<size_t>(i)]) /
                1000.0);
        }
    }
    std::sort(delivery.latenciesUs.begin(), delivery.latenciesUs.end());
    return delivery;
}

// The paced sink stamps each event's arrival by its number.
struct PacedSink {
    RiCReactive reactive;
    PacedStamps* stamps;
};

int pacedDispatch(void* owner, int16_t /*id*/)
{
    auto* me = static_cast<PacedSink*>(owner);
    const auto* event = reinterpret_cast<const evTarget*>(me->reactive.currentEvent);
    me->stamps->arrived[static_cast<size_t>(event->value)] = nowNs();
    me->stamps->count.fetch_add(1, std::memory_order_release);
    return 1;
}

constexpr RiCReactiveOps PACED_OPS{pacedDispatch, nullptr, nullptr, nullptr, nullptr,
                                   nullptr,       nullptr, nullptr, nullptr};

struct PacedRun {
    Delivery framework;
    Delivery plain;
};

// One paced run of both queues at once, so that they see the same moments of the same load: the framework's
// loop and the deque's consumer on one core (beside its busy thread), the producer on another. At each post
// time the producer stamps and posts one event to each, the two in turn first. It sleeps to each
// absolute post time (a late wake-up posts at once and the pace goes on from there).
PacedRun pacedRun()
{
    const Cores cores = pickCores();
    PacedStamps mine;
    PacedStamps plain;
    RiCOxf_init(0, nullptr, 6423, "", 0, 0, 1);
    {
        // The first event pins the loop's thread (number -1: not one of the paced ones).
        StartedSink pinner;
        int cpu = cores.consumer;
        pinner.onFirst = [](void* context) { pinThisThread({*static_cast<int*>(context)}); };
        pinner.onFirstContext = &cpu;
        PacedSink sink{};
        sink.stamps = &mine;
        RiCReactive_init(&sink.reactive, &sink, nullptr, &PACED_OPS);
        RiCReactive_startBehavior(&sink.reactive);
        RiCOxf_start(1);
        RiCReactive_sendEvent(&pinner.reactive, evTarget_create(-1), 0);
        while (pinner.consumed.load(std::memory_order_acquire) == 0) {
            std::this_thread::yield();
        }
        {
            PlainDeque consumer(cores.consumer, [&plain](int32_t value) {
                plain.arrived[static_cast<size_t>(value)] = nowNs();
                plain.count.fetch_add(1, std::memory_order_release);
            });
            const auto postMine = [&](int i) {
                mine.sent[static_cast<size_t>(i)] = nowNs();
                RiCReactive_sendEvent(&sink.reactive, evTarget_create(i), 0);
            };
            const auto postPlain = [&](int i) {
                plain.sent[static_cast<size_t>(i)] = nowNs();
                consumer.post(i);
            };
            pinThisThread({cores.producer});
            timespec next{};
            clock_gettime(CLOCK_MONOTONIC, &next);
            for (int i = 0; i < PACED_EVENTS; ++i) {
                next.tv_nsec += PACE_NS;
                if (next.tv_nsec >= 1'000'000'000) {
                    next.tv_nsec -= 1'000'000'000;
                    ++next.tv_sec;
                }
                clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
                if (i % 2 == 0) {
                    postMine(i);
                    postPlain(i);
                } else {
                    postPlain(i);
                    postMine(i);
                }
            }
            const int64_t patience = nowNs() + 1'000'000'000;
            while ((mine.count.load(std::memory_order_acquire) < PACED_EVENTS ||
                    plain.count.load(std::memory_order_acquire) < PACED_EVENTS) &&
                   nowNs() < patience) {
                std::this_thread::yield();
            }
            pinThisThread(cores.all);
        }
        RiCReactive_cleanup(&sink.reactive);
    }
    RiCOxf_cleanup();
    return {deliveryOf(mine), deliveryOf(plain)};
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
    const Pairs quiet = measurePairs(frameworkNs, plainDequeNs, CROSS_THREAD_PAIRS);
    const Shares quietShares = g_shares;
    Pairs loaded;
    std::vector<PacedRun> paced;
    {
        BusyMachine busy;
        g_shares = {};
        loaded = measurePairs(frameworkNs, plainDequeNs, CROSS_THREAD_PAIRS);
        for (int run = 0; run < PACED_RUNS; ++run) {
            paced.push_back(pacedRun());
        }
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
    rows.push_back(
        pairsRow("cross-thread events, loaded, against the deque", "ns", "ns plain deque, loaded", 1.0, loaded));
    // Use of the CPU given: the loaded figure times the smaller share against the quiet figure.
    const double share = std::min(median(g_shares.producer), median(g_shares.consumer));
    rows.push_back({named("cross-thread events, loaded x smaller share", g_shares), median(loaded.figures) * share,
                    "ns", median(quiet.figures), "ns the same, quiet", 1.5,
                    median(loaded.figures) * share / median(quiet.figures)});
    // Delivery of paced events under the same load: none lost, p50 and p99 against the deque's of the same
    // runs (the median of the runs' ratios); p99.9 and the maximum stand beside them.
    int lost = 0;
    std::vector<double> p50;
    std::vector<double> p50Plain;
    std::vector<double> p99;
    std::vector<double> p99Plain;
    std::vector<double> p999;
    std::vector<double> worst;
    for (int run = 0; run < PACED_RUNS; ++run) {
        const Delivery& mine = paced[static_cast<size_t>(run)].framework;
        const Delivery& plain = paced[static_cast<size_t>(run)].plain;
        lost += mine.lost;
        p50.push_back(mine.quantile(0.5));
        p50Plain.push_back(plain.quantile(0.5));
        p99.push_back(mine.quantile(0.99));
        p99Plain.push_back(plain.quantile(0.99));
        p999.push_back(mine.quantile(0.999));
        worst.push_back(mine.latenciesUs.empty() ? 0 : mine.latenciesUs.back());
    }
    const auto ratioOf = [](const std::vector<double>& mine, const std::vector<double>& plain) {
        std::vector<double> ratios;
        for (size_t i = 0; i < mine.size(); ++i) {
            ratios.push_back(plain[i] > 0 ? mine[i] / plain[i] : 0);
        }
        return median(ratios);
    };
    char beside[112];
    std::snprintf(beside, sizeof beside, "paced events, loaded, p99 (p99.9 %.0f us, max %.0f us)", median(p999),
                  *std::max_element(worst.begin(), worst.end()));
    rows.push_back({"paced events, loaded, p50", median(p50), "us", median(p50Plain), "us plain deque, loaded", 1.5,
                    ratioOf(p50, p50Plain)});
    rows.push_back(
        {beside, median(p99), "us", median(p99Plain), "us plain deque, loaded", 1.5, ratioOf(p99, p99Plain)});
    rows.push_back({"paced events lost (one every 250 us)", static_cast<double>(lost), "", PACED_RUNS * PACED_EVENTS,
                    "events posted", 0.0, static_cast<double>(lost)});
    return rows;
}

} // namespace bench
