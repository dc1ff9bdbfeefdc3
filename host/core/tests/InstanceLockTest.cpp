#include "host/core/InstanceLock.h"

#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

TEST(InstanceNumber, IsTheFirstNumberNoCopyAnswersTo) {
    struct Case {
        std::vector<int8_t> running;
        int8_t chosen;
    };
    const Case cases[] = {{{}, 1}, {{1}, 2}, {{2, 3}, 1}, {{1, 2, 4}, 3}, {{1, 2, 3, 4}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.running));
        const auto isRunning = [&](int8_t n) { return std::find(c.running.begin(), c.running.end(), n) != c.running.end(); };
        EXPECT_EQ(ChooseInstanceNumber(isRunning), c.chosen);
    }
}

TEST(InstanceLock, ExcludesEveryOtherHolderUntilReleased) {
    char folder[] = "/tmp/vellomarin-lock-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    setenv("TMPDIR", folder, 1);
    CInstanceLock lock;
    std::string error;
    ASSERT_TRUE(lock.Acquire(error)) << error;
    const std::string path = std::string(folder) + "/" + CInstanceLock::kFileName;
    const int other = open(path.c_str(), O_RDWR);
    ASSERT_GE(other, 0);
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
    lock.Release();
    EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    close(other);
    unlink(path.c_str());
    rmdir(folder);
    unsetenv("TMPDIR");
}
