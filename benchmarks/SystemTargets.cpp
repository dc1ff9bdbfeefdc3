// The whole system's speed targets: a started simulated installation on the hand-driven tick, idle and
// serving car calls between floors 1 and 3, as thread time per tick against one same-thread post and
// dispatch of the same run. The events dispatched per tick stand beside each row. The exit code is 1 when
// a row misses.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "benchmarks/BenchSink.h"
#include "benchmarks/TargetRows.h"
#include "controller/car/CarState.h"
#include "framework/RiCEvent.h"
#include "framework/RiCReactive.h"
#include "framework/RiCTask.h"
#include "framework/RiCTimer.h"
#include "testsupport/ManualFramework.h"
#include "testsupport/SystemFixture.h"

namespace {

constexpr int SETTLE_TICKS = 400; // the start-up window and supervision's first checks are over
constexpr int MEASURED_TICKS = 4000;
constexpr int CHUNK_TICKS = 200;    // the host's records are cleared between chunks, off the clock
constexpr int COUNTED_TICKS = 1000; // the pass that counts the events per tick
constexpr int REPRESS_TICKS = 300;  // standing this long away from its target, the car is called again

// Car-call buttons of floor 1: the main door's and the secondary door's; floors 2..8 follow.
constexpr uint32_t MAIN_CALL_BUTTON = 56;
constexpr uint32_t SECONDARY_CALL_BUTTON = 64;

double threadNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// A started system whose workload runs once per tick: idle (nothing) or travelling (a car call to the other
// floor whenever the car stands at the one it was sent to).
class Installation {
public:
    explicit Installation(bool travels) : m_travels(travels)
    {
        m_sys.Build();
        m_sys.Start();
        m_sys.fw.tick(SETTLE_TICKS);
        m_sys.host.ClearRecords();
    }

    // Thread time per tick over MEASURED_TICKS.
    double tickNs()
    {
        double ns = 0;
        for (int done = 0; done < MEASURED_TICKS; done += CHUNK_TICKS) {
            const double start = threadNs();
            for (int i = 0; i < CHUNK_TICKS; ++i) {
                step();
                m_sys.fw.tick();
            }
            ns += threadNs() - start;
            m_sys.host.ClearRecords();
        }
        return ns / MEASURED_TICKS;
    }

    // Events dispatched per tick over COUNTED_TICKS: the loop's step taken by hand, so that it can count.
    double eventsPerTick()
    {
        RiCTask* task = m_sys.fw.mainTask();
        uint64_t events = 0;
        for (int i = 0; i < COUNTED_TICKS; ++i) {
            step();
            RiCTimer_tick(RiCTimer_getManager());
            while (RiCEvent* event = RiCOSNT_queueGet(&task->queue)) {
                ++events;
                if (event->id != RiC_CANCELLED_EVENT_ID) {
                    RiCReactive_dispatchFromTask(event->dest, event);
                }
                RiCEvent_dispose(event);
            }
            RiCTimer_takeBackDisposed(RiCTimer_getManager());
        }
        m_sys.host.ClearRecords();
        return static_cast<double>(events) / COUNTED_TICKS;
    }

private:
    void step()
    {
        if (!m_travels) {
            return;
        }
        if (carDirection != CAR_DIRECTION_STANDING) {
            m_standing = 0;
            return;
        }
        // At the floor it was sent to, the car is sent to the other one; a call it has not taken (pressed
        // while it could not be registered) is pressed again.
        const bool arrived = carFloor == m_target;
        if (!arrived && ++m_standing < REPRESS_TICKS) {
            return;
        }
        if (arrived) {
            m_target = m_target == 1 ? 3 : 1;
        }
        m_standing = 0;
        // Floor 1 has the main door, floor 3 the secondary one only. Held for one tick, as a click is.
        const uint32_t button =
            (m_target == 1 ? MAIN_CALL_BUTTON : SECONDARY_CALL_BUTTON) + static_cast<uint32_t>(m_target - 1);
        m_sys.host.Click(button, 1);
        m_sys.fw.tick();
        m_sys.host.Click(button, 0);
    }

    SystemHarness m_sys;
    bool m_travels;
    int8_t m_target = 1;
    int m_standing = 0;
};

// Thread time of one post and dispatch on the main task's own thread.
double postDispatchNs()
{
    constexpr int POSTS = 1'000'000;
    ManualFramework fw;
    bench::StartedSink sink;
    const double start = threadNs();
    for (int i = 0; i < POSTS; ++i) {
        RiCReactive_sendEvent(&sink.reactive, bench::evTarget_create(i), 0);
        RiCTask_processEvents(fw.mainTask());
    }
    return (threadNs() - start) / POSTS;
}

std::string withEvents(const char* workload, double events)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s (%.1f events/tick)", workload, events);
    return text;
}

} // namespace

// `--profile idle|travelling [rounds]`: only that workload (100 rounds of its measured ticks unless given),
// without the reference, for a profiler to watch.
int profile(const std::string& workload, int rounds)
{
    Installation installation(workload == "travelling");
    double ns = 0;
    for (int round = 0; round < rounds; ++round) {
        ns += installation.tickNs();
    }
    std::printf("%.1f ns per tick\n", ns / rounds);
    return 0;
}

int main(int argc, char** argv)
{
    // The framework is always multi-threaded (see framework_targets).
    std::thread([] {}).join();
    if ((argc == 3 || argc == 4) && std::string(argv[1]) == "--profile") {
        const int rounds = argc == 4 ? std::atoi(argv[3]) : 100;
        return profile(argv[2], rounds > 0 ? rounds : 1);
    }
    double idleEvents = 0;
    double travelEvents = 0;
    const auto idle = [&] {
        Installation installation(false);
        const double ns = installation.tickNs();
        idleEvents = installation.eventsPerTick();
        return ns;
    };
    const auto travelling = [&] {
        Installation installation(true);
        const double ns = installation.tickNs();
        travelEvents = installation.eventsPerTick();
        return ns;
    };
    const bench::Pairs idlePairs = bench::measurePairs(idle, postDispatchNs);
    const bench::Pairs travelPairs = bench::measurePairs(travelling, postDispatchNs);
    const std::vector<bench::Row> rows{
        bench::pairsRow(withEvents("system tick, idle", idleEvents), "ns", "ns same-thread post+dispatch", 25.0,
                        idlePairs),
        bench::pairsRow(withEvents("system tick, car calls between floors 1 and 3", travelEvents), "ns",
                        "ns same-thread post+dispatch", 45.0, travelPairs),
    };
    return bench::printRows(rows) ? 0 : 1;
}
