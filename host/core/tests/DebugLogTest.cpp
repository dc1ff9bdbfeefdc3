/*
 * Checks that the log puts new lines first, writes times with two digits each, and drops its
 * oldest line when full.
 */
#include "host/core/DebugLog.h"

#include <gtest/gtest.h>

namespace {

std::tm Time(int hour, int minute, int second) {
    std::tm time{};
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    return time;
}

}  // namespace

TEST(DebugLog, TheNewestLineStandsAtTheTopWithItsTimeOfDay) {
    CDebugLog log;
    log.Insert(Time(9, 5, 7), "first");
    log.Insert(Time(9, 5, 7), "second");
    // The literal is split because a hex escape takes in all hex digits that follow, and the D
    // would be one.
    log.Insert(Time(23, 59, 59),
               "N\xD6"
               "DSTOPP");
    ASSERT_EQ(log.Count(), 3u);
    EXPECT_EQ(log.Line(0).time, "23:59:59");
    EXPECT_EQ(log.Line(0).text,
              "N\xD6"
              "DSTOPP");  // kept as the controller wrote it
    EXPECT_EQ(log.Line(1).time, "09:05:07");
    EXPECT_EQ(log.Line(1).text, "second");
    EXPECT_EQ(log.Line(2).text, "first");
}

TEST(DebugLog, AFullListLetsItsOldestLineGo) {
    CDebugLog log;
    // The lines are "0" to kMaxLines - 1, so one more insert drops "0" and leaves "1" last.
    for (size_t n = 0; n < CDebugLog::kMaxLines; ++n) log.Insert(Time(0, 0, 0), std::to_string(n));
    EXPECT_TRUE(log.Full());
    log.Insert(Time(0, 0, 1), "newest");
    EXPECT_EQ(log.Count(), CDebugLog::kMaxLines);
    EXPECT_EQ(log.Line(0).text, "newest");
    EXPECT_EQ(log.Line(CDebugLog::kMaxLines - 1).text, "1");
}
