#include "host/core/InstanceLock.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/core/UserOnly.h"
#include "host/core/tests/NotOwnFiles.h"

TEST(InstanceNumber, IsTheFirstNumberThatCanBeTaken) {
    struct Case {
        std::vector<int8_t> running;
        int8_t chosen;
    };
    const Case cases[] = {{{}, 1}, {{1}, 2}, {{2, 3}, 1}, {{1, 2, 4}, 3}, {{1, 2, 3, 4}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.running));
        const auto free = [&](int8_t n) { return std::find(c.running.begin(), c.running.end(), n) == c.running.end(); };
        EXPECT_EQ(ChooseInstanceNumber(free), c.chosen);
    }
}

// The runtime folder of a test: a folder of its own as XDG_RUNTIME_DIR.
class RuntimeFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(mkdtemp(m_folder), nullptr);
        setenv("XDG_RUNTIME_DIR", m_folder, 1);
    }
    void TearDown() override {
        unlink(CInstanceLock::FilePath().c_str());
        rmdir(m_folder);
        unsetenv("XDG_RUNTIME_DIR");
    }
    char m_folder[64] = "/tmp/vellomarin-lock-XXXXXX";
};

TEST_F(RuntimeFolderTest, TheChoosingLockExcludesEveryOtherCopyUntilReleased) {
    CInstanceLock first;
    CInstanceLock second;
    std::string error;
    ASSERT_TRUE(first.Acquire(error)) << error;
    EXPECT_EQ(CInstanceLock::FilePath(), std::string(m_folder) + "/" + CInstanceLock::kFileName);
    // The other copy is told that it waits, and gives up at the end of its wait.
    std::vector<std::string> told;
    EXPECT_FALSE(second.Acquire(
        error, [&](const std::string& text) { told.push_back(text); }, 0));
    EXPECT_EQ(told.size(), 1u);
    EXPECT_NE(error.find("while choosing its number"), std::string::npos) << error;
    first.ReleaseChoosing();
    EXPECT_TRUE(second.Acquire(error, {}, 0)) << error;
}

TEST_F(RuntimeFolderTest, ANumberIsHeldForTheLifeOfItsHolder) {
    std::string error;
    auto take = [&](CInstanceLock& lock) {
        EXPECT_TRUE(lock.Acquire(error, {}, 0)) << error;
        const int8_t number = lock.TakeNumber();
        lock.ReleaseChoosing();
        return number;
    };
    CInstanceLock copies[5];
    EXPECT_EQ(take(copies[0]), 1);
    EXPECT_FALSE(copies[0].OthersRunning());
    EXPECT_EQ(take(copies[1]), 2);
    EXPECT_EQ(take(copies[2]), 3);
    EXPECT_EQ(take(copies[3]), 4);
    EXPECT_TRUE(copies[0].OthersRunning());
    EXPECT_EQ(take(copies[4]), 0);  // a fifth copy finds every number held
    // Numbers come free only as their holders end, whichever they are.
    copies[1].Release();
    copies[4].Release();
    EXPECT_EQ(take(copies[4]), 2);
    for (CInstanceLock* ended : {&copies[0], &copies[2], &copies[3]}) ended->Release();
    EXPECT_TRUE(copies[4].Acquire(error, {}, 0));
    EXPECT_FALSE(copies[4].OthersRunning());
    // The last copy removes the file; a copy that starts then makes a new one and is not held up.
    copies[4].RemoveFile();
    CInstanceLock next;
    EXPECT_TRUE(next.Acquire(error, {}, 0)) << error;
    EXPECT_EQ(next.TakeNumber(), 1);
}

namespace {

// A copy that has taken its number and gone on running.
int8_t TakeAndRun(CInstanceLock& lock) {
    std::string error;
    EXPECT_TRUE(lock.Acquire(error, {}, 0)) << error;
    const int8_t number = lock.TakeNumber();
    lock.ReleaseChoosing();
    return number;
}

}  // namespace

// A folder cleaner removes the lock file, or the whole folder, under a running copy: its check makes them
// again and takes its number on the new file, so a copy started next takes the next number.
TEST_F(RuntimeFolderTest, ARemovedLockFileIsMadeAgainWithTheNumberHeldOnIt) {
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "the folder removed" : "the file removed");
        CInstanceLock running;
        ASSERT_EQ(TakeAndRun(running), 1);
        std::string report;
        EXPECT_EQ(running.CheckFile(report), CInstanceLock::FileCheck::Intact);
        ASSERT_EQ(unlink(CInstanceLock::FilePath().c_str()), 0);
        if (folder) {
            ASSERT_EQ(rmdir(m_folder), 0);
        }
        EXPECT_EQ(running.CheckFile(report), CInstanceLock::FileCheck::Remade);
        EXPECT_NE(report.find("was removed by another process: made again, and number 1 held on it"), std::string::npos)
            << report;
        CInstanceLock next;
        EXPECT_EQ(TakeAndRun(next), 2);
        EXPECT_TRUE(next.OthersRunning());
        report.clear();
        EXPECT_EQ(running.CheckFile(report), CInstanceLock::FileCheck::Intact);
        EXPECT_TRUE(report.empty());
    }
}

// A copy started before the check came took the same number on a new file: the running copy says so once,
// and as the last one it leaves the other's file alone.
TEST_F(RuntimeFolderTest, ALockFileMadeByAnotherCopyIsNotRemoved) {
    CInstanceLock running;
    ASSERT_EQ(TakeAndRun(running), 1);
    ASSERT_EQ(unlink(CInstanceLock::FilePath().c_str()), 0);
    CInstanceLock other;
    ASSERT_EQ(TakeAndRun(other), 1);
    std::string report;
    EXPECT_EQ(running.CheckFile(report), CInstanceLock::FileCheck::Failed);
    EXPECT_NE(report.find("another copy holds that number on it"), std::string::npos) << report;
    report.clear();
    EXPECT_EQ(running.CheckFile(report), CInstanceLock::FileCheck::Intact);
    EXPECT_TRUE(report.empty());
    std::string error;
    ASSERT_TRUE(running.Acquire(error, {}, 0)) << error;
    running.RemoveFile();
    EXPECT_EQ(access(CInstanceLock::FilePath().c_str(), F_OK), 0);
}

// A refused start removes the file it made, unless a copy holds a number on it.
TEST_F(RuntimeFolderTest, ARefusedStartRemovesOnlyTheFileItMadeWhenNoCopyHoldsIt) {
    std::string error;
    CInstanceLock refused;
    ASSERT_TRUE(refused.Acquire(error, {}, 0)) << error;
    refused.Abandon();
    EXPECT_NE(access(CInstanceLock::FilePath().c_str(), F_OK), 0);
    EXPECT_FALSE(refused.IsOpen());

    CInstanceLock running;
    ASSERT_EQ(TakeAndRun(running), 1);
    ASSERT_TRUE(refused.Acquire(error, {}, 0)) << error;
    refused.Abandon();
    EXPECT_EQ(access(CInstanceLock::FilePath().c_str(), F_OK), 0);
    // Made by a copy that has ended: not this one's to remove.
    running.Release();
    ASSERT_TRUE(refused.Acquire(error, {}, 0)) << error;
    refused.Abandon();
    EXPECT_EQ(access(CInstanceLock::FilePath().c_str(), F_OK), 0);
}

TEST_F(RuntimeFolderTest, ALockFileThatIsNotTheUsersOwnIsRefused) {
    ForEachNotOwnFile([] { return open(CInstanceLock::FilePath().c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600); },
                      [](const char* problem) {
                          CInstanceLock lock;
                          std::string error;
                          EXPECT_FALSE(lock.Acquire(error, {}, 0));
                          EXPECT_NE(error.find(problem), std::string::npos) << error;
                          EXPECT_FALSE(lock.IsOpen());
                          unlink(CInstanceLock::FilePath().c_str());
                      });
}

TEST(RuntimeFolder, IsTheUsersRuntimeFolderElseAFolderOfItsOwn) {
    char base[] = "/tmp/vellomarin-base-XXXXXX";
    ASSERT_NE(mkdtemp(base), nullptr);
    const std::string own = std::string(base) + "/VellomarinGUI-" + std::to_string(geteuid());
    unsetenv("XDG_RUNTIME_DIR");
    setenv("TMPDIR", base, 1);
    struct Case {
        const char* name;
        mode_t mode;  // 0: no folder beforehand
        bool link;
        bool foreign;
        const char* problem;  // null: accepted
    };
    const Case cases[] = {
        {"made when missing", 0, false, false, nullptr},
        {"found", 0700, false, false, nullptr},
        {"open to others", 0755, false, false, "open to other users (mode 0755)"},
        {"a link", 0, true, false, "cannot open the folder"},
        {"another user's", 0700, false, true, "belongs to another user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.foreign && geteuid() != 0) {
            std::printf("skipped \"%s\": only root can give a folder to another user\n", c.name);
            continue;
        }
        if (c.mode != 0) {
            ASSERT_EQ(mkdir(own.c_str(), 0700) || chmod(own.c_str(), c.mode), 0);
        }
        if (c.link) {
            ASSERT_EQ(symlink(base, own.c_str()), 0);
        }
        if (c.foreign) {
            ASSERT_EQ(chown(own.c_str(), kNobody, kNobody), 0);
        }
        EXPECT_EQ(RuntimeFolder(), own);
        std::string error;
        const bool accepted = PrepareRuntimeFolder(error);
        EXPECT_EQ(accepted, c.problem == nullptr) << error;
        if (c.problem != nullptr) {
            EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        }
        struct stat status {};
        if (accepted) {
            ASSERT_EQ(lstat(own.c_str(), &status), 0);
            EXPECT_EQ(status.st_mode & 0777, 0700u);
        }
        unlink(own.c_str());
        rmdir(own.c_str());
    }
    // Where the user has a runtime folder, it is the folder.
    setenv("XDG_RUNTIME_DIR", base, 1);
    EXPECT_EQ(RuntimeFolder(), base);
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("TMPDIR");
    rmdir(base);
}
