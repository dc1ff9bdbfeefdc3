/*
 * Checks events and timeouts as plain data, with no running framework. Destinations are small
 * integers cast to pointers, so the calls under test may store and compare them but must not
 * dereference them. The timeouts are stack objects whose due time is set by hand, so ordering and
 * matching can be tested without a timer.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/RiCEvent.h"

namespace {

RiCReactive* object(uintptr_t n) { return reinterpret_cast<RiCReactive*>(n); }

RiCTimeout timeout(RiCReactive* dest, int16_t id, uint32_t due)
{
    RiCTimeout t;
    RiCTimeout_init(&t, id, dest, 0, 0);
    // Written after the init call, so the test's due time replaces whatever init computed.
    t.dueTime = due;
    return t;
}

} // namespace

TEST(RiCEvent, InitSetsTheHeaderAndCleanupKillsIt)
{
    RiCEvent event;
    RiCEvent_init(&event, 42, object(8));
    EXPECT_EQ(42, event.id);
    EXPECT_EQ(object(8), event.dest);
    EXPECT_EQ(nullptr, event.deleteFn);
    EXPECT_EQ(1, event.deleteAfterUse);
    EXPECT_EQ(0, event.frameworkFlag);
    RiCEvent_cleanup(&event);
    EXPECT_EQ(RiC_NULL_EVENT_ID, event.id);
    EXPECT_EQ(nullptr, event.dest);
    // A null event reads as a cancelled one, so callers get an id they can test instead of a
    // crash.
    EXPECT_EQ(RiC_CANCELLED_EVENT_ID, RiCEvent_getId(nullptr));
}

TEST(RiCTimeout, GetIdReadsOnlyTimeouts)
{
    RiCTimeout t = timeout(object(8), 7, 0);
    EXPECT_EQ(7, RiCTimeout_getId(&t.ric_event));
    // Cancelling changes only the event id here; the timeout id lives in its own field and must
    // stay readable.
    t.ric_event.id = RiC_CANCELLED_EVENT_ID;
    EXPECT_EQ(7, RiCTimeout_getId(&t.ric_event));
    RiCEvent plain;
    RiCEvent_init(&plain, 15, object(8));
    // The bare event has no timeout fields behind it, so the answer must be 0 rather than a read
    // past the object.
    EXPECT_EQ(0, RiCTimeout_getId(&plain));
    EXPECT_EQ(0, RiCTimeout_getId(nullptr));
    EXPECT_EQ(RiCTimeout_destroyEvent, t.ric_event.deleteFn);
}

TEST(RiCTimeout, CompareDueIsASignedDifference)
{
    struct Row {
        uint32_t a;
        uint32_t b;
        int sign;
    };
    // The last row differs by 0x7FFFFFE0, which still fits a positive int32_t; from 0x80000000 on,
    // the signed difference would turn negative.
    const Row rows[] = {{100, 100, 0}, {200, 100, 1}, {100, 200, -1}, {0x7FFFFFF0u, 0x10u, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.a) + " vs " + std::to_string(row.b));
        RiCTimeout a = timeout(object(8), 1, row.a);
        RiCTimeout b = timeout(object(8), 1, row.b);
        const int32_t result = RiCTimeout_compareDue(&a, &b);
        // Reduces the result to -1, 0 or 1, because only its sign is compared with the row.
        EXPECT_EQ(row.sign, (result > 0) - (result < 0));
    }
    RiCTimeout a = timeout(object(8), 1, 5);
    EXPECT_EQ(-1, RiCTimeout_compareDue(nullptr, &a));
    EXPECT_EQ(1, RiCTimeout_compareDue(&a, nullptr));
    EXPECT_EQ(0, RiCTimeout_compareDue(nullptr, nullptr));
}

TEST(RiCTimeout, MatchNeedsOneDestinationAndAnEqualOrWildcardId)
{
    struct Row {
        uintptr_t destA;
        int16_t idA;
        uintptr_t destB;
        int16_t idB;
        bool match;
    };
    // The wildcard is tried on either side, and the fifth row shows that it does not reach across
    // destinations: 8 and 16 differ, so the ids no longer matter.
    const Row rows[] = {
        {8, 1, 8, 1, true},
        {8, 1, 8, 2, false},
        {8, RiC_ANY_TIMEOUT_ID, 8, 2, true},
        {8, 3, 8, RiC_ANY_TIMEOUT_ID, true},
        {8, RiC_ANY_TIMEOUT_ID, 16, 2, false},
        {8, 1, 16, 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.destA) + "/" + std::to_string(row.idA) + " vs " + std::to_string(row.destB) +
                     "/" + std::to_string(row.idB));
        RiCTimeout a = timeout(object(row.destA), row.idA, 0);
        RiCTimeout b = timeout(object(row.destB), row.idB, 0);
        EXPECT_EQ(row.match, RiCTimeout_match(&a, &b));
    }
    RiCTimeout a = timeout(object(8), 1, 0);
    EXPECT_TRUE(RiCTimeout_match(nullptr, nullptr));
    EXPECT_FALSE(RiCTimeout_match(&a, nullptr));
}

TEST(RiCTimeout, DelayTimeoutIsNotRegular)
{
    RiCTimeout t = timeout(object(8), RiC_DELAY_TIMEOUT_ID, 0);
    EXPECT_FALSE(RiCTimeout_isRegular(&t));
    t.timeoutId = 1;
    EXPECT_TRUE(RiCTimeout_isRegular(&t));
    // Null counts as regular, so a true result does not prove that there is a timeout to read.
    EXPECT_TRUE(RiCTimeout_isRegular(nullptr));
}
