// Copies of the real program as one group, clicked in their windows: a call given up by a car stopped in the
// car is served once by another car, whose door then stays closed there and which leaves for its next call;
// a call whose car's copy is killed as its door starts to open is lit again and served by another car.
#include <QElapsedTimer>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <vector>

#include "host/app/tests/GroupLamps.h"
#include "host/core/IoPoints.h"

namespace {

constexpr int kQuietMs = 30000;  // long enough for several door cycles of a car held at a floor
constexpr int kTrials = 2;

using GroupStops = GroupLamps;

bool DoorOpen(const CSharedIoImage& image, int copy) { return image.Input(copy, HostIo::IN_DOOR_MAIN_OPEN) == 1; }

// Three copies at floor 1; an up call at floor 4 (main side) clicked in copy 1; 1.5 s after the travel relay of
// the car that takes it comes on, its in-car emergency stop opens, and nothing else is pressed. Another car
// opens at floor 4, every lamp of the call goes out, the door of that car opens there no more, and a car call
// sends it on.
TEST_F(GroupStops, ACallGivenUpByAStoppedCarIsServedOnceAndItsLampsGoOut) {
    CXServer x;
    if (!x.IsUp()) GTEST_SKIP() << "needs Xvfb and xdotool (bash scripts/deps.sh installs them)";
    const std::vector<int> copies = {1, 2, 3};
    const int stopped = StartCarForFloorFourUp(x, copies);
    ASSERT_NE(stopped, 0);
    ASSERT_TRUE(SetInput(stopped, HostIo::IN_EM_STOP_IN_CAR, 0));
    int server = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (const int n : copies) {
                if (n != stopped && Indicator(n) == kFloor4UpMain.floor && !Travelling(n) && DoorOpen(*m_image, n))
                    server = n;
            }
            return server != 0;
        },
        kServeMs))
        << "no other car opened at floor 4 after car " << stopped << " was stopped";
    ASSERT_TRUE(WaitFor([&] { return !DoorOpen(*m_image, server); }, kServeMs));
    EXPECT_TRUE(WaitFor([&] { return Showing(kFloor4UpMain, copies).empty(); }, kAnswerMs))
        << "the served call's lamp stays lit";
    // Held at the floor the car would open its door again every few seconds.
    QElapsedTimer quiet;
    quiet.start();
    int reopened = 0;
    bool wasOpen = false;
    while (quiet.elapsed() < kQuietMs) {
        const bool open = DoorOpen(*m_image, server);
        if (open && !wasOpen) ++reopened;
        wasOpen = open;
        QThread::msleep(kPollMs);
    }
    EXPECT_EQ(reopened, 0) << "car " << server << " opened its door at floor 4 again";
    EXPECT_TRUE(Showing(kFloor4UpMain, copies).empty()) << "the served call's lamp is lit again";
    // Its next call: a car call of floor 1.
    const int floor1CarCallX = 460 + 16;
    const uint32_t floor1Lamp = HostIo::OUT_CAR_CALL_ACK_MAIN_FLOOR + 1;
    ASSERT_TRUE(Press(x, server, floor1CarCallX, kCarCallY, [&] { return m_image->Output(server, floor1Lamp) == 1; }));
    EXPECT_TRUE(WaitFor([&] { return Indicator(server) == 1 && !Travelling(server); }, kServeMs))
        << "car " << server << " did not leave floor 4 for its car call";
    std::printf("car %d stopped, car %d served floor 4 once and left\n", stopped, server);
    SetInput(stopped, HostIo::IN_EM_STOP_IN_CAR, 1);
}

// Three copies at floor 1; a down call at floor 5 (main side) clicked in copy 2; the copy of the car that takes
// it is killed as that car stands at floor 5 with its travel relay off and its door's closed contact just
// open. The lamp of the call is lit again in the surviving copies and one of their cars opens at floor 5.
class GroupKilledAtTheDoor : public GroupLamps, public ::testing::WithParamInterface<int> {};

TEST_P(GroupKilledAtTheDoor, TheCallIsLitAgainAndServedByAnotherCar) {
    CXServer x;
    if (!x.IsUp()) GTEST_SKIP() << "needs Xvfb and xdotool (bash scripts/deps.sh installs them)";
    const int trial = GetParam();
    {
        const QProcessEnvironment env = OnDisplay(x.Display());
        const std::vector<int> copies = {1, 2, 3};
        StartGroupAtFloorOne(env, static_cast<int>(copies.size()));
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Press(x, 2, kFloor5DownMain.x, kFloor5DownMain.y, [&] { return Mover(copies) != 0; }));
        const int server = Mover(copies);
        ASSERT_TRUE(WaitFor(
            [&] {
                return Indicator(server) == kFloor5DownMain.floor && !Travelling(server) &&
                       m_image->Input(server, HostIo::IN_DOOR_MAIN_CLOSED) == 0;
            },
            kServeMs));
        ASSERT_EQ(::kill(static_cast<pid_t>(m_copies[static_cast<size_t>(server - 1)]->processId()), SIGKILL), 0);
        m_copies[static_cast<size_t>(server - 1)]->waitForFinished();
        std::vector<int> alive;
        for (const int n : copies) {
            if (n != server) alive.push_back(n);
        }
        EXPECT_TRUE(WaitFor([&] { return !Showing(kFloor5DownMain, alive).empty(); }, kServeMs))
            << "the call's lamp is not lit again after copy " << server << " was killed";
        int next = 0;
        EXPECT_TRUE(WaitFor(
            [&] {
                for (const int n : alive) {
                    if (Indicator(n) == kFloor5DownMain.floor && !Travelling(n) && DoorOpen(*m_image, n)) next = n;
                }
                return next != 0;
            },
            kServeMs))
            << "no car opened at floor 5 after copy " << server << " was killed";
        std::printf("trial %d: copy %d killed at the door, car %d opened at floor 5\n", trial, server, next);
    }
}

// A few trials: the moment of the kill against the copy's last record differs from run to run.
INSTANTIATE_TEST_SUITE_P(Trials, GroupKilledAtTheDoor, ::testing::Range(1, kTrials + 1));

}  // namespace
