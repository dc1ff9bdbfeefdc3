/*
 * Checks that the queue wakes its reader for the first line after a Take and only while shown,
 * that a full queue lets its oldest lines go, and that switching logging off refuses new lines but
 * keeps the waiting ones.
 */
#include "host/core/DebugLineQueue.h"

#include <gtest/gtest.h>

#include "host/core/DebugLog.h"

TEST(DebugLineQueue, WakesOncePerBurstWhileShownAndKeepsTheNewestLinesWhileHidden) {
    int wakes = 0;
    CDebugLineQueue queue([&] { ++wakes; });
    // Two lines more than fit push out "hidden 0" and "hidden 1".
    for (size_t i = 0; i < CDebugLog::kMaxLines + 2; ++i) queue.Add("hidden " + std::to_string(i));
    EXPECT_EQ(wakes, 0);
    std::vector<CDebugLineQueue::CLine> lines = queue.Take();
    ASSERT_EQ(lines.size(), CDebugLog::kMaxLines);
    EXPECT_EQ(lines.front().text, "hidden 2");
    EXPECT_EQ(lines.back().text, "hidden " + std::to_string(CDebugLog::kMaxLines + 1));

    queue.SetShown(true);
    queue.Add("a");
    queue.Add("b");
    EXPECT_EQ(wakes, 1);
    ASSERT_EQ(queue.Take().size(), 2u);
    queue.Add("c");
    EXPECT_EQ(wakes, 2);  // the next burst wakes again

    queue.SetLogging(false);
    queue.Add("off");
    lines = queue.Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "c");
    EXPECT_EQ(wakes, 2);
}
