// The main window's outlets for the controller's trace and alarm records: the debug window, the terminal
// port, the settings window that chooses them, and the alarm device (simulated or on a port).
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

#include "controller/system/HostServices.h"
#include "host/app/tests/AppTestSupport.h"
#include "host/app/tests/SerialTestSupport.h"

namespace {

constexpr uint8_t kDoorRecord[7] = {0x80, 0x04, 'P', 1, 0x36, 25, 0x5d};  // floor 4, 2500 mm, standing

// Two pseudo-terminals named COM1 and COM2 in the ini before the window reads it; COM2 may name another
// device instead.
struct CPortsInIni {
    explicit CPortsInIni(const char* com2Device) {
        WriteIni("[Serial]\nCOM1=" + com1.Path() + "\nCOM2=" + (com2Device != nullptr ? com2Device : com2.Path()) +
                 "\n");
    }
    CPseudoTerminal com1;
    CPseudoTerminal com2;
};

class TraceAndAlarm : public ::testing::Test, protected CPortsInIni, protected CWindowFixture {
protected:
    explicit TraceAndAlarm(const char* com2Device = nullptr) : CPortsInIni(com2Device) {}

    // Runs `services` on a thread of its own, as the controller does, then lets the window catch up.
    template <class Services>
    void FromControllerThread(Services services) {
        std::thread controller(services);
        controller.join();
        ProcessEvents();
    }
    CSettingsDlg& Settings() { return dlg->SettingsDlg(); }
    void Choose(QButtonGroup& group, int value) { group.button(value)->click(); }
    QString Message(int row) {
        const CDebugListModel& model = dlg->DebugDlg().Model();
        return model.data(model.index(row, CDebugListModel::kMessageColumn), Qt::DisplayRole).toString();
    }
};

class TraceAndAlarmWithoutCom2 : public TraceAndAlarm {
protected:
    TraceAndAlarmWithoutCom2() : TraceAndAlarm(MissingDevice()) {}
};

}  // namespace

TEST_F(TraceAndAlarm, TheDebugWindowListsTraceLinesNewestFirstUntilTheLogIsDisabledAndClosed) {
    EXPECT_EQ(dlg->DebugDlg().windowTitle(), "Debug - 1");
    FromControllerThread([] {
        GuiDebugLog("first");
        GuiDebugLog(
            "N\xD6"
            "DSTOPPET");
    });
    CDebugListModel& model = dlg->DebugDlg().Model();
    // Lines that come while the window is hidden wake no one; they are listed when it shows.
    EXPECT_FALSE(dlg->DebugDlg().isVisible());
    EXPECT_EQ(model.rowCount(), 0);
    dlg->OnShowDebug();
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(Message(0), QString::fromUtf8("NÖDSTOPPET"));
    EXPECT_EQ(Message(1), "first");
    const QString time = model.data(model.index(0, CDebugListModel::kTimeColumn), Qt::DisplayRole).toString();
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(time).hasMatch()) << time.toStdString();
    FromControllerThread([] { GuiDebugLog("while shown"); });
    EXPECT_EQ(model.rowCount(), 3);  // at once
    dlg->DebugDlg().close();

    dlg->OnShowSettings();
    Settings().DisableLogBox().setChecked(true);
    FromControllerThread([] { GuiDebugLog("before Close"); });  // not taken over yet
    Settings().CloseButton().click();
    EXPECT_FALSE(Settings().isVisible());
    FromControllerThread([] { GuiDebugLog("after Close"); });

    dlg->OnShowDebug();
    EXPECT_TRUE(dlg->DebugDlg().isVisible());
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(Message(0), "before Close");
    FromControllerThread([] { GuiDebugLog("shown, log off"); });
    dlg->DebugDlg().close();
    EXPECT_FALSE(dlg->DebugDlg().isVisible());
    EXPECT_EQ(model.rowCount(), 4);
}

TEST_F(TraceAndAlarm, ATerminalButtonOpensItsPortAtOnceAndLinesGoOutOnlyAfterClose) {
    EXPECT_EQ(Settings().Values(), kStartSettings);
    Choose(Settings().TerminalButtons(), TerminalPort::kCom1);
    EXPECT_TRUE(dlg->SerialPort().IsOpen());
    EXPECT_FALSE(com1.HungUp());
    FromControllerThread([] { GuiTerminalWrite("early"); });
    Settings().CloseButton().click();
    FromControllerThread([] {
        GuiTerminalWrite(
            "N\xD6"
            "D");
        GuiTerminalWrite("\n\r");
    });
    EXPECT_EQ(com1.Read(5),
              "N\xD6"
              "D\n\r");  // "early" never went out; the bytes are Windows-1252

    Choose(Settings().TerminalButtons(), TerminalPort::kDisabled);
    EXPECT_FALSE(dlg->SerialPort().IsOpen());
    EXPECT_TRUE(com1.HungUp());
}

// Only Close takes the choices over; Escape and the window manager's close throw them away, put the port
// back as the terminal value in force names it, and the window opens again showing what is in force.
TEST_F(TraceAndAlarm, SettingsLeftWithoutCloseShowWhatIsInForceAndLeaveThePortAsItWas) {
    dlg->OnShowSettings();
    Settings().DisableLogBox().setChecked(true);
    Choose(Settings().AlarmDeviceButtons(), AlarmDevice::kSimulate);
    Choose(Settings().TerminalButtons(), TerminalPort::kCom1);
    EXPECT_FALSE(com1.HungUp());
    QTest::keyClick(&Settings(), Qt::Key_Escape);
    EXPECT_FALSE(Settings().isVisible());
    EXPECT_EQ(Settings().Values(), kStartSettings);
    EXPECT_FALSE(dlg->SerialPort().IsOpen());
    EXPECT_TRUE(com1.HungUp()) << "the port opened for a choice thrown away is closed again";
    dlg->OnShowSettings();
    EXPECT_FALSE(Settings().DisableLogBox().isChecked());
    EXPECT_EQ(Settings().AlarmDeviceButtons().checkedId(), AlarmDevice::kDisabled);
    EXPECT_EQ(Settings().TerminalButtons().checkedId(), TerminalPort::kDisabled);

    Choose(Settings().TerminalButtons(), TerminalPort::kCom1);
    Settings().CloseButton().click();
    dlg->OnShowSettings();
    Choose(Settings().TerminalButtons(), TerminalPort::kCom2);
    EXPECT_TRUE(com1.HungUp());
    Settings().close();  // as the window manager closes it
    EXPECT_FALSE(Settings().isVisible());
    EXPECT_TRUE(com2.HungUp());
    EXPECT_FALSE(com1.HungUp()) << "the terminal's port in force is open again";
    FromControllerThread([] { GuiTerminalWrite("kept"); });
    EXPECT_EQ(com1.Read(4), "kept");
    dlg->OnShowSettings();
    EXPECT_EQ(Settings().TerminalButtons().checkedId(), TerminalPort::kCom1);
    Settings().CloseButton().click();
}

TEST_F(TraceAndAlarmWithoutCom2, ATerminalPortThatCannotBeOpenedIsToldAndTheProgramGoesOn) {
    Choose(Settings().TerminalButtons(), TerminalPort::kCom2);
    EXPECT_FALSE(dlg->SerialPort().IsOpen());
    auto* box = Settings().findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->text().toStdString(), std::string("The terminal's port COM2 (") + MissingDevice() +
                                             ") cannot be opened: No such file or directory");
    box->close();

    Choose(Settings().TerminalButtons(), TerminalPort::kCom1);
    Settings().CloseButton().click();
    FromControllerThread([] { GuiTerminalWrite("on"); });
    EXPECT_EQ(com1.Read(2), "on");
}

TEST_F(TraceAndAlarmWithoutCom2, ALostAlarmRecordIsListedInTheDebugWindow) {
    Choose(Settings().AlarmDeviceButtons(), AlarmDevice::kCom2);
    Settings().CloseButton().click();
    FromControllerThread([] { GuiSendAlarmRecord(kDoorRecord); });
    dlg->OnShowDebug();
    ASSERT_EQ(dlg->DebugDlg().Model().rowCount(), 1);
    EXPECT_TRUE(Message(0).startsWith(QString("Alarm record to COM2 (") + MissingDevice() + ") lost: "))
        << Message(0).toStdString();
}

// The log is off, as a user of a group sets it when the debug window fills too fast: the loss is told in the
// status bar until a record goes out again.
TEST_F(TraceAndAlarmWithoutCom2, ALostAlarmRecordIsToldInTheStatusBarWhenTheLogIsOff) {
    Settings().DisableLogBox().setChecked(true);
    Choose(Settings().AlarmDeviceButtons(), AlarmDevice::kCom2);
    Settings().CloseButton().click();
    FromControllerThread([] { GuiSendAlarmRecord(kDoorRecord); });
    EXPECT_EQ(dlg->StatusPaneText(0).toStdString(),
              std::string("Alarm record to COM2 (") + MissingDevice() + ") lost: No such file or directory");
    dlg->OnShowDebug();
    EXPECT_EQ(dlg->DebugDlg().Model().rowCount(), 0);

    Choose(Settings().AlarmDeviceButtons(), AlarmDevice::kCom1);
    Settings().CloseButton().click();
    FromControllerThread([] { GuiSendAlarmRecord(kDoorRecord); });
    EXPECT_EQ(com1.Read(7).size(), 7u);
    EXPECT_EQ(dlg->StatusPaneText(0), CGuiDlg::kBanner);
}

// What the window finds while it is built waits for the start's message box, and with the start's own
// problems it is listed in the debug window.
TEST(WindowMessages, TheIniProblemsOfTheStartShowInTheBoxAndTheDebugWindow) {
    WriteIni("[Serial]\nCOM1=ttyUSB0\n");
    {
        CWindowFixture window;
        window.dlg->ReportProblems({"a placement problem"});
        auto* box = window.dlg->findChild<QMessageBox*>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->text().contains("COM1=\"ttyUSB0\" is not an absolute device path"))
            << box->text().toStdString();
        EXPECT_TRUE(box->text().contains("a placement problem"));
        box->close();
        window.dlg->OnShowDebug();
        const CDebugListModel& model = window.dlg->DebugDlg().Model();
        ASSERT_EQ(model.rowCount(), 2);
        const auto message = [&model](int row) {
            return model.data(model.index(row, CDebugListModel::kMessageColumn), Qt::DisplayRole).toString();
        };
        EXPECT_TRUE(message(1).contains("COM1=\"ttyUSB0\""));
        EXPECT_EQ(message(0), "a placement problem");
    }
    WriteIni("");
}

TEST_F(TraceAndAlarm, ASimulatedAlarmFillsTheMessageWindowAtOnceAndShowsItTwoSecondsLater) {
    char folder[] = "/tmp/vellomarin-usermsg-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);  // "UserMsg.txt" is read from the current directory
    std::ofstream("UserMsg.txt") << "E7 Overload\nP1 Door fault \xE5terst\xE4ll\n";

    Choose(Settings().AlarmDeviceButtons(), AlarmDevice::kSimulate);
    Settings().CloseButton().click();
    FromControllerThread([] { GuiSendAlarmRecord(kDoorRecord); });
    CUserMsgDlg& window = dlg->UserMsgDlg();
    const QStringList fields = {"20128", "P1", QString::fromUtf8("Door fault återställ"), "4", "2500", "No", "Stopped"};
    for (int field = 0; field < CUserMsgDlg::kFields; ++field) {
        EXPECT_EQ(window.FieldText(field), fields[field]) << field;
    }
    for (int tick = 1; tick < CAlarmDispatch::kWindowDelayMs / CGuiDlg::kAlarmTimerTickMs; ++tick) {
        dlg->OnTimer(CGuiDlg::kAlarmTimer);
    }
    EXPECT_FALSE(window.isVisible());
    dlg->OnTimer(CGuiDlg::kAlarmTimer);
    EXPECT_TRUE(window.isVisible());
    window.OnCloseButton();
    EXPECT_FALSE(window.isVisible());
    std::ofstream("UserMsg.txt", std::ios::trunc) << "P1 Gränsläge öppet\n";  // UTF-8, as written on Linux
    FromControllerThread([] { GuiSendAlarmRecord(kDoorRecord); });
    EXPECT_EQ(window.FieldText(2), QString::fromUtf8("Gränsläge öppet"));
    EXPECT_TRUE(com1.HungUp());  // no port was opened
    EXPECT_TRUE(com2.HungUp());

    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}

TEST_F(TraceAndAlarm, AnAlarmRecordToASerialDeviceGoesOutAsItIsAndLeavesTheSharedPortClosed) {
    Choose(Settings().TerminalButtons(), TerminalPort::kCom1);
    Choose(Settings().AlarmDeviceButtons(), AlarmDevice::kCom2);
    Settings().CloseButton().click();
    FromControllerThread([] { GuiSendAlarmRecord(kDoorRecord); });
    EXPECT_EQ(com2.Read(7), std::string(std::begin(kDoorRecord), std::end(kDoorRecord)));
    EXPECT_FALSE(dlg->SerialPort().IsOpen());
    EXPECT_TRUE(com1.HungUp());  // the terminal gets nothing until its port is chosen again
    EXPECT_FALSE(dlg->UserMsgDlg().isVisible());

    Choose(Settings().TerminalButtons(), TerminalPort::kCom1);
    FromControllerThread([] { GuiTerminalWrite("again"); });
    EXPECT_EQ(com1.Read(5), "again");
}

// The labels keep their text's width left of their fields, and the fields hold their widest values.
TEST(AlarmMessageWindow, EveryLabelAndValueReadsWhole) {
    TestApplication();
    CUserMsgDlg window;
    const QRect inside(QPoint(0, 0), window.size());
    for (const char* status : {"Stopped", "Moving"}) {
        window.ShowAlarm({CAlarmMessage::kIdCode, "W255", "Door fault", "16", "-25500", "Yes", status});
        for (int field = 0; field < CUserMsgDlg::kFields; ++field) {
            SCOPED_TRACE(field);
            const QLabel& label = window.Label(field);
            const QLineEdit& value = window.Field(field);
            const QFontMetrics labelMetrics(label.font());
            const QFontMetrics valueMetrics(value.font());
            EXPECT_GE(label.width(), labelMetrics.horizontalAdvance(label.text())) << label.text().toStdString();
            EXPECT_GE(label.height(), labelMetrics.height());
            EXPECT_LT(label.geometry().right(), value.x()) << "the field covers its label";
            EXPECT_LE(valueMetrics.horizontalAdvance(value.text()), CUserMsgDlg::TextRoom(value))
                << value.text().toStdString();
            EXPECT_GE(value.height(), valueMetrics.height());
            EXPECT_TRUE(inside.contains(value.geometry()));
            if (field > 0) {
                EXPECT_GT(value.y(), window.Field(field - 1).geometry().bottom()) << "rows overlap";
            }
        }
    }
}
