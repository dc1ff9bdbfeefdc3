#include "host/core/CloseSignals.h"

#include <csignal>
#include <gtest/gtest.h>
#include <poll.h>

// Each signal comes out of the pipe as its number, in order; the process goes on.
TEST(CloseSignals, EverySignalReachesThePipe) {
    std::string error;
    const int fd = CloseSignals::Install(0, 1, error);
    ASSERT_GE(fd, 0) << error;
    EXPECT_EQ(CloseSignals::Take(fd), 0);
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) ASSERT_EQ(raise(number), 0);
    pollfd polled{fd, POLLIN, 0};
    ASSERT_EQ(poll(&polled, 1, 0), 1);
    EXPECT_EQ(CloseSignals::Take(fd), SIGTERM);
    EXPECT_EQ(CloseSignals::Take(fd), SIGINT);
    EXPECT_EQ(CloseSignals::Take(fd), SIGHUP);
    EXPECT_EQ(CloseSignals::Take(fd), 0);
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) std::signal(number, SIG_DFL);
}
