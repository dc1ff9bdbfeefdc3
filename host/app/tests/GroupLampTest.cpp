// Copies of the real program as one group, watched from their shared image while their windows are clicked: a
// landing call's lamps stay lit until a car of the group stands at its floor, when the car that took it is
// stopped by the in-car emergency stop and when elevator 4 serves the same button itself first.
#include <QLocalSocket>
#include <QString>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "host/app/tests/GroupLamps.h"
#include "host/core/IoPoints.h"
#include "host/core/WireRecord.h"

namespace {

// Three copies at floor 1; an up call at floor 4 (main side) clicked in copy 1 starts a car, and 1.5 s after
// its travel relay came on the in-car emergency stop of that car opens. Another car serves the call, and no
// lamp that showed it goes out before.
TEST_F(GroupLamps, TheCallOfACarStoppedInTheCarIsServedByAnotherWithItsLampLit) {
    CXServer x;
    if (!x.IsUp()) GTEST_SKIP() << "needs Xvfb and xdotool (bash scripts/deps.sh installs them)";
    const std::vector<int> copies = {1, 2, 3};
    const int stopped = StartCarForFloorFourUp(x, copies);
    ASSERT_NE(stopped, 0);
    const std::vector<int> showing = Showing(kFloor4UpMain, copies);
    ASSERT_FALSE(showing.empty()) << "the call's lamp is lit";
    ASSERT_TRUE(SetInput(stopped, HostIo::IN_EM_STOP_IN_CAR, 0));
    std::vector<int> others;
    for (const int n : copies) {
        if (n != stopped) others.push_back(n);
    }
    int server = 0;
    const QString out = LampsOutBeforeServed(kFloor4UpMain, showing, others, server);
    EXPECT_TRUE(out.isEmpty()) << "the lamp went out unserved in copy" << out.toStdString();
    EXPECT_NE(server, 0) << "no other car reached floor 4 after car " << stopped << " was stopped";
    std::printf("car %d stopped, car %d served floor 4\n", stopped, server);
    SetInput(stopped, HostIo::IN_EM_STOP_IN_CAR, 1);
}

// Four copies at floor 1; car 4, which serves the presses of its own panel alone, is sent to floor 3 first.
// A down call at floor 4 (main side) clicked in copy 2 starts a car of the group from floor 1; the same
// button clicked in copy 4 sends car 4 there, and it stands there first. Clearing its own call puts out no
// lamp of the group's: those of copies 2 and 3 stay lit until a car of the group stands at floor 4.
TEST_F(GroupLamps, ACallServedByElevatorFourLeavesTheLampsOfTheGroupLit) {
    CXServer x;
    if (!x.IsUp()) GTEST_SKIP() << "needs Xvfb and xdotool (bash scripts/deps.sh installs them)";
    const QProcessEnvironment env = OnDisplay(x.Display());
    StartGroupAtFloorOne(env, 4);
    if (HasFatalFailure()) return;
    const auto carCallLamp = [&] {
        return m_image->Output(4, HostIo::OUT_CAR_CALL_ACK_MAIN_FLOOR + kCarCallFloor) == 1;
    };
    ASSERT_TRUE(Press(x, 4, kCarCallX, kCarCallY, carCallLamp));
    ASSERT_TRUE(WaitFor([&] { return Indicator(4) == kCarCallFloor && !carCallLamp() && !Travelling(4); }, kServeMs));
    // Its door (floor 3 has the secondary one) opens and closes again: then it stands idle at floor 3.
    const auto doorOpen = [&] {
        return m_image->Input(4, HostIo::IN_DOOR_MAIN_OPEN) == 1 || m_image->Input(4, HostIo::IN_DOOR_SEC_OPEN) == 1;
    };
    ASSERT_TRUE(WaitFor(doorOpen, kServeMs));
    ASSERT_TRUE(WaitFor([&] { return !doorOpen(); }, kServeMs));
    const std::vector<int> group = {1, 2, 3};
    ASSERT_TRUE(Press(x, 2, kFloor4DownMain.x, kFloor4DownMain.y, [&] { return Mover(group) != 0; }));
    const std::vector<int> showing = Showing(kFloor4DownMain, {2, 3});
    ASSERT_EQ(showing.size(), 2u) << "the call's lamp is lit in copies 2 and 3";
    // The lamps are watched from now until a car of the group stands at the floor.
    int server = 0;
    QString out;
    std::thread watch([&] { out = LampsOutBeforeServed(kFloor4DownMain, showing, group, server); });
    const bool carFourLeft = Press(x, 4, kFloor4DownMain.x, kFloor4DownMain.y, [&] { return Travelling(4); });
    const bool carFourFirst = carFourLeft && WaitFor([&] { return StandingAt(kFloor4DownMain, {4}) != 0; }, kServeMs) &&
                              StandingAt(kFloor4DownMain, group) == 0;
    watch.join();
    ASSERT_TRUE(carFourLeft) << "car 4 does not start for its own call at floor 4";
    EXPECT_TRUE(carFourFirst) << "car 4 stands at floor 4 before a car of the group";
    EXPECT_TRUE(out.isEmpty()) << "the lamp went out before a car of the group reached floor 4 in copy"
                               << out.toStdString();
    EXPECT_NE(server, 0) << "no car of the group reached floor 4";
}

}  // namespace
