// The two ways a file can fail to be the user's own: open to other users, or another user's. Each case makes
// the file (`make` returns it open), gives it its mode and owner, and hands `check` the problem that a
// refusal must name. Another user's file needs a test run as root; without root that case is skipped.
#pragma once

#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

constexpr uid_t kNobody = 65534;

template <class Make, class Check>
void ForEachNotOwnFile(Make make, Check check) {
    struct Case {
        const char* name;
        mode_t mode;
        bool foreign;
        const char* problem;
    };
    const Case cases[] = {
        {"open to others", 0666, false, "open to other users (mode 0666)"},
        {"another user's", 0600, true, "belongs to another user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.foreign && geteuid() != 0) {
            std::printf("skipped \"%s\": only root can give a file to another user\n", c.name);
            continue;
        }
        const int fd = make();
        ASSERT_GE(fd, 0);
        ASSERT_EQ(fchmod(fd, c.mode), 0);
        if (c.foreign) {
            ASSERT_EQ(fchown(fd, kNobody, kNobody), 0);
        }
        close(fd);
        check(c.problem);
    }
}
