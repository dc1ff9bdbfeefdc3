// Copies of the real program side by side: numbers, the fifth copy, a bad record sent to a copy, a broken
// ini value, a shared image shrunk under a copy, and a start without a display.
// Each test has a group of its own (its own folders and shared-memory name).
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "host/app/tests/AppTestSupport.h"
#include "host/app/tests/CopyGroup.h"
#include "host/core/InitialInputs.h"
#include "host/core/IoPoints.h"
#include "host/core/SharedIoImage.h"
#include "host/core/WireRecord.h"

TEST_F(CopyGroup, CopiesTakeTheFirstFreeNumbersEvenWhenStartedTogether) {
    Start();
    ASSERT_TRUE(WaitFor([&] { return IsUp(1); }));
    // Two copies started at the same moment take 2 and 3.
    Start();
    Start();
    ASSERT_TRUE(WaitFor([&] { return IsUp(2) && IsUp(3); }));
    EXPECT_FALSE(Answers(4));
    EXPECT_EQ(m_image->Input(4, HostIo::IN_CAR_NODE_ACTIVE), 0);

    // A copy that crashed keeps no number: the next copy takes it again.
    ::kill(static_cast<pid_t>(m_copies[0]->processId()), SIGKILL);
    m_copies[0]->waitForFinished();
    ASSERT_FALSE(Answers(1));
    m_image->SetInput(1, HostIo::IN_CAR_NODE_ACTIVE, 0);
    Start();
    EXPECT_TRUE(WaitFor([&] { return IsUp(1); }));
    EXPECT_FALSE(Answers(4));
}

TEST_F(CopyGroup, AFifthCopyRefusesToStartAndTouchesNoBlock) {
    for (int n = 1; n <= 4; ++n) {
        Start();
        ASSERT_TRUE(WaitFor([&] { return IsUp(n); })) << n;
    }
    // Cell 304 of every input block keeps a mark that a start-up would not clear but ClearAll would.
    for (int block = 0; block <= 4; ++block) ASSERT_TRUE(block == 0 || m_image->SetInput(block, 304, 0x55));
    // With an X server the fifth copy's message box is answered and the copy must end; without one the
    // message is seen and the copy is stopped by the test.
    CXServer x;
    const QProcessEnvironment env = x.IsUp() ? OnDisplay(x.Display()) : m_env;
    QProcess& fifth = Start(&env);
    ASSERT_TRUE(WaitFor([&] { return Errors(fifth).contains("There can ony be four elevators in one group !"); }));
    if (x.IsUp()) {
        EXPECT_TRUE(x.PressReturn("VelloMarinGUI"));
        EXPECT_TRUE(fifth.waitForFinished(kStartMs));
        EXPECT_EQ(fifth.exitCode(), 1);
    }
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(m_image->Input(n, 304), 0x55);
        EXPECT_EQ(m_image->Input(n, HostIo::IN_CAR_NODE_ACTIVE), 1);
        EXPECT_TRUE(Answers(n));
    }
    for (uint32_t point = 0; point <= HostIo::kLastPoint; ++point) {
        ASSERT_EQ(m_image->Input(0, point), 0);
        ASSERT_EQ(m_image->Output(0, point), 0);
    }
}

TEST_F(CopyGroup, ABadRecordSentToACopyChangesNothing) {
    QProcess& copy = Start();
    ASSERT_TRUE(WaitFor([&] { return IsUp(1); }));
    QLocalSocket socket;
    socket.connectToServer(SocketPath(1));
    ASSERT_TRUE(socket.waitForConnected(1000));
    CWireRecord oversized{HostWire::WM_COPYDATA, 2, 0, std::vector<uint8_t>(65, 0x11)};
    const CWireRecord bad[] = {
        {HostWire::WM_PEER_SET_OUTPUT, 400, 1, {}},  // would be input 95 of block 2
        {HostWire::WM_PEER_SET_INPUT, 305, 1, {}},
        {HostWire::WM_PEER_INPUT_CHANGED, 120u << 4 | 9, 1, {}},  // sender 9
        {HostWire::WM_COPYDATA, 2, 0, std::vector<uint8_t>(16, 0x22)},
        oversized,
        {4711, 1, 1, {}},
    };
    QByteArray stream;
    for (const CWireRecord& record : bad) stream += Encoded(record);
    // A good record after the bad ones shows that the connection is still read.
    stream += Encoded({HostWire::WM_PEER_SET_OUTPUT, 304, 7, {}});
    socket.write(stream);
    ASSERT_TRUE(socket.waitForBytesWritten(1000));
    ASSERT_TRUE(WaitFor([&] { return m_image->Output(1, 304) == 7; }, 5000));
    for (const int block : {0, 2, 3, 4}) {
        SCOPED_TRACE(block);
        for (uint32_t point = 0; point <= HostIo::kLastPoint; ++point) {
            ASSERT_EQ(m_image->Input(block, point), 0) << point;
            ASSERT_EQ(m_image->Output(block, point), 0) << point;
        }
    }
    EXPECT_TRUE(Answers(1));
    EXPECT_TRUE(WaitFor([&] { return Errors(copy).count("dropped a record") == 6; }, 5000)) << Errors(copy).constData();
}

TEST_F(CopyGroup, ABrokenIniValueHoldsNoStartUp) {
    QFile ini(m_folder.path() + "/VelloMarinGui.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Window]\nVelloMarinGui=\"0,1,-1,-1,-1,-1,100,120\"\n");
    ini.close();
    QProcess& copy = Start();
    // Up without anybody answering the message: every initial input is set.
    ASSERT_TRUE(WaitFor([&] { return IsUp(1); }));
    for (const CInitialInput& input : kInitialInputs) {
        // The safety chain sets these from the travel relay, which is off.
        if (input.point == HostIo::IN_CAR_DOOR_MAIN_LOCKED || input.point == HostIo::IN_CAR_DOOR_SEC_LOCKED) continue;
        SCOPED_TRACE(input.point);
        EXPECT_EQ(m_image->Input(1, input.point), input.value);
    }
    EXPECT_TRUE(WaitFor([&] { return Errors(copy).contains("is not a window placement"); }, 5000));
    EXPECT_EQ(copy.state(), QProcess::Running);
}

TEST_F(CopyGroup, AnImageShrunkUnderARunningCopyIsRestored) {
    QProcess& copy = Start();
    ASSERT_TRUE(WaitFor([&] { return IsUp(1); }));
    // Another process cuts the object to nothing; this test leaves its own mapping alone until it is back.
    const QByteArray name = "/" + m_shmName.toUtf8();
    const int fd = shm_open(name.constData(), O_RDWR, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 0), 0);
    QLocalSocket socket;
    socket.connectToServer(SocketPath(1));
    ASSERT_TRUE(socket.waitForConnected(1000));
    socket.write(Encoded({HostWire::WM_PEER_SET_OUTPUT, 304, 7, {}}));  // the copy writes behind the cut
    ASSERT_TRUE(socket.waitForBytesWritten(1000));
    const auto size = [fd] {
        struct stat status {};
        return fstat(fd, &status) == 0 ? status.st_size : -1;
    };
    EXPECT_TRUE(WaitFor([&] { return size() == static_cast<off_t>(CSharedIoImage::kByteSize); }, 5000));
    close(fd);
    EXPECT_TRUE(WaitFor([&] { return Errors(copy).contains("shrank shared memory"); }, 5000))
        << Errors(copy).constData();
    EXPECT_TRUE(WaitFor([&] { return m_image->Output(1, 304) == 7; }, 5000));
    EXPECT_EQ(copy.state(), QProcess::Running);
    EXPECT_TRUE(Answers(1));
}

TEST(NoDisplay, TheProgramAndTheStartScriptSayWhatIsMissing) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(variable);
    struct Case {
        const char* name;
        QString program;
        QStringList arguments;
        const char* advice;
    };
    const Case cases[] = {
        {"the program", VELLOMARIN_GUI, {}, "xvfb-run -a "},
        {"the start script",
         "bash",
         {QString(VELLOMARIN_SOURCE_DIR) + "/scripts/start.sh"},
         "xvfb-run -a bash scripts/start.sh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(c.program, c.arguments);
        ASSERT_TRUE(process.waitForFinished(kStartMs));
        const QByteArray errors = process.readAllStandardError();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);  // no abort
        EXPECT_EQ(process.exitCode(), 2);
        EXPECT_TRUE(errors.contains("needs a desktop or a virtual display")) << errors.constData();
        EXPECT_TRUE(errors.contains(c.advice)) << errors.constData();
    }
}

// The window as a user sees it: a click on the car panel's button for floor 3 (its secondary side; floor 3 has
// no main door) at floor 1 sends the car there, and it stands at floor 3 with its door open, its indicator
// showing 3 and the call's lamp off.
TEST_F(CopyGroup, ACarCallClickedInTheWindowIsServed) {
    CXServer x;
    if (!x.IsUp()) GTEST_SKIP() << "needs Xvfb and xdotool (bash scripts/deps.sh installs them)";
    const QProcessEnvironment env = OnDisplay(x.Display());
    Start(&env);
    ASSERT_TRUE(WaitFor([&] { return IsUp(1); }));
    constexpr uint32_t kFloor = 3;
    const auto indicator = [&] { return Indicator(1); };
    ASSERT_TRUE(WaitFor([&] { return indicator() == 1; }));
    // The button's centre: left car panel, one column per floor from x = 15, 32 x 32 at y = 380.
    const int buttonX = 15 + 30 * static_cast<int>(kFloor - 1) + 16;
    const int buttonY = 380 + 16;
    // Until the controller has taken the car into operation a press is not acknowledged; press again.
    ASSERT_TRUE(WaitFor([&] {
        if (!x.Click("VellomarinGUI - 1", buttonX, buttonY)) return false;
        return WaitFor([&] { return m_image->Output(1, HostIo::OUT_CAR_CALL_ACK_SEC_FLOOR + kFloor) == 1; }, 1000);
    }));
    EXPECT_TRUE(WaitFor(
        [&] {
            return indicator() == kFloor && m_image->Input(1, HostIo::IN_DOOR_SEC_OPEN) == 1 &&
                   m_image->Output(1, HostIo::OUT_CAR_CALL_ACK_SEC_FLOOR + kFloor) == 0;
        },
        60000))
        << "indicator " << int(indicator()) << ", door contact " << m_image->Input(1, HostIo::IN_DOOR_SEC_OPEN);
}

// A virtual display that no other client holds resets whenever its last client leaves: copies started at
// the same moment must all open their windows, round after round on a fresh server.
TEST_F(CopyGroup, CopiesStartedTogetherOnABareDisplayAllOpenTheirWindows) {
    constexpr int kRounds = 10;
    constexpr int kCopies = 4;
    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE(round);
        CXServer x;
        if (!x.IsUp()) GTEST_SKIP() << "needs Xvfb and xdotool (bash scripts/deps.sh installs them)";
        const QProcessEnvironment env = OnDisplay(x.Display());
        std::vector<QProcess*> copies;
        for (int n = 1; n <= kCopies; ++n) copies.push_back(&Start(&env));
        const auto allUp = [&] {
            for (int n = 1; n <= kCopies; ++n) {
                if (!IsUp(n)) return false;
            }
            return true;
        };
        const auto anyEnded = [&] {
            return std::any_of(copies.begin(), copies.end(), [](QProcess* copy) {
                return copy->waitForFinished(0) || copy->state() != QProcess::Running;
            });
        };
        ASSERT_TRUE(WaitFor([&] { return allUp() || anyEnded(); }));
        for (QProcess* copy : copies) {
            EXPECT_EQ(copy->state(), QProcess::Running)
                << "exit code " << copy->exitCode() << ": " << Errors(*copy).constData();
        }
        ASSERT_FALSE(anyEnded());
        for (int n = 1; n <= kCopies; ++n) EXPECT_TRUE(x.Shows(QString("VellomarinGUI - %1").arg(n))) << n;
        for (QProcess* copy : copies) {
            copy->kill();
            copy->waitForFinished();
        }
        // The next round's copies are up when they have set this again.
        for (int n = 1; n <= kCopies; ++n) m_image->SetInput(n, HostIo::IN_CAR_NODE_ACTIVE, 0);
    }
}

// Three copies as one group: a landing call clicked at floor 3 on copy 1's landing panel is answered by one
// car of the group, which stands at floor 3 with its door open.
TEST_F(CopyGroup, ALandingCallClickedInOneWindowIsServedByTheGroup) {
    CXServer x;
    if (!x.IsUp()) GTEST_SKIP() << "needs Xvfb and xdotool (bash scripts/deps.sh installs them)";
    const QProcessEnvironment env = OnDisplay(x.Display());
    constexpr int kCopies = 3;
    StartGroupAtFloorOne(env, kCopies);
    if (HasFatalFailure()) return;
    constexpr uint32_t kFloor = 3;
    // The up button of the left landing panel, one column per floor from x = 15, 32 x 32 at y = 223.
    const int buttonX = 15 + 30 * static_cast<int>(kFloor - 1) + 16;
    const int buttonY = 223 + 16;
    const auto servingCar = [&] {
        for (int n = 1; n <= kCopies; ++n) {
            if (Indicator(n) == kFloor && m_image->Input(n, HostIo::IN_DOOR_SEC_OPEN) == 1) return n;
        }
        return 0;
    };
    const auto anyCarLeft = [&] {
        for (int n = 1; n <= kCopies; ++n) {
            if (Indicator(n) > 1) return true;  // a car on its way up
        }
        return false;
    };
    // Until the group has taken the cars into service a press is not answered; press again.
    ASSERT_TRUE(WaitFor([&] {
        if (!x.Click("VellomarinGUI - 1", buttonX, buttonY)) return false;
        return WaitFor(anyCarLeft, 3000);
    }));
    EXPECT_TRUE(WaitFor([&] { return servingCar() != 0; }, 60000));
}

// Three copies as one group: a down call clicked at floor 5 on copy 2's landing panel starts one car, and the
// copy of that car is killed as its travel relay comes on. Another car serves the call once the link to the
// lost copy has timed out, and the call's lamp in the surviving copies goes out only when a car reaches
// floor 5. Then a new copy takes a free number while another call waits: its start puts out no lamp.
TEST_F(CopyGroup, TheCallOfACopyKilledOnItsWayIsServedByAnotherCar) {
    CXServer x;
    if (!x.IsUp()) GTEST_SKIP() << "needs Xvfb and xdotool (bash scripts/deps.sh installs them)";
    const QProcessEnvironment env = OnDisplay(x.Display());
    constexpr qint64 kLinkTimeoutMs = 5000;  // a peer silent this long is lost
    constexpr qint64 kSlackMs = 5000;        // allocation delays, start phases, a loaded machine
    constexpr int kServeMs = 90000;          // the deadline of a wait for a car: it only guards a hang
    StartGroupAtFloorOne(env, 3);
    if (HasFatalFailure()) return;
    QElapsedTimer clock;
    clock.start();
    std::vector<int> alive = {1, 2, 3};
    const auto travelling = [&](int n) { return m_image->Output(n, HostIo::OUT_TRAVEL_RELAY) == 1; };
    // A landing call: its button on a copy's panel, its lamp point (by the simulated installation's node of
    // that floor and side) and its floor. Copy 1 owns the group's landing buttons: the others show the lamp.
    struct Call {
        int x, y;
        uint32_t lamp;
        uint32_t floor;
    };
    struct Service {
        std::map<int, qint64> travelFrom;  // the first travel relay of each car after the start of the watch
        int car = 0;                       // the car that reached the floor
        qint64 servedAt = -1;              // and when
        QString unserved;                  // the copies whose lamp went out before
    };
    // Watches the call until a car reaches its floor; every lamp of `watched` copies that showed it must stay
    // lit until then.
    const auto watch = [&](const Call& call, const std::vector<int>& watched) {
        std::vector<int> showing;
        for (const int n : watched) {
            if (m_image->Output(n, call.lamp) == 1) showing.push_back(n);
        }
        Service s;
        if (showing.empty()) s.unserved = "every copy (no lamp lit)";
        WaitFor(
            [&] {
                for (const int n : alive) {
                    if (travelling(n)) s.travelFrom.emplace(n, clock.elapsed());
                    if (Indicator(n) == call.floor) {
                        s.car = n;
                        s.servedAt = clock.elapsed();
                    }
                }
                for (const int n : showing) {
                    if (s.servedAt < 0 && m_image->Output(n, call.lamp) == 0) s.unserved += QString(" %1").arg(n);
                }
                return s.servedAt >= 0 || !s.unserved.isEmpty();
            },
            kServeMs);
        return s;
    };
    // Until the group has taken the cars into service a press is not answered; press again.
    const auto press = [&](int copy, const Call& call, const std::function<bool()>& answered) {
        return WaitFor([&] {
            if (!x.Click(QString("VellomarinGUI - %1").arg(copy), call.x, call.y)) return false;
            return WaitFor(answered, 3000);
        });
    };

    // Floor 5 down, main side (node 13): the right landing panel, one column per floor from x = 460.
    const Call first = {460 + 30 * 4 + 16, 253 + 16, HostIo::OUT_ACK_DOWN_NODE + 2 * 13, 5};
    const auto moving = [&] {
        for (const int n : alive) {
            if (travelling(n)) return n;
        }
        return 0;
    };
    ASSERT_TRUE(press(2, first, [&] { return moving() != 0; }));
    // The copy whose travel relay comes on is killed. A car that starts before the link to it can have timed
    // out took the call beside it (the allocation delays let that happen): its copy is killed too, so that
    // the call is served by a car it was handed back to.
    std::vector<int> killed;
    qint64 killedAt = 0;
    for (int mover = moving(); mover != 0 && alive.size() > 1;) {
        ASSERT_EQ(::kill(static_cast<pid_t>(m_copies[mover - 1]->processId()), SIGKILL), 0);
        killedAt = clock.elapsed();
        m_copies[mover - 1]->waitForFinished();
        alive.erase(std::find(alive.begin(), alive.end(), mover));
        killed.push_back(mover);
        mover = 0;
        WaitFor([&] { return (mover = moving()) != 0; }, static_cast<int>(kLinkTimeoutMs) - 1000);
    }
    const Service lost = watch(first, alive);
    ASSERT_TRUE(lost.unserved.isEmpty()) << "the lamp went out unserved in copy" << lost.unserved.toStdString();
    ASSERT_GE(lost.servedAt, 0) << "no car served floor 5 after " << killed.size() << " copies were killed";
    ASSERT_EQ(lost.travelFrom.count(lost.car), 1u);
    const qint64 travelMs = lost.servedAt - lost.travelFrom.at(lost.car);
    EXPECT_LE(lost.servedAt - killedAt, kLinkTimeoutMs + travelMs + kSlackMs)
        << "the travel started " << lost.travelFrom.at(lost.car) - killedAt << " ms after the kill";
    std::printf("%zu copies killed; car %d reached floor 5 %lld ms after the last kill, its travel took %lld ms\n",
                killed.size(), lost.car, static_cast<long long>(lost.servedAt - killedAt),
                static_cast<long long>(travelMs));

    // The free number is taken by a new copy while a call of floor 3 (up, secondary side, node 3: the left
    // landing panel) clicked on a surviving copy other than 1 waits for its car. The new copy may serve it
    // too; the lamps watched are the survivors'.
    for (const int n : killed) m_image->SetInput(n, HostIo::IN_CAR_NODE_ACTIVE, 0);
    Start(&env);
    const int joining = *std::min_element(killed.begin(), killed.end());  // the first free number
    const std::vector<int> survivors = alive;
    alive.push_back(joining);
    const Call second = {15 + 30 * 2 + 16, 223 + 16, HostIo::OUT_ACK_UP_NODE + 2 * 3, 3};
    const int clicked = survivors.back();
    ASSERT_TRUE(press(clicked, second, [&] { return m_image->Output(clicked, second.lamp) == 1; }));
    const Service joined = watch(second, survivors);
    EXPECT_TRUE(joined.unserved.isEmpty()) << "the lamp went out unserved in copy" << joined.unserved.toStdString();
    EXPECT_GE(joined.servedAt, 0) << "no car served floor 3";
    EXPECT_TRUE(WaitFor([&] { return IsUp(joining); }));
    std::printf("the test took %lld ms from the first press\n", static_cast<long long>(clock.elapsed()));
}
