/*
 * Pins down how reactive objects process events: starting, queued sends, triggerless steps and
 * their limit, destruction, and the release of heap objects. The usual path is to start a probe,
 * send it events, let runUntilIdle drain the queue on the test's thread, and compare the recorded
 * sequence. Probes are declared after the framework, so their cleanup runs while it still exists.
 * The release test uses bare objects with their own operation tables instead, because the
 * framework destroys them during the run.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "framework/IRiCReactive.h"
#include "framework/tests/Probe.h"
#include "testsupport/ManualFramework.h"

using Seen = std::vector<std::string>;

namespace {

constexpr const char* NULL_LOOP_LINE = "ERROR: Infinite Loop of null transitions found.\n";

Seen nullSteps(int n) { return Seen(static_cast<size_t>(n), "null"); }

} // namespace

TEST(RiCReactive, NullStepsAfterAnEventOrTheStartAreBoundedByOneHundred)
{
    struct Row {
        int steps;
        bool fails;
        bool atStart; // the initial configuration takes the steps (they run deferred), else event 1's target
    };
    // The rows sit on both sides of the limit: 100 steps pass and 101 fail, for each of the two
    // ways into the null steps.
    const Row rows[] = {
        {1, false, false}, {100, false, false}, {101, true, false}, {100, false, true}, {101, true, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE("steps " + std::to_string(row.steps) + (row.atStart ? " at the start" : " after an event"));
        ManualFramework fw;
        Probe probe;
        probe.onEnter = [&](Probe& me) {
            if (row.atStart) {
                me.enterNullSteps(row.steps);
            }
        };
        probe.onEvent = [&](Probe& me, int16_t id) {
            // Only event 1 enters the steps, so event 2 shows whether the object still consumes
            // events afterwards.
            if (id == 1 && !row.atStart) {
                me.enterNullSteps(row.steps);
            }
        };
        probe.start();
        probe.send(1);
        probe.send(2);
        testing::internal::CaptureStderr();
        fw.runUntilIdle();
        EXPECT_EQ(row.fails ? NULL_LOOP_LINE : "", testing::internal::GetCapturedStderr());
        Seen expected = row.atStart ? Seen{} : Seen{"e1"};
        // When 101 steps are wanted, the loop stops after 100, so 100 entries are recorded and the
        // probe still has one step left.
        const Seen steps = nullSteps(row.fails ? 100 : row.steps);
        expected.insert(expected.end(), steps.begin(), steps.end());
        // After the failure the object stays busy and consumes nothing more.
        if (!row.fails) {
            // Steps of the initial configuration come before event 1; otherwise "e1" is already at
            // the front of the list and only "e2" is missing.
            if (row.atStart) {
                expected.emplace_back("e1");
            }
            expected.emplace_back("e2");
        }
        EXPECT_EQ(expected, probe.seen);
        // Holds for the failing rows too. There the probe never reaches its own decrement, which
        // comes with the last step, so the framework must have cleared the count.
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
    // Starting only enters the initial state; the null step waits for the event loop and is marked
    // as deferred.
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
    // No other event is sent, so the start event alone has to carry the three deferred steps.
    probe.onEnter = [](Probe& me) { me.enterNullSteps(3); };
    probe.start();
    fw.runUntilIdle();
    EXPECT_EQ(nullSteps(3), probe.seen);
}

TEST(RiCReactive, NullStepThatTakesNoTransitionEndsTheLoop)
{
    ManualFramework fw;
    Probe probe;
    // Raises the count but leaves nullStepsLeft at 0, so the probe answers the null step with 0.
    // The loop must end there, with neither a "null" entry nor the error line.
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
            // This entry landing before "e3" proves that the send returned without dispatching the
            // new event inside the current one.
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
    // The second start still reports success, but it must not run the entry action again.
    EXPECT_TRUE(probe.start());
    EXPECT_EQ(1, entries);
}

TEST(RiCReactive, EventBeforeTheStartIsNotConsumed)
{
    ManualFramework fw;
    Probe probe;
    probe.send(1);
    // Drains event 1 while the probe is not yet started. If it were kept for later, "e1" would
    // appear ahead of "e2".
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
    // The probe's destructor cleans up again at the end of the scope, so a second cleanup must be
    // harmless.
    RiCReactive_cleanup(&probe.reactive);
    RiCEvent* event = RiCEvent_create(1, nullptr);
    EXPECT_FALSE(RiCReactive_sendEvent(&probe.reactive, event, 0));
    RiCEvent_destroy(event); // a refused event stays with its sender
    // Two ticks of 100 ms go past the timeout's due time, so it would have been recorded had it
    // survived.
    fw.tick(2);
    EXPECT_TRUE(probe.seen.empty()); // the cleanup cancelled the timeout
    // The destroy event still passes; an object that is not on the heap is not freed by it.
    EXPECT_TRUE(RiCReactive_sendEvent(&probe.reactive, RiCEvent_create(RiC_DESTROY_EVENT_ID, nullptr), 0));
    fw.runUntilIdle();
    EXPECT_TRUE(probe.seen.empty());
}

namespace {

// A global, because the free callback receives only the object; each row resets it.
int releases = 0;

// Terminates on its first event.
int terminatingDispatch(void* owner, int16_t)
{
    // The cast is valid only while the owner is the RiCReactive itself, which both make functions
    // below arrange.
    RiCReactive_setTerminated(static_cast<RiCReactive*>(owner), 1);
    return 1;
}

void countingFree(RiCReactive* me)
{
    ++releases;
    // Fits only objects that came from std::malloc, so this callback must be paired with
    // mallocReactive and not with createReactive.
    std::free(me);
}

constexpr RiCReactiveOps TERMINATING_OPS{
    terminatingDispatch, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
constexpr RiCReactiveOps COUNTING_FREE_OPS{
    terminatingDispatch, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, countingFree};

// As the classes' create functions make their objects: on the plain heap.
RiCReactive* mallocReactive(const RiCReactiveOps* ops)
{
    auto* me = static_cast<RiCReactive*>(std::malloc(sizeof(RiCReactive)));
    if (me != nullptr) {
        RiCReactive_init(me, me, nullptr, ops);
        // The flag permits the framework to release the object after its destroy event; without it
        // the object would not be freed.
        RiCReactive_setHeapAllocated(me, 1);
    }
    return me;
}

RiCReactive* createReactive(const RiCReactiveOps* ops)
{
    RiCReactive* me = RiCReactive_create(nullptr, nullptr, ops);
    if (me != nullptr) {
        // The address is unknown until create returns, so the owner is filled in here. It must be
        // set before the start, since the dispatch function casts it.
        me->owner = me;
    }
    return me;
}

} // namespace

TEST(RiCReactive, TerminatedHeapObjectIsReleasedByItsDestroyEvent)
{
    struct Row {
        const char* name;
        RiCReactive* (*make)(const RiCReactiveOps* ops);
        const RiCReactiveOps* ops;
        int releases; // through the ops' own free
    };
    // Without its own free the framework frees the object, with the heap it came from (the address
    // sanitizer build tells a mismatch or a leak).
    const Row rows[] = {
        {"malloc, own free", mallocReactive, &COUNTING_FREE_OPS, 1},
        {"malloc, framework's free", mallocReactive, &TERMINATING_OPS, 0},
        {"RiCReactive_create, framework's free", createReactive, &TERMINATING_OPS, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ManualFramework fw;
        releases = 0;
        RiCReactive* me = row.make(row.ops);
        ASSERT_NE(nullptr, me);
        ASSERT_TRUE(RiCReactive_startBehavior(me));
        // The first event terminates the object and so leads to its release. After runUntilIdle
        // the pointer is dead, and only the counter may be examined.
        RiCReactive_sendEvent(me, RiCEvent_create(1, nullptr), 0);
        RiCReactive_sendEvent(me, RiCEvent_create(2, nullptr), 0); // reaches a terminated object: refused
        fw.runUntilIdle();
        EXPECT_EQ(row.releases, releases);
    }
}

TEST(RiCReactive, NullObjectIsAccepted)
{
    EXPECT_FALSE(RiCReactive_init(nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(RiCReactive_startBehavior(nullptr));
    EXPECT_FALSE(RiCReactive_sendEvent(nullptr, nullptr, 0));
    // For the consume and dispatch calls, 0 is the result when there is no object.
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
    // The count is already 0 and shares the status word with the flags. A plain subtraction would
    // borrow from the neighbouring bits, so the call must leave the word's flags and count as they
    // are.
    RiCReactive_decNullConfigs(&probe.reactive); // one leave too many
    EXPECT_TRUE(RiCReactive_isHeapAllocated(&probe.reactive));
    EXPECT_FALSE(RiCReactive_isTerminated(&probe.reactive));
    EXPECT_EQ(0u, probe.reactive.status & RiCReactive_NULL_CONFIGS_MASK);
    // The probe lives on the stack, so the flag is taken back before its destructor runs and
    // nothing can treat it as a heap block.
    RiCReactive_setHeapAllocated(&probe.reactive, 0);
}

TEST(IRiCReactive, SendRecoversTheObjectFromItsInterfacePointer)
{
    ManualFramework fw;
    Probe probe;
    probe.start();
    // Only the address of the embedded interface member is passed; "e4" reaching the probe shows
    // that the enclosing object was found from it.
    EXPECT_TRUE(IRiCReactive_send(&probe.reactive.iface, RiCEvent_create(4, nullptr), 0));
    fw.runUntilIdle();
    EXPECT_EQ((Seen{"e4"}), probe.seen);
}
