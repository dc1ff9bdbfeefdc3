// The framework with real threads: the main task's own thread, the real tick and the handle closer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "framework/RiCHdlCls.h"
#include "framework/RiCList.h"
#include "framework/RiCOSNT.h"
#include "framework/RiCOxf.h"
#include "framework/RiCTask.h"
#include "framework/RiCTimer.h"
#include "framework/tests/Probe.h"

using namespace std::chrono_literals;

namespace {

// Generous: the threads of a loaded machine (or a sanitizer build) may be slow, but never this slow.
constexpr auto PATIENCE = 20s;

// The framework as the host brings it up: real tick (or simulated time), main task adopting this thread,
// handle closer.
struct RealFramework {
    explicit RealFramework(uint8_t realTime = 1) { RiCOxf_init(0, nullptr, 6423, "", 0, 0, realTime); }
    ~RealFramework() { RiCOxf_cleanup(); }
    RealFramework(const RealFramework&) = delete;
    RealFramework& operator=(const RealFramework&) = delete;
};

// What a probe's dispatch saw, handed safely to the test's thread.
class Log {
public:
    void add(int value)
    {
        std::lock_guard<std::mutex> hold(mutex_);
        values_.push_back(value);
        changed_.notify_all();
    }
    // Waits until `count` values arrived; the values so far.
    std::vector<int> waitFor(size_t count)
    {
        std::unique_lock<std::mutex> hold(mutex_);
        changed_.wait_for(hold, PATIENCE, [&] { return values_.size() >= count; });
        return values_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int> values_;
};

// Logs event ids and, for a timeout, its timeout id negated.
void logTo(Probe& probe, Log& log)
{
    probe.onEvent = [&log](Probe& me, int16_t id) {
        log.add(id == RiC_TIMEOUT_EVENT_ID ? -RiCTimeout_getId(me.reactive.currentEvent) : id);
    };
}

// How the main task's loop sleeps: on its event (with the ticker thread), or in poll serving the tick.
enum class Sleep { OnEvent, HostingTheTick };
const char* nameOf(Sleep sleep) { return sleep == Sleep::OnEvent ? "OnEvent" : "HostingTheTick"; }
void PrintTo(Sleep sleep, std::ostream* os) { *os << nameOf(sleep); }

// A probe that logs on the main task, whose loop runs on its own thread.
// NOTE: the framework is the last member, so it stops the loop before the probe and the log go.
struct LoggingMainTask {
    explicit LoggingMainTask(uint8_t realTime = 1, Sleep sleep = Sleep::OnEvent) : fw(realTime)
    {
        logTo(probe, log);
        probe.start();
        if (sleep == Sleep::HostingTheTick) {
            EXPECT_TRUE(RiCTask_hostTick(RiCTask_getMainTask()));
        }
        RiCOxf_start(1);
    }
    Log log;
    Probe probe;
    RealFramework fw;
};

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

template <typename Pred>
bool eventually(Pred pred)
{
    const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

} // namespace

TEST(RiCTaskThreads, EventsSentBeforeTheStartAreDispatchedInOrderOnTheMainThread)
{
    RealFramework fw;
    Log log;
    Probe probe;
    std::atomic<RiCOSThreadId> dispatchThread{0};
    probe.onEvent = [&](Probe&, int16_t id) {
        dispatchThread = RiCOSNT_getCurrentThreadId();
        log.add(id);
    };
    probe.start();
    for (int16_t id = 1; id <= 5; ++id) {
        probe.send(id);
    }
    RiCOxf_start(1);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5}), log.waitFor(5));
    EXPECT_NE(RiCOSNT_getCurrentThreadId(), dispatchThread.load());
    probe.send(6); // from the GUI thread after the start
    EXPECT_EQ(6u, log.waitFor(6).size());
}

TEST(RiCTaskThreads, SendersAtOnceLoseNoEventAndKeepEachOnesOrder)
{
    // Several threads post to one running loop at the same time: every event arrives, each sender's in the
    // order it sent them (ids: sender * 1000 + n).
    constexpr int SENDERS = 4;
    constexpr int EACH = 500;
    LoggingMainTask main;
    std::vector<std::thread> senders;
    for (int sender = 1; sender <= SENDERS; ++sender) {
        senders.emplace_back([&main, sender] {
            for (int n = 0; n < EACH; ++n) {
                main.probe.send(static_cast<int16_t>(sender * 1000 + n));
            }
        });
    }
    for (std::thread& t : senders) {
        t.join();
    }
    const std::vector<int> got = main.log.waitFor(SENDERS * EACH);
    ASSERT_EQ(static_cast<size_t>(SENDERS * EACH), got.size());
    std::vector<int> next(SENDERS + 1, 0);
    for (int id : got) {
        ASSERT_EQ(next[static_cast<size_t>(id / 1000)]++, id % 1000) << "sender " << id / 1000;
    }
}

class RiCTaskSleeps : public testing::TestWithParam<Sleep> {};

INSTANTIATE_TEST_SUITE_P(BothWays, RiCTaskSleeps, testing::Values(Sleep::OnEvent, Sleep::HostingTheTick),
                         [](const testing::TestParamInfo<Sleep>& row) { return std::string(nameOf(row.param)); });

TEST_P(RiCTaskSleeps, IdleLoopBlocksAndOneSendWakesIt)
{
    LoggingMainTask main(1, GetParam());
    Log& log = main.log;
    Probe& probe = main.probe;
    probe.send(1);
    ASSERT_EQ(1u, log.waitFor(1).size());
    // Idle, the loop and the tick use next to no processor time (one tick is a few microseconds).
    const double before = processCpuSeconds();
    std::this_thread::sleep_for(500ms);
    EXPECT_LT(processCpuSeconds() - before, 0.05);
    probe.send(2);
    EXPECT_EQ((std::vector<int>{1, 2}), log.waitFor(2));
}

TEST_P(RiCTaskSleeps, RealTickFiresTimeouts)
{
    LoggingMainTask main(1, GetParam());
    Log& log = main.log;
    Probe& probe = main.probe;
    const auto start = std::chrono::steady_clock::now();
    probe.schedule(300, 1);
    probe.schedule(100, 2);
    EXPECT_EQ((std::vector<int>{-2, -1}), log.waitFor(2));
    // Three ticks of 100 ms, the first of which may come at once.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 190ms);
}

TEST_P(RiCTaskSleeps, ATimeoutArmedFromAnotherThreadShortensTheSleepOfAnIdleLoop)
{
    // Nothing pending: the sleeper's next boundary is ten seconds away. A timeout of 100 ms armed from the
    // test's thread while it sleeps fires after one or two ticks, not then.
    LoggingMainTask main(1, GetParam());
    main.probe.send(1);
    ASSERT_EQ(1u, main.log.waitFor(1).size());
    std::this_thread::sleep_for(150ms);
    const auto armed = std::chrono::steady_clock::now();
    main.probe.schedule(100, 2);
    EXPECT_EQ((std::vector<int>{1, -2}), main.log.waitFor(2));
    EXPECT_LT(std::chrono::steady_clock::now() - armed, 2s);
}

TEST_P(RiCTaskSleeps, DueTimeoutsFireWhileTheLoopWorksThroughAStreamOfItsOwnEvents)
{
    // Each event of the stream posts the next one to the same task, so the queue never drains. A timeout of
    // 100 ms, armed anew each time it fires, fires between the stream's events: three times before the
    // stream ends, which is at most two seconds (ten ticks would do) and ends early once they have.
    constexpr int16_t STREAM = 1;
    constexpr int16_t TIMEOUT = 2;
    constexpr int WANTED = 3;
    constexpr auto STREAM_LIMIT = 2s;
    LoggingMainTask main(1, GetParam());
    int fired = 0;        // the loop thread's
    long streamed = 0;    // the loop thread's
    long streamedAt = -1; // the stream's events when the first timeout fired
    std::chrono::steady_clock::time_point end;
    main.probe.onEvent = [&](Probe& me, int16_t id) {
        if (id == RiC_TIMEOUT_EVENT_ID) {
            streamedAt = streamedAt < 0 ? streamed : streamedAt;
            if (++fired < WANTED) {
                me.schedule(100, TIMEOUT);
            }
            return;
        }
        ++streamed;
        if (fired < WANTED && std::chrono::steady_clock::now() < end) {
            me.send(STREAM);
        } else {
            main.log.add(fired);
        }
    };
    end = std::chrono::steady_clock::now() + STREAM_LIMIT;
    main.probe.schedule(100, TIMEOUT);
    main.probe.send(STREAM);
    EXPECT_EQ(std::vector<int>{WANTED}, main.log.waitFor(1));
    EXPECT_GT(streamedAt, 0);
}

TEST(RiCTaskThreads, TheTickIsHostedOnceAndOnlyInRealTimeWithTheOwnTicker)
{
    {
        RealFramework fw;
        EXPECT_TRUE(RiCTask_hostTick(RiCTask_getMainTask()));
        EXPECT_FALSE(RiCTask_hostTick(RiCTask_getMainTask()));
    }
    RealFramework simulated(0);
    EXPECT_FALSE(RiCTask_hostTick(RiCTask_getMainTask()));
}

namespace {

// A wait hook that also watches a pipe: what is written there becomes events of the probe, sent on the
// loop's own thread once it no longer sleeps.
struct PipeHook {
    PipeHook() { EXPECT_EQ(0, pipe2(fds, O_NONBLOCK | O_CLOEXEC)); }
    ~PipeHook()
    {
        close(fds[0]);
        close(fds[1]);
    }
    PipeHook(const PipeHook&) = delete;
    PipeHook& operator=(const PipeHook&) = delete;

    int fds[2] = {-1, -1};
    Probe* probe = nullptr;
    std::atomic<RiCOSThreadId> thread{0};
    std::atomic<int> deadlines{0}; // calls that were given a tick boundary

    static uint8_t wait(void* argument, int queueFd, const timespec* deadline)
    {
        auto* me = static_cast<PipeHook*>(argument);
        me->thread = RiCOSNT_getCurrentThreadId();
        if (deadline != nullptr) {
            ++me->deadlines;
        }
        pollfd polled[2] = {{queueFd, POLLIN, 0}, {me->fds[0], POLLIN, 0}};
        int timeoutMs = -1;
        if (deadline != nullptr) {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            const int64_t ms = (deadline->tv_sec - now.tv_sec) * 1000 + (deadline->tv_nsec - now.tv_nsec) / 1000000 + 1;
            timeoutMs = ms < 0 ? 0 : static_cast<int>(ms);
        }
        const int ready = poll(polled, 2, timeoutMs);
        me->pipeReady = ready > 0 && (polled[1].revents & POLLIN) != 0;
        return ready > 0 && (polled[0].revents & POLLIN) != 0 ? 1 : 0;
    }
    static void ready(void* argument)
    {
        auto* me = static_cast<PipeHook*>(argument);
        char byte = 0;
        while (me->pipeReady && read(me->fds[0], &byte, 1) == 1) {
            me->probe->send(byte);
        }
    }
    bool pipeReady = false; // the loop thread's
};

// A main task serving the tick whose loop sleeps in a PipeHook.
// NOTE: the hook is the first member, so the loop has stopped before it goes.
struct HookedMainTask {
    HookedMainTask() : main(1, Sleep::HostingTheTick)
    {
        hook.probe = &main.probe;
        EXPECT_TRUE(RiCTask_setWaitHook(RiCTask_getMainTask(), PipeHook::wait, PipeHook::ready, &hook));
    }
    PipeHook hook;
    LoggingMainTask main;
};

} // namespace

TEST(RiCTaskThreads, AWaitHookSleepsForTheLoopAndItsOwnDescriptors)
{
    // Bytes on the hook's pipe become events on the loop's thread; sends from another thread and the hosted
    // tick still wake the loop through the hook, in order.
    HookedMainTask hooked;
    PipeHook& hook = hooked.hook;
    LoggingMainTask& main = hooked.main;
    const char bytes[] = {11, 12};
    ASSERT_EQ(2, write(hook.fds[1], bytes, 2));
    EXPECT_EQ((std::vector<int>{11, 12}), main.log.waitFor(2));
    EXPECT_NE(RiCOSNT_getCurrentThreadId(), hook.thread.load());
    main.probe.send(13);
    EXPECT_EQ(3u, main.log.waitFor(3).size());
    main.probe.schedule(100, 4);
    EXPECT_EQ((std::vector<int>{11, 12, 13, -4}), main.log.waitFor(4));
    EXPECT_GT(hook.deadlines.load(), 0);
}

namespace {

// Seconds of real time pass for the own tick timer at once: its next boundary moves back by as much.
void letSecondsPass(RiCOSTickTimer* tick, time_t seconds = 1)
{
    pthread_mutex_lock(&tick->mutex);
    tick->next.tv_sec -= seconds;
    pthread_mutex_unlock(&tick->mutex);
}

} // namespace

TEST_P(RiCTaskSleeps, AfterTheFrameworkCleanupTheClockStandsAndNothingFires)
{
    // A timeout of 200 ms is pending when every task is cleaned up; a second later neither a clock read nor
    // an arm brings the clock up to the boundaries passed, and the timeout is not dispatched.
    LoggingMainTask main(1, GetParam());
    main.probe.send(1);
    ASSERT_EQ(1u, main.log.waitFor(1).size());
    main.probe.schedule(200, 2);
    RiCTask_cleanupAll();
    RiCTimerManager* timer = RiCTimer_getManager();
    const uint32_t stopped = RiCTimer_getNow(timer);
    letSecondsPass(&timer->tickTimer);
    EXPECT_EQ(stopped, RiCTimer_getNow(timer));
    main.probe.schedule(100, 3);
    EXPECT_EQ(stopped, RiCTimer_getNow(timer));
    main.probe.send(4); // behind whatever the read or the arm had fired
    EXPECT_EQ((std::vector<int>{1, 4}), main.log.waitFor(2));
}

TEST(RiCTaskThreads, AfterTheFrameworkCleanupALoopServingTheTickNoLongerWakesForIt)
{
    // The boundaries a standing clock leaves unclaimed lie in the past: a loop that kept sleeping to them
    // would wake at once, again and again.
    HookedMainTask hooked;
    LoggingMainTask& main = hooked.main;
    // Due long after the cleanup in real time (a loaded machine may stall the test between the two), and
    // well within the time passed after it.
    main.probe.schedule(5000, 1);
    RiCTask_cleanupAll();
    letSecondsPass(&RiCTimer_getManager()->tickTimer, 10);
    main.probe.send(2);
    ASSERT_EQ((std::vector<int>{2}), main.log.waitFor(1));
    const int timedWaits = hooked.hook.deadlines.load();
    main.probe.send(3);
    EXPECT_EQ((std::vector<int>{2, 3}), main.log.waitFor(2));
    EXPECT_EQ(timedWaits, hooked.hook.deadlines.load());
}

TEST(RiCTaskThreads, IdleRealTickKeepsTheClockAndArmsFromTheTickPassed)
{
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    const auto beforeStart = std::chrono::steady_clock::now();
    LoggingMainTask main;
    const auto afterStart = std::chrono::steady_clock::now();
    // Nothing pending: the ticker sleeps through the ticks, and the clock still reads every tick passed.
    std::this_thread::sleep_for(450ms);
    const auto beforeRead = std::chrono::steady_clock::now();
    const uint32_t now = RiCTimer_getNow(RiCTimer_getManager());
    const auto afterRead = std::chrono::steady_clock::now();
    EXPECT_EQ(0u, now % 100);
    EXPECT_LE(now, duration_cast<milliseconds>(afterRead - beforeStart).count());
    EXPECT_GE(now + 100, duration_cast<milliseconds>(beforeRead - afterStart).count());
    // Armed from the tick passed, not from the last tick the ticker woke for: 200 ms fire one to two ticks on.
    const auto armed = std::chrono::steady_clock::now();
    main.probe.schedule(200, 1);
    EXPECT_EQ((std::vector<int>{-1}), main.log.waitFor(1));
    EXPECT_GE(std::chrono::steady_clock::now() - armed, 95ms);
}

TEST(RiCTaskThreads, SimulatedTimeJumpsToTheNextDueTimeout)
{
    LoggingMainTask main(0);
    Log& log = main.log;
    Probe& probe = main.probe;
    const auto start = std::chrono::steady_clock::now();
    // The test's thread counts as a working task while it schedules: otherwise the clock could jump to the
    // hour before the minute is scheduled.
    RiCTimerManager* timer = RiCTimer_getManager();
    RiCTimer_incBusy(timer);
    probe.schedule(3'600'000, 1); // an hour
    probe.schedule(60'000, 2);
    RiCTimer_decBusy(timer);
    EXPECT_EQ((std::vector<int>{-2, -1}), log.waitFor(2));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

TEST(RiCTaskThreads, GuardedMainTaskSerialisesEntriesFromAnotherThread)
{
    RealFramework fw;
    RiCTask* mainTask = RiCTask_getMainTask();
    RiCTask_setGuarded(mainTask, 1);
    Log log;
    Probe probe;
    int shared = 0; // changed by dispatch and by the other thread, only under the main task's lock
    probe.onEvent = [&](Probe&, int16_t id) {
        ++shared;
        log.add(id);
    };
    probe.start();
    RiCOxf_start(1);
    constexpr int ENTRIES = 2000;
    std::thread gui([&] {
        for (int i = 0; i < ENTRIES; ++i) {
            RiCTask_lock(mainTask);
            ++shared;
            probe.send(1);
            RiCTask_unlock(mainTask);
        }
    });
    gui.join();
    ASSERT_EQ(static_cast<size_t>(ENTRIES), log.waitFor(ENTRIES).size());
    RiCTask_lock(mainTask);
    EXPECT_EQ(2 * ENTRIES, shared);
    RiCTask_unlock(mainTask);
}

TEST(RiCTaskThreads, ASendUnderTheGuardedLockWakesTheSleepingLoopWhenTheLockIsGivenBack)
{
    // The loop sleeps between the entries; each entry takes the lock twice (as nested entries do) and sends:
    // the wake comes with the outermost unlock, and none is lost.
    RealFramework fw;
    RiCTask* mainTask = RiCTask_getMainTask();
    RiCTask_setGuarded(mainTask, 1);
    Log log;
    Probe probe;
    logTo(probe, log);
    probe.start();
    RiCOxf_start(1);
    constexpr int ENTRIES = 50;
    for (int i = 1; i <= ENTRIES; ++i) {
        std::this_thread::sleep_for(1ms);
        RiCTask_lock(mainTask);
        RiCTask_lock(mainTask);
        probe.send(static_cast<int16_t>(i));
        RiCTask_unlock(mainTask);
        RiCTask_unlock(mainTask);
        ASSERT_EQ(static_cast<size_t>(i), log.waitFor(static_cast<size_t>(i)).size());
    }
}

TEST(RiCTaskThreads, ATimeoutConsumedOnOneTaskIsBackInThePoolForTheTaskItThenTellsSo)
{
    // A pool of one timeout. The worker consumes it, then tells the main task, which arms one at once: the
    // block is back by then, though the worker has not armed or slept since.
    RiCOxf_init(0, nullptr, 6423, "", 0, 1, 1);
    {
        Log log;
        std::atomic<bool> armed{false};
        Probe onMain;
        onMain.onEvent = [&log, &armed](Probe& me, int16_t id) {
            if (id == 6) {
                me.schedule(100, 2);
                armed = true;
            }
            log.add(id == RiC_TIMEOUT_EVENT_ID ? -RiCTimeout_getId(me.reactive.currentEvent) : id);
        };
        onMain.start();
        RiCOxf_start(1);
        RiCTask* worker = RiCTask_create(0, "worker", 0, 10, 1, nullptr);
        {
            Probe onWorker(worker);
            onWorker.onEvent = [&onMain, &armed](Probe& me, int16_t id) {
                if (id == RiC_TIMEOUT_EVENT_ID) {
                    me.send(5); // behind the timeout: its dispatch comes after the timeout is disposed of
                } else if (id == 5) {
                    onMain.send(6);
                    // Busy until the main task has armed: the worker's loop gives nothing back meanwhile.
                    EXPECT_TRUE(eventually([&armed] { return armed.load(); }));
                }
            };
            onWorker.start();
            RiCTask_start(worker);
            testing::internal::CaptureStderr();
            onWorker.schedule(100, 1);
            EXPECT_EQ((std::vector<int>{6, -2}), log.waitFor(2));
            EXPECT_EQ("", testing::internal::GetCapturedStderr());
            RiCTask_destroy(worker);
            onWorker.reactive.task = nullptr;
        }
    }
    RiCOxf_cleanup();
}

TEST(RiCTaskThreads, DestroyingARunningTaskStopsAndJoinsItsThread)
{
    RealFramework fw;
    Log log;
    RiCTask* task = RiCTask_create(0, "worker", 0, 10, 1, nullptr);
    {
        Probe probe(task);
        logTo(probe, log);
        probe.start();
        RiCTask_start(task);
        probe.send(1);
        EXPECT_EQ(1u, log.waitFor(1).size());
        // The loop is finishing the event or idle, waiting: it must still end. The probe outlives the join,
        // since the loop may still be reading it; its task is gone afterwards.
        RiCTask_destroy(task);
        probe.reactive.task = nullptr;
    }
    // A task whose thread never started ends as well.
    RiCTask_destroy(RiCTask_create(0, "never started", 0, 10, 1, nullptr));
}

TEST(RiCTaskThreads, TaskWhoseObjectEndsItsThreadHandsItToTheCloser)
{
    RealFramework fw;
    static RiCTask task;
    RiCTask_init(&task, 0, "owned", 0, 10, 1, nullptr);
    const RiCOSThreadId threadId = task.thread.threadId;
    Probe probe(&task);
    RiCReactive_setOwnsThread(&probe.reactive, 1);
    probe.onEvent = [](Probe& me, int16_t) { RiCReactive_setTerminated(&me.reactive, 1); };
    probe.start();
    probe.send(1);
    RiCTask_start(&task);
    EXPECT_TRUE(eventually([&] { return RiCTask_findByThreadId(threadId) == nullptr; }));
    EXPECT_TRUE(RiCReactive_isTerminated(&probe.reactive));
}

TEST(RiCTaskThreads, TaskCleanedUpByItsOwnDispatchEndsItsLoop)
{
    RealFramework fw;
    static std::atomic<bool> loopEnded;
    loopEnded = false;
    static RiCTaskRunHook hook{[](RiCTask* me) {
        RiCReactive* ended = RiCTask_runEventLoop(me);
        loopEnded = true;
        return ended;
    }};
    static RiCTask task;
    RiCTask_init(&task, 0, "self-cleaning", 0, 10, 1, &hook);
    Probe probe(&task);
    probe.onEvent = [](Probe& me, int16_t) { RiCTask_cleanup(me.reactive.task); };
    probe.start();
    probe.send(1);
    RiCTask_start(&task);
    const bool ended = eventually([] { return loopEnded.load(); });
    EXPECT_TRUE(ended);
    if (!ended) {
        std::atomic_ref<uint8_t>(task.stopRequested).store(1); // lets the teardown join the thread
    }
}

namespace {

std::atomic<int> closes{0};

void countingClose(RiCOSThread* handle)
{
    ++closes;
    RiCOSNT_closeThreadHandle(handle);
}

} // namespace

TEST(RiCHdlClsThreads, TeardownClosesEveryHandleHandedOver)
{
    // Torn down at once, the closer's own thread may not have taken the request (or even begun).
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        closes = 0;
        RiCHdlCls_getInstance(countingClose); // the closer that the framework init starts
        {
            RealFramework fw;
            RiCOSTask thread{};
            ASSERT_TRUE(RiCOSNT_createThread(
                &thread, [](void*) {}, nullptr, "brief", 0));
            RiCOSTask_resume(&thread);
            RiCHdlCls_requestClose(thread.hThread);
        }
        EXPECT_EQ(1, closes.load());
    }
}

namespace {

// Threads that count under a short lock (the timer manager's) in a plain counter: every count lands once and
// each thread sees the others' (the thread sanitizer checks the order too). Now and then a holder yields
// inside, so that takers go to sleep and a release must wake them. `comeAndGo`: while the steady threads
// count, fresh threads keep starting, counting a while and ending, as the lock's takers change in the
// framework (the main task moving to a thread of its own, the ticker, other tasks' threads).
void countUnderShortLock(bool comeAndGo)
{
    constexpr int THREADS = 3;
    constexpr int COUNTS = 4000;
    constexpr int PASSING_COUNTS = 200; // each fresh thread's
    constexpr int YIELD_EVERY = 64;
    RiCOSShortLock lock{};
    std::atomic<int> ready{0};
    std::atomic<bool> done{false};
    long counter = 0;
    const auto count = [&](int counts) {
        for (int i = 1; i <= counts; ++i) {
            std::lock_guard<RiCOSShortLock> hold(lock);
            // A read and a write apart: a second thread inside would lose a count.
            const long seen = counter;
            for (int spin = 0; spin < 20; ++spin) {
                RiCOSNT_cpuRelax();
            }
            if (i % YIELD_EVERY == 0) {
                std::this_thread::yield();
            }
            counter = seen + 1;
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&] {
            ready.fetch_add(1);
            while (ready.load() < THREADS) {
            }
            count(COUNTS);
        });
    }
    long passing = 0;
    std::thread starter([&] {
        while (ready.load() < THREADS) {
        }
        for (; comeAndGo && !done.load(); ++passing) {
            std::thread(count, PASSING_COUNTS).join();
        }
    });
    for (std::thread& thread : threads) {
        thread.join();
    }
    done = true;
    starter.join();
    EXPECT_EQ(THREADS * COUNTS + passing * PASSING_COUNTS, counter);
}

} // namespace

TEST(RiCOSNTThreads, AShortLockLetsOneThreadInAtATime)
{
    {
        SCOPED_TRACE("the same threads throughout");
        countUnderShortLock(false);
    }
    SCOPED_TRACE("threads coming and going while the others count");
    countUnderShortLock(true);
}

TEST(RiCOSNTThreads, QueueWaiterIsWokenByTheNextPut)
{
    // Either order of wait and put, on the event or in poll: the waiter never misses the put.
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        RiCOSMessageQueue queue;
        RiCOSNT_queueInit(&queue, 1, 4);
        ASSERT_TRUE(round % 2 == 0 || RiCOSNT_queueMakePollable(&queue));
        RiCEvent event;
        RiCEvent_init(&event, 1, nullptr);
        RiCEvent* got = nullptr;
        std::thread waiter([&] {
            while (got == nullptr) {
                RiCOSNT_queueWait(&queue, nullptr);
                got = RiCOSNT_queueGet(&queue);
            }
        });
        EXPECT_TRUE(RiCOSNT_queuePut(&queue, &event, 0));
        waiter.join();
        EXPECT_EQ(&event, got);
        RiCOSNT_queueCleanup(&queue);
    }
}

TEST(RiCOSNTThreads, EventsTheGetterTookOutTogetherStillCountAsQueued)
{
    // The first get takes a batch of the oldest events out of the queue at once; those it has not handed out
    // yet, and the ones beyond the batch, are seen in order and cancelled from another thread.
    constexpr int EVENTS = RiCOS_QUEUE_BATCH + 8;
    RiCOSMessageQueue queue;
    RiCOSNT_queueInit(&queue, 1, 4);
    std::vector<RiCEvent> events(EVENTS);
    for (int i = 0; i < EVENTS; ++i) {
        RiCEvent_init(&events[i], static_cast<int16_t>(i + 1), nullptr);
        ASSERT_TRUE(RiCOSNT_queuePut(&queue, &events[i], 0));
    }
    ASSERT_EQ(&events[0], RiCOSNT_queueGet(&queue));
    std::vector<RiCEvent*> listed;
    bool cancelledFirst = true;
    bool cancelledInBatch = false;
    bool cancelledBeyond = false;
    std::thread([&] {
        RiCList list;
        RiCList_init(&list);
        RiCOSNT_queueCopyToList(&queue, &list);
        while (void* item = RiCList_removeFirst(&list)) {
            listed.push_back(static_cast<RiCEvent*>(item));
        }
        RiCList_cleanup(&list);
        cancelledFirst = RiCOSNT_queueCancel(&queue, &events[0]);
        cancelledInBatch = RiCOSNT_queueCancel(&queue, &events[2]);
        cancelledBeyond = RiCOSNT_queueCancel(&queue, &events[EVENTS - 1]);
    }).join();
    ASSERT_EQ(static_cast<size_t>(EVENTS - 1), listed.size());
    for (int i = 1; i < EVENTS; ++i) {
        EXPECT_EQ(&events[i], listed[static_cast<size_t>(i - 1)]);
    }
    EXPECT_FALSE(cancelledFirst);
    EXPECT_TRUE(cancelledInBatch);
    EXPECT_TRUE(cancelledBeyond);
    EXPECT_FALSE(RiCOSNT_queueIsEmpty(&queue));
    for (int i = 1; i < EVENTS; ++i) {
        RiCEvent* got = RiCOSNT_queueGet(&queue);
        ASSERT_EQ(&events[i], got);
        const bool cancelled = i == 2 || i == EVENTS - 1;
        EXPECT_EQ(cancelled ? RiC_CANCELLED_EVENT_ID : i + 1, got->id) << i;
    }
    EXPECT_EQ(nullptr, RiCOSNT_queueGet(&queue));
    EXPECT_TRUE(RiCOSNT_queueIsEmpty(&queue));
    EXPECT_EQ(1, events[0].id);
    RiCOSNT_queueCleanup(&queue);
}

TEST(RiCOSNTThreads, CancelRacingTheGetterEitherMarksTheEventOrFindsItGone)
{
    // A getter on its own thread takes events out while another thread cancels them, newest first: an event
    // the cancel reports found arrives cancelled, one reported gone arrives untouched.
    constexpr int EVENTS = 2000;
    RiCOSMessageQueue queue;
    RiCOSNT_queueInit(&queue, 1, 4);
    std::vector<RiCEvent> events(EVENTS);
    for (int i = 0; i < EVENTS; ++i) {
        RiCEvent_init(&events[i], 1, nullptr);
        ASSERT_TRUE(RiCOSNT_queuePut(&queue, &events[i], 0));
    }
    std::vector<int16_t> arrived;
    std::thread getter([&] {
        while (RiCEvent* event = RiCOSNT_queueGet(&queue)) {
            arrived.push_back(event->id);
        }
    });
    std::vector<bool> found(EVENTS);
    for (int i = EVENTS - 1; i >= 0; --i) {
        found[static_cast<size_t>(i)] = RiCOSNT_queueCancel(&queue, &events[i]);
    }
    getter.join();
    ASSERT_EQ(static_cast<size_t>(EVENTS), arrived.size());
    for (size_t i = 0; i < arrived.size(); ++i) {
        ASSERT_EQ(found[i] ? RiC_CANCELLED_EVENT_ID : 1, arrived[i]) << i;
    }
    RiCOSNT_queueCleanup(&queue);
}

TEST(RiCOSNTThreads, StopEndsAWaitOnAnEmptyQueue)
{
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        RiCOSMessageQueue queue;
        RiCOSNT_queueInit(&queue, 1, 4);
        ASSERT_TRUE(round % 2 == 0 || RiCOSNT_queueMakePollable(&queue));
        uint8_t stop = 0;
        std::thread waiter([&] { RiCOSNT_queueWait(&queue, &stop); });
        std::atomic_ref<uint8_t>(stop).store(1);
        RiCOSNT_queueWake(&queue);
        waiter.join();
        RiCOSNT_queueCleanup(&queue);
    }
}

TEST(RiCOSNTThreads, EndApplicationEndsTheProcessWhileTheMainTaskDispatches)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            RealFramework fw;
            std::atomic<bool> dispatching{false};
            Probe probe;
            probe.onEvent = [&](Probe&, int16_t) {
                dispatching = true;
                for (;;) {
                    std::this_thread::yield();
                }
            };
            probe.start();
            probe.send(1);
            RiCOxf_start(1);
            while (!dispatching) {
                std::this_thread::yield();
            }
            RiCOSNT_endApplication(1);
        },
        testing::ExitedWithCode(1), "");
}
