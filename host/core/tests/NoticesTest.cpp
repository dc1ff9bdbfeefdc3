/*
 * Walks one notice list through overlapping failures of two kinds, checking after nearly every
 * step which text is current.
 */
#include "host/core/Notices.h"

#include <gtest/gtest.h>

TEST(Notices, TheNewestFailureThatLastsIsShown) {
    CNotices notices;
    EXPECT_EQ(notices.Current(), "");
    notices.Set(CNotices::kTerminalLinesDropped, "terminal");
    notices.Set(CNotices::kAlarmRecordLost, "alarm");
    EXPECT_EQ(notices.Current(), "alarm");
    notices.Set(CNotices::kTerminalLinesDropped, "terminal");  // the same failure goes on: nothing new
    EXPECT_EQ(notices.Current(), "alarm");
    // A different text for a kind already set counts as newer, so it overtakes the alarm.
    notices.Set(CNotices::kTerminalLinesDropped, "terminal again");
    EXPECT_EQ(notices.Current(), "terminal again");
    // Empty text ends that kind's failure; the alarm was kept meanwhile and shows again without
    // another Set.
    notices.Set(CNotices::kTerminalLinesDropped, "");
    EXPECT_EQ(notices.Current(), "alarm");
    notices.Set(CNotices::kAlarmRecordLost, "");
    EXPECT_EQ(notices.Current(), "");
}
