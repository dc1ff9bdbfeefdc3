#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "framework/MemAlloc.h"
#include "framework/RiCTimer.h"
#include "framework/tests/Probe.h"
#include "testsupport/ManualFramework.h"

namespace {

constexpr uint32_t ONE_DAY_MS = 86'400'000;

} // namespace

TEST(RiCTimer, TimeoutFiresAtTheTickItsDelayRoundsUpTo)
{
    struct Row {
        uint32_t startClock; // the clock when the timeout is scheduled
        uint32_t delay;
        int tick;
    };
    // Near 0x80000000 the clock wraps while the timeout is pending; it must fire at the same tick.
    const Row rows[] = {
        {0, 0, 1},
        {0, 100, 1},
        {0, 101, 2},
        {0, 250, 3},
        {0, 3000, 30},
        {0x7FFFFF9Cu, 0, 1},
        {0x7FFFFF9Cu, 100, 1},
        {0x7FFFFF9Cu, 101, 2},
        {0x7FFFFF9Cu, 250, 3},
        {0x7FFFFF9Cu, 3000, 30},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("clock " + std::to_string(row.startClock) + " delay " + std::to_string(row.delay));
        ManualFramework fw;
        RiCTimer_setNow(RiCTimer_getManager(), row.startClock);
        Probe probe;
        probe.start();
        probe.schedule(row.delay, 1);
        EXPECT_EQ(row.tick, fw.ticksUntil([&] { return probe.count("t1") == 1; }, 100));
        fw.tick(40);
        EXPECT_EQ(1, probe.count("t1"));
    }
}

TEST(RiCTimer, ClockStaysBelowTheWrap)
{
    ManualFramework fw;
    RiCTimer_setNow(RiCTimer_getManager(), 0x7FFFFFF0u);
    fw.tick();
    EXPECT_EQ(0x7FFFFFF0u + 100 - 0x80000000u, fw.now());
}

TEST(RiCTimer, LongDelayFiresAtItsOwnTimeAndBlocksNoOther)
{
    struct Row {
        uint32_t delay;
        int tick; // with one tick a day
    };
    const Row rows[] = {
        {2'678'400'000u, 31}, // 31 days
        {0x80000000u, 25},
        {0xFFFFFFFFu, 50},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("delay " + std::to_string(row.delay));
        ManualFramework fw(ONE_DAY_MS);
        Probe probe;
        // A daily timeout that re-arms itself keeps firing while the long one is pending.
        probe.onEvent = [](Probe& me, int16_t id) {
            if (id == RiC_TIMEOUT_EVENT_ID && RiCTimeout_getId(me.reactive.currentEvent) == 2) {
                me.schedule(ONE_DAY_MS, 2);
            }
        };
        probe.start();
        probe.schedule(row.delay, 1);
        probe.schedule(ONE_DAY_MS, 2);
        EXPECT_EQ(row.tick, fw.ticksUntil([&] { return probe.count("t1") == 1; }, 60));
        EXPECT_EQ(row.tick, probe.count("t2"));
    }
}

TEST(RiCTimer, CancelledQueuedTimeoutNeverArrivesAndReturnsToThePool)
{
    ManualFramework fw(0, 1);
    Probe probe;
    probe.start();
    probe.schedule(100, 1);
    RiCTimer_tick(RiCTimer_getManager()); // fired and queued, not yet dispatched
    probe.send(7);
    probe.cancel(1);
    fw.runUntilIdle();
    EXPECT_EQ((std::vector<std::string>{"e7"}), probe.seen);
    testing::internal::CaptureStderr();
    probe.schedule(100, 2); // the pool of one has its block back
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    fw.tick();
    EXPECT_EQ(1, probe.count("t2"));
}

TEST(RiCTimer, WildcardCancelsEveryTimeoutOfOneObjectOnly)
{
    ManualFramework fw;
    Probe a;
    Probe b;
    a.start();
    b.start();
    for (Probe* p : {&a, &b}) {
        p->schedule(100, 1);
        p->schedule(500, 2);
    }
    RiCTimer_tick(RiCTimer_getManager()); // timeout 1 of both is queued, timeout 2 pending
    a.cancel(RiC_ANY_TIMEOUT_ID);
    fw.tick(10);
    EXPECT_TRUE(a.seen.empty());
    EXPECT_EQ((std::vector<std::string>{"t1", "t2"}), b.seen);
}

TEST(RiCTimer, CancelWhileConsumingKeepsTheNewlyScheduledTimeout)
{
    ManualFramework fw;
    Probe probe;
    // The state idiom: on its timeout the object leaves and re-enters its state (schedule, then cancel).
    probe.onEvent = [](Probe& me, int16_t id) {
        if (id == RiC_TIMEOUT_EVENT_ID) {
            me.schedule(100, 1);
            me.cancel(1);
        }
    };
    probe.start();
    probe.schedule(100, 1);
    fw.tick(3);
    EXPECT_EQ(3, probe.count("t1"));
}

TEST(RiCTimer, CancelOfAPendingTimeoutLeavesTheOthers)
{
    ManualFramework fw;
    Probe probe;
    probe.start();
    probe.schedule(200, 1);
    probe.schedule(200, 2);
    probe.schedule(300, 1);
    probe.cancel(1); // the first pending timeout 1 only
    fw.tick(3);
    EXPECT_EQ((std::vector<std::string>{"t2", "t1"}), probe.seen);
}

TEST(RiCTimer, TimeoutsDueAtOneTickArriveEarliestFirst)
{
    ManualFramework fw;
    Probe probe;
    probe.start();
    probe.schedule(250, 3);
    probe.schedule(210, 1);
    probe.schedule(300, 4);
    probe.schedule(220, 2);
    fw.tick(3);
    EXPECT_EQ((std::vector<std::string>{"t1", "t2", "t3", "t4"}), probe.seen);
}

TEST(RiCTimeoutPool, ExhaustionIsReportedAndRecovers)
{
    ManualFramework fw;
    Probe probe;
    probe.start();
    testing::internal::CaptureStderr();
    probe.schedule(100, 1);
    for (int16_t id = 2; id <= 100; ++id) {
        probe.schedule(10'000, id);
    }
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    testing::internal::CaptureStderr();
    probe.schedule(100, 101);
    EXPECT_EQ("RiCTimeout - Memory pool is empty.\n", testing::internal::GetCapturedStderr());
    fw.tick(); // timeout 1 is consumed: its block returns
    testing::internal::CaptureStderr();
    probe.schedule(100, 102);
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    fw.tick();
    EXPECT_EQ((std::vector<std::string>{"t1", "t102"}), probe.seen);
}

TEST(RiCTimer, ScheduleWithANullTaskDoesNothing)
{
    ManualFramework fw(0, 1);
    Probe probe;
    probe.start();
    RiCTask_scheduleTimeout(nullptr, 100, 1, &probe.reactive, 0);
    RiCTask_scheduleTimeout(probe.reactive.task, 100, 2, nullptr, 0);
    fw.tick(2);
    EXPECT_TRUE(probe.seen.empty());
    testing::internal::CaptureStderr();
    probe.schedule(100, 3); // nothing took the only block
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
}

TEST(RiCTimer, CancelFindsEachTimeoutAmongManyOfManyObjects)
{
    constexpr int16_t COUNT = 40; // three objects of 40: the index grows several times
    ManualFramework fw(0, 3 * COUNT);
    Probe a;
    Probe b;
    Probe c;
    std::vector<std::string> odd;
    std::vector<std::string> all;
    for (Probe* p : {&a, &b, &c}) {
        p->start();
        for (int16_t id = 1; id <= COUNT; ++id) {
            p->schedule(static_cast<uint32_t>(id) * 100, id);
        }
    }
    for (int16_t id = 1; id <= COUNT; ++id) {
        all.push_back("t" + std::to_string(id));
        if (id % 2 == 0) {
            a.cancel(id);
        } else {
            odd.push_back("t" + std::to_string(id));
        }
    }
    b.cancel(RiC_ANY_TIMEOUT_ID);
    fw.tick(COUNT + 1);
    EXPECT_EQ(odd, a.seen);
    EXPECT_TRUE(b.seen.empty());
    EXPECT_EQ(all, c.seen);
}

TEST(RiCTimeoutPool, TakesNoMemoryBeforeTheFirstTimeout)
{
    ManualFramework fw;
    const MemAllocPool* pool = RiCTimeout_getPool();
    EXPECT_EQ(nullptr, pool->chunks);
    Probe probe;
    probe.start();
    probe.schedule(100, 1);
    EXPECT_NE(nullptr, pool->chunks);
}

TEST(RiCTimeoutPool, DispatchedTimeoutsOfAnEarlierRunAreNotTakenBackIntoTheNextOne)
{
    // The last dispatch of a run leaves its timeout for this thread's next hold of the manager's lock; the
    // run ends first and its pool goes: the next run must not touch that block.
    for (int run = 0; run < 2; ++run) {
        ManualFramework fw(0, 1);
        Probe probe;
        probe.start();
        testing::internal::CaptureStderr();
        probe.schedule(100, 1);
        fw.tick();
        EXPECT_EQ("", testing::internal::GetCapturedStderr());
        EXPECT_EQ(1, probe.count("t1"));
    }
}

TEST(RiCTimer, CancelFromAnotherThreadPassesOverADispatchedTimeout)
{
    // Queued: t1, e7, t1. On e7 another thread cancels timeout 1: the first t1 is dispatched and disposed of
    // (its block not yet back in the pool), so the cancel hits the second.
    ManualFramework fw;
    Probe probe;
    probe.onEvent = [](Probe& me, int16_t id) {
        if (id == 7) {
            std::thread([&me] { me.cancel(1); }).join();
        }
    };
    probe.start();
    probe.schedule(100, 1);
    RiCTimer_tick(RiCTimer_getManager());
    probe.send(7);
    probe.schedule(100, 1);
    RiCTimer_tick(RiCTimer_getManager());
    fw.runUntilIdle();
    EXPECT_EQ((std::vector<std::string>{"t1", "e7"}), probe.seen);
}

TEST(RiCTimer, TimeoutsDisposedInOneRoundLeaveTheFiredOrderAsIfEachLeftAtOnce)
{
    // Fired in this order: a's t1, b's t1 (main task), then d's t7, e9 and t7 again (a second task on this
    // thread). The main round disposes of a's and b's; each leaves the fired collection with the last element
    // filling its gap, in the order they were disposed of: [t7', t7] remains, and a cancel of 7 hits the
    // first there, the later t7.
    ManualFramework fw;
    RiCTask side{};
    ASSERT_TRUE(RiCTask_init(&side, 1, nullptr, 0, -1, 1, nullptr));
    {
        Probe a;
        Probe b;
        Probe d(&side);
        a.start();
        b.start();
        d.start();
        a.schedule(100, 1);
        RiCTimer_tick(RiCTimer_getManager());
        b.schedule(100, 1);
        RiCTimer_tick(RiCTimer_getManager());
        d.schedule(100, 7);
        RiCTimer_tick(RiCTimer_getManager());
        d.send(9);
        d.schedule(100, 7);
        RiCTimer_tick(RiCTimer_getManager());
        fw.runUntilIdle();
        d.cancel(7);
        RiCTask_processEvents(&side);
        EXPECT_EQ((std::vector<std::string>{"t7", "e9"}), d.seen);
    }
    RiCTask_cleanup(&side);
}
