#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/IRiCReactive.h"
#include "framework/RiCOxf.h"
#include "framework/tests/Probe.h"
#include "testsupport/ManualFramework.h"

using Seen = std::vector<std::string>;

namespace {

constexpr const char* NULL_LOOP_LINE = "ERROR: Infinite Loop of null transitions found.\n";

Seen nullSteps(int n) { return Seen(static_cast<size_t>(n), "null"); }

} // namespace

TEST(RiCReactive, NullStepsAfterAnEventAreBoundedByOneHundred)
{
    struct Row {
        int steps;
        bool fails;
    };
    const Row rows[] = {{1, false}, {100, false}, {101, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE("steps " + std::to_string(row.steps));
        ManualFramework fw;
        Probe probe;
        probe.onEvent = [&](Probe& me, int16_t id) {
            if (id == 1) {
                me.enterNullSteps(row.steps);
            }
        };
        probe.start();
        probe.send(1);
        probe.send(2);
        testing::internal::CaptureStderr();
        fw.runUntilIdle();
        EXPECT_EQ(row.fails ? NULL_LOOP_LINE : "", testing::internal::GetCapturedStderr());
        Seen expected{"e1"};
        const Seen steps = nullSteps(row.fails ? 100 : row.steps);
        expected.insert(expected.end(), steps.begin(), steps.end());
        // After the failure the object stays busy and consumes nothing more.
        if (!row.fails) {
            expected.emplace_back("e2");
        }
        EXPECT_EQ(expected, probe.seen);
        EXPECT_EQ(0u, probe.reactive.status & RiCReactive_NULL_CONFIGS_MASK);
    }
}

TEST(RiCReactive, NullStepOfTheInitialConfigurationIsDeferred)
{
    ManualFramework fw;
    Probe probe;
    // The initial entry sends an event to itself first, then enters a state with a triggerless transition.
    probe.onEnter = [](Probe& me) {
        me.send(5);
        me.enterNullSteps(1);
    };
    probe.start();
    EXPECT_TRUE(probe.seen.empty());
    EXPECT_TRUE(RiCReactive_isDeferredNullSteps(&probe.reactive));
    fw.runUntilIdle();
    // The deferred step runs before the first event's own dispatch; the start event then only passes.
    EXPECT_EQ((Seen{"null", "e5"}), probe.seen);
}

TEST(RiCReactive, DeferredStepsRunOnTheStartEventWhenNothingElseIsQueued)
{
    ManualFramework fw;
    Probe probe;
    probe.onEnter = [](Probe& me) { me.enterNullSteps(3); };
    probe.start();
    fw.runUntilIdle();
    EXPECT_EQ(nullSteps(3), probe.seen);
}

TEST(RiCReactive, NullStepThatTakesNoTransitionEndsTheLoop)
{
    ManualFramework fw;
    Probe probe;
    probe.onEvent = [](Probe& me, int16_t) { RiCReactive_incNullConfigs(&me.reactive); }; // no step is enabled
    probe.start();
    probe.send(1);
    probe.send(2);
    testing::internal::CaptureStderr();
    fw.runUntilIdle();
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    EXPECT_EQ((Seen{"e1", "e2"}), probe.seen);
}

TEST(RiCReactive, SendToItselfDuringADispatchIsQueued)
{
    ManualFramework fw;
    Probe probe;
    Probe other;
    probe.onEvent = [&](Probe& me, int16_t id) {
        if (id == 1) {
            me.send(3);
            me.seen.emplace_back("after send");
        }
    };
    probe.start();
    other.start();
    probe.send(1);
    other.send(2);
    fw.runUntilIdle();
    EXPECT_EQ((Seen{"e1", "after send", "e3"}), probe.seen);
    EXPECT_EQ((Seen{"e2"}), other.seen);
}

TEST(RiCReactive, StartingTwiceEntersTheInitialStateOnce)
{
    ManualFramework fw;
    Probe probe;
    int entries = 0;
    probe.onEnter = [&](Probe&) { ++entries; };
    EXPECT_TRUE(probe.start());
    EXPECT_TRUE(probe.start());
    EXPECT_EQ(1, entries);
}

TEST(RiCReactive, EventBeforeTheStartIsNotConsumed)
{
    ManualFramework fw;
    Probe probe;
    probe.send(1);
    fw.runUntilIdle();
    probe.start();
    probe.send(2);
    fw.runUntilIdle();
    EXPECT_EQ((Seen{"e2"}), probe.seen);
}

TEST(RiCReactive, ObjectBeingDestroyedRefusesEveryEventButTheDestroyEvent)
{
    ManualFramework fw;
    Probe probe;
    probe.start();
    probe.schedule(100, 1);
    RiCReactive_cleanup(&probe.reactive);
    RiCEvent* event = RiCEvent_create(1, nullptr);
    EXPECT_FALSE(RiCReactive_sendEvent(&probe.reactive, event, 0));
    RiCEvent_destroy(event); // a refused event stays with its sender
    fw.tick(2);
    EXPECT_TRUE(probe.seen.empty()); // the cleanup cancelled the timeout
    // The destroy event still passes; an object that is not on the heap is not freed by it.
    EXPECT_TRUE(RiCReactive_sendEvent(&probe.reactive, RiCEvent_create(RiC_DESTROY_EVENT_ID, nullptr), 0));
    fw.runUntilIdle();
    EXPECT_TRUE(probe.seen.empty());
}

namespace {

int releases = 0;

// Terminates on its first event.
int terminatingDispatch(void* owner, int16_t)
{
    RiCReactive_setTerminated(static_cast<RiCReactive*>(owner), 1);
    return 1;
}

void countingFree(RiCReactive* me)
{
    ++releases;
    RiCOxf_free(me);
}

constexpr RiCReactiveOps TERMINATING_OPS{terminatingDispatch, nullptr, nullptr, nullptr, nullptr,
                                         nullptr,             nullptr, nullptr, countingFree};

} // namespace

TEST(RiCReactive, TerminatedHeapObjectIsReleasedByItsDestroyEvent)
{
    ManualFramework fw;
    releases = 0;
    RiCReactive* me = RiCReactive_create(nullptr, nullptr, &TERMINATING_OPS);
    me->owner = me;
    ASSERT_TRUE(RiCReactive_startBehavior(me));
    RiCReactive_sendEvent(me, RiCEvent_create(1, nullptr), 0);
    RiCReactive_sendEvent(me, RiCEvent_create(2, nullptr), 0); // reaches a terminated object: refused
    fw.runUntilIdle();
    EXPECT_EQ(1, releases);
}

TEST(RiCReactive, NullObjectIsAccepted)
{
    EXPECT_FALSE(RiCReactive_init(nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(RiCReactive_startBehavior(nullptr));
    EXPECT_FALSE(RiCReactive_sendEvent(nullptr, nullptr, 0));
    EXPECT_EQ(0, RiCReactive_consumeEvent(nullptr, nullptr));
    EXPECT_EQ(0, RiCReactive_dispatchFromTask(nullptr, nullptr));
    RiCReactive_incNullConfigs(nullptr);
    RiCReactive_cleanup(nullptr);
    EXPECT_EQ(nullptr, RiCReactive_asEvent(nullptr));
}

TEST(RiCReactive, NullConfigCountNeverTouchesTheFlags)
{
    ManualFramework fw;
    Probe probe;
    RiCReactive_setHeapAllocated(&probe.reactive, 1);
    RiCReactive_decNullConfigs(&probe.reactive); // one leave too many
    EXPECT_TRUE(RiCReactive_isHeapAllocated(&probe.reactive));
    EXPECT_FALSE(RiCReactive_isTerminated(&probe.reactive));
    EXPECT_EQ(0u, probe.reactive.status & RiCReactive_NULL_CONFIGS_MASK);
    RiCReactive_setHeapAllocated(&probe.reactive, 0);
}

TEST(IRiCReactive, SendRecoversTheObjectFromItsInterfacePointer)
{
    ManualFramework fw;
    Probe probe;
    probe.start();
    EXPECT_TRUE(IRiCReactive_send(&probe.reactive.iface, RiCEvent_create(4, nullptr), 0));
    fw.runUntilIdle();
    EXPECT_EQ((Seen{"e4"}), probe.seen);
}
