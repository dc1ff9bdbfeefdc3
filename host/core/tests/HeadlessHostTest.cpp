/*
 * Calls the services as the controller would and checks what the headless host keeps of them, then
 * goes the other way and checks what reaches the controller's entry. The services are free
 * functions that work on the installed host, so a host must be alive for them to have an effect.
 * Records go out at once, but those addressed to the host itself wait until the test delivers
 * them.
 */
#include "host/core/HeadlessHost.h"

#include <gtest/gtest.h>

#include "controller/system/HostServices.h"
#include "host/core/tests/FakeEntry.h"

namespace {

class HeadlessHost : public ::testing::Test {
protected:
    // Declared before the host, which uses it, so that it is also destroyed after it.
    CFakeEntry entry;
    CHeadlessHost host{entry, 2};
};

}  // namespace

TEST_F(HeadlessHost, RecordsWhatTheControllerShowsThroughTheServices) {
    // The refresh reads this table, so it has to be filled first.
    entry.floorNodes[1] = {1, 0};
    GuiRefreshFloorLabels();
    GuiSetOutput(17, 1);
    // Output 400 lies outside the image and is dropped, which is why only the write to 17 is
    // listed below.
    GuiSetOutput(400, 1);
    // Columns count from 1 in the call: column 5 leaves four blanks before the text. The symbol
    // written at column 1 of row 4 is listed with column 0.
    GuiDisplayText(1, 5, "AB");
    GuiDisplayText(4, 1, "\x03");
    GuiDebugLog("debug");
    GuiTerminalWrite("terminal");
    const uint8_t alarm[7] = {1, 2, 3, 4, 5, 6, 7};
    EXPECT_TRUE(GuiSendAlarmRecord(alarm));
    host.SetAlarmDelivery(false);
    // A refused record is not kept either: three are sent and two are listed.
    EXPECT_FALSE(GuiSendAlarmRecord(alarm));
    host.SetAlarmDelivery(true);
    GuiSetStatus(2, 2, 1);
    GuiSetCarPosition(45);
    GuiSetDoorPosition(1, 18);

    EXPECT_EQ(host.OutputWrites(), (std::vector<CHeadlessHost::COutputWrite>{{17, 1}}));
    EXPECT_EQ(GuiGetOutput(17), 1);
    EXPECT_EQ(host.DisplayRow(1), "    AB");
    EXPECT_EQ(host.Display().symbols, (std::vector<CDisplaySymbol>{{4, 0, 3}}));
    EXPECT_EQ(host.DebugLines(), std::vector<std::string>{"debug"});
    EXPECT_EQ(host.TerminalTexts(), std::vector<std::string>{"terminal"});
    EXPECT_EQ(host.AlarmRecords(), (std::vector<CAlarmRecord>{{1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7}}));
    const CPanelState panel = host.Panel();
    EXPECT_EQ(panel.Button(18).lampOffset, 1);  // node 1 at floor 1, secondary side: its down button
    EXPECT_EQ(panel.FloorText(), "2");
    EXPECT_EQ(panel.DirectionText(), "UP");
    EXPECT_EQ(panel.ZoneText(), "INFLOOR");
    EXPECT_EQ(panel.CarHeight(), 45);
    EXPECT_EQ(panel.DoorOpening(1), 18);
}

TEST_F(HeadlessHost, TheViewGetsEveryChangedRepaintAlsoBackToAnEarlierOne) {
    struct Step {
        int row;
        const char* text;
        CDisplaySnapshot shown;
    };
    const std::string blank(20, ' ');
    // A symbol code goes to the symbol list and leaves a blank in the text, so "\x03 1.00" shows
    // as two blanks and 1.00. Each text replaces its whole row. The third step repeats the second,
    // and the fourth returns to the first picture, which must show again although it was seen
    // before.
    const Step steps[] = {
        {3, "\x03 1.00 speed row", {{blank, blank, "  1.00 speed row", blank}, {{3, 0, 3}}}},
        {3, "\x04\x04", {{blank, blank, "  ", blank}, {{3, 0, 4}, {3, 1, 4}}}},
        {3, "\x04\x04", {{blank, blank, "  ", blank}, {{3, 0, 4}, {3, 1, 4}}}},
        {3, "\x03 1.00 speed row", {{blank, blank, "  1.00 speed row", blank}, {{3, 0, 3}}}},
        {2, "Normal Run", {{blank, "Normal Run", "  1.00 speed row", blank}, {{3, 0, 3}}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        GuiDisplayText(static_cast<uint8_t>(step.row), 1, step.text);
        EXPECT_EQ(host.Display(), step.shown);
    }
}

TEST_F(HeadlessHost, InputsFromTheControllerAndFromTheTestEnterTheController) {
    GuiSetInput(80, 1);
    host.Click(56, 1);
    // The value is already 1, so this click does not enter the controller a second time.
    host.Click(56, 1);
    host.SetInput(98, 1);
    // The entry is told the sender, 3, while the value is stored in this host's own block, where
    // Input(120) finds it.
    host.InjectPeerInput(3, 120, 1);
    EXPECT_EQ(entry.inputs, (std::vector<CFakeEntry::CInput>{{2, 80, 1}, {2, 56, 1}, {2, 98, 1}, {3, 120, 1}}));
    EXPECT_EQ(GuiGetInput(80), 1);
    EXPECT_EQ(host.Input(120), 1);
    // Writes the cell of copy 3 directly, without a record, so the entry hears nothing and only
    // the peer read sees it.
    host.Image().SetInput(3, 7, 1);
    EXPECT_EQ(GuiGetPeerInput(3, 7), 1);
}

TEST_F(HeadlessHost, RecordsToItsOwnNumberArriveOnlyWhenDelivered) {
    GuiBroadcastGroupMessage(2, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    GuiPostPeerOutput(2, 50, 1);
    // Counted as sent but not for this host, so output 51 stays 0 after the delivery.
    GuiPostPeerOutput(3, 51, 1);
    const CGroupMessage sent = {2, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    EXPECT_EQ(host.GroupMessages(), std::vector<CGroupMessage>{sent});
    EXPECT_EQ(host.SentRecords().size(), 6u);  // four copies of the message, two peer outputs
    EXPECT_TRUE(entry.groupMessages.empty());
    EXPECT_EQ(host.Output(50), 0);
    host.DeliverLoopback();
    EXPECT_EQ(entry.groupMessages, std::vector<CGroupMessage>{sent});
    EXPECT_EQ(host.Output(50), 1);
    EXPECT_EQ(host.Output(51), 0);
    host.InjectGroupMessage({1, 9});
    EXPECT_EQ(entry.groupMessages.back()[0], 1);
}

TEST(HeadlessHostLifetime, ServicesDoNothingWithoutAHost) {
    {
        // The inner scope ends the host's life before the second half of the test begins.
        CFakeEntry entry;
        CHeadlessHost host(entry);
        GuiSetOutput(5, 1);
        EXPECT_EQ(GuiGetOutput(5), 1);
        // The simulated installation's drive answers constants.
        EXPECT_FALSE(PlatformWriteFloorAdjust(1, 10));
        EXPECT_EQ(PlatformReadDriveLong(66), 60);
        EXPECT_FLOAT_EQ(PlatformReadDriveFloat(35), 2.5f);
        EXPECT_EQ(PlatformReadDriveByte(1), 60);
        EXPECT_TRUE(PlatformWriteDriveParam(35, 1.0f));
    }
    // The host took its table with it: every service does nothing and answers the neutral value.
    EXPECT_EQ(HostServices_installed(), nullptr);
    GuiSetOutput(5, 1);
    GuiDisplayText(1, 1, "x");
    // This output was 1 while the host lived; without a host the answer is 0.
    EXPECT_EQ(GuiGetOutput(5), 0);
    EXPECT_EQ(GuiGetInput(5), 0);
    EXPECT_EQ(PlatformReadDriveLong(66), 0);
    EXPECT_FALSE(PlatformWriteDriveParam(35, 1.0f));
}
