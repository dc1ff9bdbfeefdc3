#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

#include "host/core/SerialDevices.h"
#include "host/core/SerialLine.h"

TEST(SerialException, CarriesTheErrorNumberAndTheSystemsTextWithinTheCallersBuffer) {
    const CSerialException missing(ENOENT);
    EXPECT_EQ(missing.Error(), ENOENT);
    EXPECT_STREQ(missing.what(), "No such file or directory");
    struct Case {
        uint32_t size;
        const char* text;
    };
    for (const Case& c : {Case{64, "No such file or directory"}, Case{8, "No such"}, Case{1, ""}}) {
        SCOPED_TRACE(c.size);
        char buffer[65];
        std::memset(buffer, 'x', sizeof buffer);
        uint32_t helpContext = 7;
        EXPECT_TRUE(missing.GetErrorMessage(buffer, c.size, &helpContext));
        EXPECT_STREQ(buffer, c.text);
        EXPECT_EQ(buffer[c.size], 'x');  // nothing written past the given size
        EXPECT_EQ(helpContext, 0u);
    }
    EXPECT_TRUE(missing.GetErrorMessage(nullptr, 0));

    char buffer[16] = "old";
    EXPECT_FALSE(CSerialException(99999).GetErrorMessage(buffer, sizeof buffer));  // the system has no text
    EXPECT_STREQ(buffer, "");
}

TEST(SerialException, ThrownWithErrorZeroCarriesErrno) {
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
    devices.Configure(2, "/dev/pts/7", report);
    EXPECT_EQ(devices.Describe(2), "COM2 (/dev/pts/7)");
    EXPECT_TRUE(reports.empty());

    struct Case {
        std::string value;
        const char* problem;
    };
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
