/*
 * Checks a serial port class against pseudo-terminals in place of hardware. The fixture writes an
 * ini file that names two of them as COM1 and COM2, a test builds its port from that file, and the
 * port's actions are seen from the other side as received bytes or a hang-up. The ini has to be
 * written before DevicesFromIni is called. Thrown failures are turned into plain values, so that a
 * test can compare their number and text.
 */
#include "host/app/SerialPort.h"

#include <QTemporaryDir>
#include <cerrno>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

#include "host/app/tests/AppTestSupport.h"
#include "host/app/tests/SerialTestSupport.h"

namespace {

// Holds a byte above 0x7f, control values and a closing zero, which handling as text could change
// or cut short.
constexpr uint8_t kRecord[7] = {0x80, 0x04, 'P', 1, 0x36, 25, 0x00};

class SerialPort : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        WriteIni("[Serial]\nCOM1=" + com1.Path() + "\nCOM2=" + com2.Path() + "\n");
    }

    CPseudoTerminal com1;
    CPseudoTerminal com2;
    std::vector<std::string> reports;
    // Collects complaints about ini values; an empty list after DevicesFromIni means there were
    // none.
    CReport report = [this](const std::string& text) { reports.push_back(text); };
};

struct CFailure {
    int error = 0;
    std::string text;
};

// Error 0 stands for an operation that threw no CSerialException, so a failure that does not come
// shows as a mismatch with the expected number. Exceptions of other types pass through and fail
// the test.
CFailure FailureOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const CSerialException& exception) {
        return {exception.Error(), exception.what()};
    }
    return {};
}

int ErrorOf(const std::function<void()>& operation) { return FailureOf(operation).error; }

}  // namespace

TEST_F(SerialPort, TheIniNamesTheDevicesAndWritesReachThemAsTheyAre) {
    CSerialPort port(CSerialPort::DevicesFromIni(report));
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(port.PortName(2), "COM2 (" + com2.Path() + ")");
    port.OpenLine(2);
    EXPECT_TRUE(port.IsOpen());
    port.Purge(CSerialLine::PurgeTx | CSerialLine::PurgeRx);
    EXPECT_EQ(port.Write(kRecord, sizeof kRecord), 7u);
    EXPECT_EQ(com2.Read(7), std::string(std::begin(kRecord), std::end(kRecord)));

    // COM1 now names the second device, so the path expected below can come from the newly written
    // file alone.
    WriteIni("[serial]\ncom1=" + com2.Path() + "\n");  // the profile functions mind no case
    EXPECT_EQ(CSerialPort::DevicesFromIni(report).Path(1), com2.Path());
}

TEST_F(SerialPort, OpeningAPortClosesTheOneThatIsOpenAndClosingAClosedPortDoesNothing) {
    CSerialPort port(CSerialPort::DevicesFromIni(report));
    port.OpenLine(2);
    EXPECT_FALSE(com2.HungUp());
    // No Close comes in between: the hang-up on COM2 shows that OpenLine gave up the old device
    // itself.
    port.OpenLine(1);
    EXPECT_TRUE(com2.HungUp());
    EXPECT_FALSE(com1.HungUp());
    port.Close();
    EXPECT_TRUE(com1.HungUp());
    EXPECT_FALSE(port.IsOpen());
    port.Close();
    EXPECT_FALSE(port.IsOpen());
}

TEST_F(SerialPort, FailuresThrowTheSystemsErrorNumberAndLeaveThePortClosed) {
    WriteIni(std::string("[Serial]\nCOM1=") + MissingDevice() + "\nCOM2=" + com2.Path() + "\n");
    CSerialPort port(CSerialPort::DevicesFromIni(report));
    const CFailure failure = FailureOf([&] { port.OpenLine(1); });
    EXPECT_EQ(failure.error, ENOENT);
    EXPECT_EQ(failure.text, "No such file or directory");
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(ErrorOf([&] { port.Write(kRecord, sizeof kRecord); }), EBADF);
    EXPECT_EQ(ErrorOf([&] { port.Purge(CSerialLine::PurgeTx); }), EBADF);
    EXPECT_EQ(ErrorOf([&] { port.OpenLine(3); }), ENODEV);
    // COM2 names a device that exists, so EINVAL comes from the flow control asked for, and the
    // hang-up below shows that the device is not left open.
    const auto unsupported = [&] {
        port.Open(2, CSerialPort::kBaudRate, CSerialPort::NoParity, 8, CSerialPort::OneStopBit,
                  CSerialPort::DsrDtrFlowControl);
    };
    EXPECT_EQ(ErrorOf(unsupported), EINVAL);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_TRUE(com2.HungUp());
}

// What the system said, not a kind of Qt's: for a folder, a plain file and a device that another port holds.
TEST_F(SerialPort, AnOpenFailureTellsTheSystemsErrorAndADeviceHeldElsewhereIsInUse) {
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string file = folder.filePath("plain").toStdString();
    std::ofstream(file) << "not a device\n";
    // Takes its devices from the fixture's ini before the loop rewrites that file. It lives in
    // this process, which is why the busy message is expected to give getpid().
    CSerialPort holder(CSerialPort::DevicesFromIni(report));
    holder.OpenLine(2);
    struct Case {
        std::string device;
        int error;
        std::string text;
    };
    const Case cases[] = {
        {folder.path().toStdString(), EISDIR, "Is a directory"},
        {file, ENOTTY, "Inappropriate ioctl for device (not a terminal, so no serial device)"},
        {com2.Path(), EBUSY,
         "Device or resource busy (in use by another program, process " + std::to_string(getpid()) + ")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        WriteIni("[Serial]\nCOM1=" + c.device + "\n");
        CSerialPort port(CSerialPort::DevicesFromIni(report));
        const CFailure failure = FailureOf([&] { port.OpenLine(1); });
        EXPECT_EQ(failure.error, c.error);
        EXPECT_EQ(failure.text, c.text);
        EXPECT_FALSE(port.IsOpen());
    }
    EXPECT_TRUE(holder.IsOpen());
    EXPECT_EQ(holder.Write(kRecord, sizeof kRecord), 7u) << "the holder keeps its device";
}

TEST_F(SerialPort, ABrokenIniValueIsReportedAndItsPortKeepsItsDevice) {
    // The COM1 value lacks the leading slash, so it is refused and the port falls back to
    // /dev/ttyS0.
    WriteIni("[Serial]\nCOM1=ttyUSB0\nCOM2=/dev/odd,name\n");
    const CSerialDevices devices = CSerialPort::DevicesFromIni(report);
    EXPECT_EQ(devices.Path(1), "/dev/ttyS0");
    EXPECT_EQ(devices.Path(2), "/dev/odd,name");  // a value with a comma is still one value
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("COM1=\"ttyUSB0\" is not an absolute device path"), std::string::npos) << reports[0];
}
