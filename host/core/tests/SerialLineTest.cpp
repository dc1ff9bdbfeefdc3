/*
 * Exercises the serial port support without opening a port: the exception that carries an errno
 * value and its text, the device paths behind COM1 and COM2, and the translation of a port
 * library's open failure into such an exception. That translation looks for lock files in folders
 * given by the caller, so the tests write their own into a temporary folder. A lock counts while
 * the process it names is running; the tests use their own process number for that, and the number
 * of an ended child for the opposite.
 */
#include <cerrno>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/core/SerialDevices.h"
#include "host/core/SerialFailure.h"
#include "host/core/SerialLine.h"
#include "host/core/tests/TempFolder.h"

TEST(SerialException, CarriesTheErrorNumberAndTheSystemsTextWithinTheCallersBuffer) {
    const CSerialException missing(ENOENT);
    EXPECT_EQ(missing.Error(), ENOENT);
    EXPECT_STREQ(missing.what(), "No such file or directory");
    struct Case {
        uint32_t size;
        const char* text;
    };
    // The size includes the terminating NUL: 8 leaves room for the seven characters of "No such",
    // and 1 for the NUL alone.
    for (const Case& c : {Case{64, "No such file or directory"}, Case{8, "No such"}, Case{1, ""}}) {
        SCOPED_TRACE(c.size);
        // One byte more than the largest size in the table, so that buffer[c.size] exists even for
        // 64.
        char buffer[65];
        std::memset(buffer, 'x', sizeof buffer);
        uint32_t helpContext = 7;
        EXPECT_TRUE(missing.GetErrorMessage(buffer, c.size, &helpContext));
        EXPECT_STREQ(buffer, c.text);
        EXPECT_EQ(buffer[c.size], 'x');  // nothing written past the given size
        EXPECT_EQ(helpContext, 0u);
    }
    EXPECT_TRUE(missing.GetErrorMessage(nullptr, 0));

    // Filled beforehand to show that a failed call empties the buffer and does not leave the old
    // text in it.
    char buffer[16] = "old";
    EXPECT_FALSE(CSerialException(99999).GetErrorMessage(buffer, sizeof buffer));  // the system has no text
    EXPECT_STREQ(buffer, "");
}

TEST(SerialException, ThrownWithErrorZeroCarriesErrno) {
    // Set directly before the call, because a library call in between could change errno.
    errno = EACCES;
    try {
        ThrowSerialException(0);
        FAIL() << "nothing thrown";
    } catch (const CSerialException& exception) {
        EXPECT_EQ(exception.Error(), EACCES);
    }
}

TEST(SerialDevices, Com1AndCom2AreTheFirstTwoSerialDevicesUnlessTheIniNamesOthers) {
    std::vector<std::string> reports;
    const CReport report = [&reports](const std::string& text) { reports.push_back(text); };
    CSerialDevices devices;
    EXPECT_EQ(devices.Path(1), "/dev/ttyS0");
    EXPECT_EQ(devices.Path(2), "/dev/ttyS1");
    EXPECT_EQ(devices.Path(0), "");
    EXPECT_EQ(devices.Path(3), "");
    EXPECT_EQ(devices.Describe(3), "COM3 (no device)");
    // This setting has to outlast the loop below, which gives port 1 bad values and checks after
    // each that port 2 kept its path.
    devices.Configure(2, "/dev/pts/7", report);
    EXPECT_EQ(devices.Describe(2), "COM2 (/dev/pts/7)");
    EXPECT_TRUE(reports.empty());

    struct Case {
        std::string value;
        const char* problem;
    };
    // The third value begins with a slash, so the control character alone is its problem. Its line
    // feed must not reach the report, which has to stay one line.
    const Case broken[] = {
        {"", "is empty"}, {"ttyUSB0", "is not an absolute device path"}, {"/dev/tty\nS0", "holds a control character"}};
    for (const Case& c : broken) {
        SCOPED_TRACE(c.problem);
        reports.clear();
        devices.Configure(1, c.value, report);
        EXPECT_EQ(devices.Path(1), "/dev/ttyS0");
        EXPECT_EQ(devices.Path(2), "/dev/pts/7");
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NE(reports[0].find("[Serial] COM1="), std::string::npos) << reports[0];
        EXPECT_NE(reports[0].find(c.problem), std::string::npos) << reports[0];
        EXPECT_NE(reports[0].find("COM1 stays /dev/ttyS0"), std::string::npos) << reports[0];
        EXPECT_EQ(reports[0].find('\n'), std::string::npos) << "one line";
    }
}

namespace {

// A folder of lock files of this test's own.
class SerialOpenFailure : public ::testing::Test {
protected:
    void Lock(const std::string& name, const std::string& content) {
        std::ofstream(m_folder + "/" + name, std::ios::trunc) << content;
    }
    // The first folder does not exist, so each lookup also has to cope with a missing folder
    // listed ahead of the real one.
    std::vector<std::string> Folders() const { return {m_folder + "/none", m_folder}; }

    // m_folder is initialised from this object, so it has to be declared first.
    CTempFolder m_temp{"locks"};
    const std::string& m_folder = m_temp.Path();
};

// A process number that no process has any longer.
pid_t EndedProcess() {
    const pid_t child = fork();
    // _exit skips the exit handlers and the flushing of output buffers that the child inherited
    // from the test program.
    if (child == 0) _exit(0);
    // Until it is waited for, an ended child remains as a zombie and its number still exists, so
    // the lock would seem to be held.
    waitpid(child, nullptr, 0);
    return child;
}

}  // namespace

TEST_F(SerialOpenFailure, TheLockFileOfADeviceNamesTheProcessThatHoldsItWhileThatRuns) {
    const std::string self = std::to_string(getpid());
    // The file name is the device path with underscores for slashes: /dev/pts/77 drops its /dev/
    // and gives pts_77, while /tmp/x/dev lies elsewhere and keeps its leading slash as an
    // underscore.
    Lock("LCK..pts_77", "      " + self + "\n");                 // the UUCP form
    Lock("LCK.._tmp_x_dev", self + "\nvellomarin-gui\nhost\n");  // Qt's form
    Lock("LCK..ttyS5", std::to_string(EndedProcess()) + "\n");
    Lock("LCK..ttyS6", "no number\n");
    EXPECT_EQ(SerialFailure::LockHolder("/dev/pts/77", Folders()), getpid());
    EXPECT_EQ(SerialFailure::LockHolder("/tmp/x/dev", Folders()), getpid());
    EXPECT_EQ(SerialFailure::LockHolder("/dev/ttyS5", Folders()), 0) << "a lock left by a process that ended";
    EXPECT_EQ(SerialFailure::LockHolder("/dev/ttyS6", Folders()), 0);
    EXPECT_EQ(SerialFailure::LockHolder("/dev/ttyS7", Folders()), 0);
}

TEST_F(SerialOpenFailure, AnOpenFailureTellsTheSystemsErrorAndAHeldDeviceIsInUse) {
    Lock("LCK..ttyUSB0", std::to_string(getpid()) + "\n");
    struct Case {
        const char* device;
        const char* told;  // by the port library
        int kind;          // the library's own failure's number
        int error;
        std::string text;
    };
    // A system error text outranks the library's number: "Is a directory" told with EIO gives
    // EISDIR. The locking failure on ttyUSB0, whose lock file names this running process, becomes
    // EBUSY with the process number, whereas a lock file that could not be created keeps EACCES.
    const Case cases[] = {
        {"/dev/ttyS9", "Is a directory", EIO, EISDIR, "Is a directory"},
        {"/dev/ttyS9", "Inappropriate ioctl for device", EINVAL, ENOTTY,
         "Inappropriate ioctl for device (not a terminal, so no serial device)"},
        {"/dev/ttyS9", "No such file or directory", ENOENT, ENOENT, "No such file or directory"},
        {"/dev/ttyS9", "Device or resource busy", EACCES, EBUSY, "Device or resource busy (in use by another program)"},
        {"/dev/ttyUSB0", "Permission error while locking the device", EACCES, EBUSY,
         "Device or resource busy (in use by another program, process " + std::to_string(getpid()) + ")"},
        {"/dev/ttyS9", "Permission error while creating lock file", EACCES, EACCES, "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        const CSerialException failure = SerialFailure::OpenFailure(c.device, c.told, c.kind, Folders());
        EXPECT_EQ(failure.Error(), c.error);
        EXPECT_EQ(failure.what(), c.text);
    }
    // 0 means that the text belongs to no known error. The second text has the form in which the C
    // library describes a number it does not know, so it must not count as a match either.
    EXPECT_EQ(SerialFailure::ErrorOfText(""), 0);
    EXPECT_EQ(SerialFailure::ErrorOfText("Unknown error 999"), 0);
}
