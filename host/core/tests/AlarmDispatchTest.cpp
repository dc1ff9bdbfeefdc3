/*
 * Tests how a seven byte alarm record becomes the texts of the alarm window, and where a record
 * goes for each alarm device: to the window when simulated, to a serial port for COM1 and COM2,
 * nowhere otherwise. The fixture joins the dispatcher to a fake serial line and to callbacks that
 * count or collect, and the tests read the outcome from these. Time is moved on with Advance, so
 * no test waits for the delay.
 */
#include "host/core/AlarmDispatch.h"

#include <gtest/gtest.h>

#include "host/core/tests/FakeSerialLine.h"

namespace {

constexpr CAlarmRecord kDoorRecord{0x80, 0x04, 'P', 1, 0x20, 12, 0x00};  // P1, floor 3, 12 mm, standing
// Decodes to another error code than kDoorRecord, which lets a test tell which of the two was
// shown.
constexpr CAlarmRecord kOtherRecord{0x80, 0x04, 'E', 7, 0x1c, 30, 0x3b};

CHostSettings Settings(int32_t alarmDevice, int32_t soundEffects = 1) {
    CHostSettings settings = kStartSettings;
    settings.alarmDevice = alarmDevice;
    settings.soundEffects = soundEffects;
    return settings;
}

// Members are built in the order they stand in, and dispatch is given the line, the messages and
// the report, so it has to come after them.
class AlarmDispatch : public ::testing::Test {
protected:
    CFakeSerialLine line;
    std::vector<std::string> reports;
    CReport report = [this](const std::string& text) { reports.push_back(text); };
    CUserMessages messages{"/nonexistent/UserMsg.txt", report};
    int sounds = 0;
    int windows = 0;
    std::vector<CAlarmMessage> shown;
    std::vector<std::string> losses;
    CAlarmDispatch dispatch{line,
                            messages,
                            {[this] { ++sounds; }, [this](const CAlarmMessage& m) { shown.push_back(m); },
                             [this] { ++windows; }, [this](const std::string& loss) { losses.push_back(loss); }},
                            report};
};

}  // namespace

TEST(AlarmMessage, FieldsFollowTheRecordsCodeFloorAndFlags) {
    struct Case {
        CAlarmRecord record;
        const char* code;
        const char* floor;
        const char* position;
        const char* zone;
        const char* status;
    };
    // The fifth byte carries most of the cases. Its high half is the floor less one; bit 3 means
    // moving; bits 2 and 1 give the scale (0 mm inside the zone, 1 mm outside it, 2 tens, 3
    // hundreds); bit 0 makes the position negative. So 0x0f with a sixth byte of 30 is floor 1,
    // moving, outside the zone, at -30 x 100 = -3000.
    const Case cases[] = {
        {{0x80, 0x04, 0x48, 0x08, 0x20, 0x0c, 0x17}, "H8", "3", "12", "Yes", "Stopped"},
        {{0x80, 0x04, 0x45, 0x07, 0x1c, 0x1e, 0x3b}, "E7", "2", "300", "No", "Moving"},
        {{0x80, 0x04, 0x4a, 0x04, 0x0f, 0x1e, 0x24}, "J4", "1", "-3000", "No", "Moving"},
        {{0, 0, 'P', 1, 0x36, 25, 0}, "P1", "4", "2500", "No", "Stopped"},
        {{0, 0, 'P', 1, 0x09, 120, 0}, "P1", "1", "-120", "Yes", "Moving"},
        {{0, 0, 'P', 1, 0x12, 200, 0}, "P1", "2", "200", "No", "Stopped"},  // outside the zone, in mm
        {{0, 0, 'P', 1, 0xf7, 255, 0}, "P1", "16", "-25500", "No", "Stopped"},
        {{0, 0, 'Z', 255, 0x00, 0, 0}, "Z255", "1", "0", "Yes", "Stopped"},  // the digit as a number
    };
    CUserMessages none("/nonexistent/UserMsg.txt", {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code + std::string(" ") + c.position);
        const CAlarmMessage message = DecodeAlarmRecord(c.record, none);
        // The number 20128 is expected whether a record starts with 0x80, 0x04 or with two zeros.
        EXPECT_EQ(message, (CAlarmMessage{"20128", c.code, "", c.floor, c.position, c.zone, c.status}));
    }
}

TEST_F(AlarmDispatch, ASimulatedRecordFillsTheWindowAtOnceAndShowsItTwoSecondsAfterTheLastRecord) {
    dispatch.Handle(Settings(AlarmDevice::kSimulate), kDoorRecord);
    EXPECT_EQ(sounds, 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].errorCode, "P1");
    dispatch.Advance(1500);
    dispatch.Handle(Settings(AlarmDevice::kSimulate), kOtherRecord);  // starts the delay anew
    // The second record came at 1500 ms, so its delay ends at 3500. This step reaches 3400, well
    // past two seconds after the first record, and still no window may open; the next 100 ms open
    // it.
    dispatch.Advance(1900);
    EXPECT_EQ(windows, 0);
    EXPECT_TRUE(dispatch.TimerRunning());
    dispatch.Advance(100);
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(shown.back().errorCode, "E7");
    EXPECT_FALSE(dispatch.TimerRunning());
    dispatch.Advance(10000);
    EXPECT_EQ(windows, 1);  // the timer stopped
    EXPECT_TRUE(line.calls.empty());
}

TEST_F(AlarmDispatch, DisabledAndUnknownDevicesDoNothingAndSoundsFollowTheSetting) {
    for (const int32_t device : {AlarmDevice::kDisabled, -1, 4}) {
        SCOPED_TRACE(device);
        dispatch.Handle(Settings(device), kDoorRecord);
    }
    EXPECT_EQ(sounds, 0);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(line.calls.empty());
    // Turning sounds off must not hold back the record itself: the simulated one still fills the
    // window. The one for COM1 goes to the line instead, which is why a single message is shown
    // after both.
    dispatch.Handle(Settings(AlarmDevice::kSimulate, 0), kDoorRecord);
    dispatch.Handle(Settings(AlarmDevice::kCom1, 0), kDoorRecord);
    EXPECT_EQ(sounds, 0);
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(AlarmDispatch, ASerialDeviceGetsTheSevenBytesAsTheyAreOnAPortOpenedForTheRecord) {
    struct Case {
        int32_t device;
        const char* open;
    };
    for (const Case& c : {Case{AlarmDevice::kCom1, "open 1"}, Case{AlarmDevice::kCom2, "open 2"}}) {
        SCOPED_TRACE(c.open);
        // The fake line keeps what it was given, so it is emptied for each device. The sound
        // counter is not, and stands at 2 after the loop.
        line.calls.clear();
        line.bytes.clear();
        dispatch.Handle(Settings(c.device), kOtherRecord);
        // Comparing the whole list fixes the order too: both directions are purged after the
        // opening and before the write, and the port is closed again after each record.
        EXPECT_EQ(line.calls, (std::vector<std::string>{c.open, "purge tx", "purge rx", "write 7", "close"}));
        EXPECT_EQ(line.bytes, std::string(kOtherRecord.begin(), kOtherRecord.end()));
        EXPECT_FALSE(line.open);
    }
    EXPECT_EQ(sounds, 2);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(AlarmDispatch, ALostRecordIsReportedOnceUntilARecordGoesOutAndThePortIsLeftClosed) {
    line.openError = ENOENT;
    dispatch.Handle(Settings(AlarmDevice::kCom2), kDoorRecord);
    dispatch.Handle(Settings(AlarmDevice::kCom2), kDoorRecord);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("Alarm record to COM2 (/dev/fake) lost: No such file or directory"), std::string::npos)
        << reports[0];
    // A different reason counts as a new loss and is reported although no record has gone out in
    // between.
    line.openError = 0;
    line.writeError = EIO;
    dispatch.Handle(Settings(AlarmDevice::kCom2), kDoorRecord);
    EXPECT_FALSE(line.open);  // nothing written later to the shared port reaches the alarm device
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[1].find("Input/output error"), std::string::npos) << reports[1];
    // The record that now goes out ends the loss, so the ENOENT that stayed silent on its repeat
    // above is reported afresh.
    line.writeError = 0;
    dispatch.Handle(Settings(AlarmDevice::kCom2), kDoorRecord);
    line.openError = ENOENT;
    dispatch.Handle(Settings(AlarmDevice::kCom2), kDoorRecord);
    EXPECT_EQ(reports.size(), 3u);  // reported again after a record went out
    // The window is told each loss as the log is, without the log's words on repeats, and when it ended.
    const std::string lost = "Alarm record to COM2 (/dev/fake) lost: ";
    // Five records give four entries: the repeat of the first loss adds none, and the record that
    // went out adds the third.
    EXPECT_EQ(losses, (std::vector<std::string>{lost + "No such file or directory", lost + "Input/output error", "",
                                                lost + "No such file or directory"}));
}
