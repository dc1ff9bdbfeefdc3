// Landing presses in the window of a car held by the emergency stop in the car, on the hand tick with two
// copies in their own processes: whatever the phase of the stop (standing at a floor still in group service,
// stopped on the way out of service, in the call block after the stop is released) the press goes to the
// group on its own side: its lamp lights, the other car opens that door at that floor, and the lamp goes out
// then.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "controller/car/CarState.h"
#include "controller/car/DoorCodes.h"
#include "controller/car/tests/GroupHandTick.h"
#include "controller/system/IoPoints.h"
#include "testsupport/GroupHarness.h"

namespace {

constexpr uint64_t kTicksPerSecond = 10;
constexpr uint64_t kLinkUpTicks = 100;
constexpr uint64_t kWithinTicks = 100 * kTicksPerSecond;
constexpr uint64_t kServedWithinTicks = 150 * kTicksPerSecond;
constexpr int kCarCallFloor = 2;

enum class Phase {
    StandingInService,  // stopped standing at the car-call floor with its doors closed: still in group service
    StoppedOnTheWay,    // stopped 1.5 s after it started for the car call: out of group service
    BlockAfterRelease,  // as StoppedOnTheWay, the stop released again 45 s later: the call block holds the car
};

struct PressCase {
    Phase phase;
    int floor;
    int side;
    bool up;
    bool peerDrivesThere = false;  // first car 2 is sent to the call of the other side (pressed in its window)
};

std::string Name(const PressCase& c) {
    const char* phase = c.phase == Phase::StandingInService ? "StandingInService"
                        : c.phase == Phase::StoppedOnTheWay ? "StoppedOnTheWay"
                                                            : "BlockAfterRelease";
    return std::string(phase) + "_" + (c.up ? "up" : "down") + "At" + std::to_string(c.floor) +
           (c.side == DOOR_SIDE_MAIN ? "Main" : "Secondary") + (c.peerDrivesThere ? "_peerDrivesThere" : "");
}

void PrintTo(const PressCase& c, std::ostream* os) { *os << Name(c); }

class GroupStoppedCarPress : public ::testing::TestWithParam<PressCase> {
protected:
    // Car 1 (whose copy owns the group's landing buttons) goes to its car call and is stopped as the case says.
    void StopCar1(Phase phase) {
        while (m_group.Ticks() < kLinkUpTicks) m_group.Step();
        PressFor1Tick(m_group, 1, group_copy::CarCallButton(kCarCallFloor, DOOR_SIDE_MAIN));
        Until([&] { return m_group.View(1).carDirection != CAR_DIRECTION_STANDING; }, "car 1 starts");
        if (phase == Phase::StandingInService) {
            Until(
                [&] {
                    const CGroupCopyView& view = m_group.View(1);
                    return view.carFloor == kCarCallFloor && view.carDirection == CAR_DIRECTION_STANDING;
                },
                "car 1 stands at its car call's floor");
            Run(15 * kTicksPerSecond);
            Until([&] { return AllDoorsClosed(m_group.View(1)); }, "car 1 closes its doors");
        } else {
            Run(15);
        }
        m_group.Click(1, group_copy::kInCarEmergencyStop, 0);
        Run(phase == Phase::BlockAfterRelease ? 45 * kTicksPerSecond : 3 * kTicksPerSecond);
        if (phase == Phase::BlockAfterRelease) {
            m_group.Click(1, group_copy::kInCarEmergencyStop, 1);
            Run(3 * kTicksPerSecond);
        }
    }

    template <class Done>
    void Until(Done done, const char* what) {
        const uint64_t from = m_group.Ticks();
        while (!done()) {
            ASSERT_LT(m_group.Ticks(), from + kWithinTicks) << what << "\n" << m_group.Describe(1);
            m_group.Step();
        }
    }

    void Run(uint64_t ticks) {
        for (uint64_t i = 0; i < ticks; ++i) m_group.Step();
    }

    CGroupOptions Options() {
        CGroupOptions options;
        options.copies = 2;
        return options;
    }

    CGroupHarness m_group{Options()};
};

TEST_P(GroupStoppedCarPress, ThePressGoesToTheGroupOnItsSideAndTheOtherCarServesIt) {
    const PressCase& c = GetParam();
    StopCar1(c.phase);
    if (HasFatalFailure()) return;
    ASSERT_EQ(m_group.View(1).inService, c.phase == Phase::StandingInService) << m_group.Describe(1);
    const size_t node = NodeOf(m_group.View(1), c.floor, c.side);
    ASSERT_GT(node, 0u);
    const auto lit = [&](int copy) {
        const CGroupCopyView& view = m_group.View(copy);
        return (c.up ? view.ackUp[node] : view.ackDown[node]) != 0;
    };
    const auto button = [&](size_t at) {
        return static_cast<uint32_t>(c.up ? IN_CALL_UP_NODE : IN_CALL_DOWN_NODE) + static_cast<uint32_t>(at);
    };
    if (c.peerDrivesThere) {
        const int other = c.side == DOOR_SIDE_MAIN ? DOOR_SIDE_SECONDARY : DOOR_SIDE_MAIN;
        const size_t otherNode = NodeOf(m_group.View(2), c.floor, other);
        ASSERT_GT(otherNode, 0u);
        PressFor1Tick(m_group, 2, button(otherNode));
        Until([&] { return m_group.View(2).carDirection != CAR_DIRECTION_STANDING; }, "car 2 starts");
    }
    PressFor1Tick(m_group, 1, button(node));
    const uint64_t pressed = m_group.Ticks();
    int server = 0;
    while (server == 0 && m_group.Ticks() < pressed + kServedWithinTicks) {
        m_group.Step();
        for (int copy = 1; copy <= m_group.Copies(); ++copy) {
            if (DoorOpenAt(m_group.View(copy), c.floor, c.side)) server = copy;
        }
        if (server == 0) {
            ASSERT_TRUE(lit(1)) << "tick " << m_group.Ticks() << ": the lamp went out unserved\n"
                                << m_group.Describe(1) << m_group.Describe(2);
        }
    }
    ASSERT_EQ(server, 2) << "car 2 opens that door at floor " << c.floor << "\n"
                         << m_group.Describe(1) << m_group.Describe(2);
    Run(3 * kTicksPerSecond);
    EXPECT_FALSE(lit(1)) << "the served call's lamp is out\n" << m_group.Describe(1);
}

// The same press as car 2's door closes at that floor: car 2 never heard it (no peer hears car 1's panel), so
// that door, closing, does not serve it; the call stays lit in the group until car 2, standing there with no
// direction, opens that door again for it (the closing door reversed, or opened once closed).
TEST_F(GroupStoppedCarPress, APressAsThePeersDoorClosesThereIsServedByAnOpeningAfterIt) {
    constexpr int kFloor = 4;
    StopCar1(Phase::StoppedOnTheWay);
    if (HasFatalFailure()) return;
    ASSERT_FALSE(m_group.View(1).inService) << m_group.Describe(1);
    PressFor1Tick(m_group, 2, group_copy::CarCallButton(kFloor, DOOR_SIDE_MAIN));
    Until([&] { return DoorOpenAt(m_group.View(2), kFloor); }, "car 2 opens at its car call's floor");
    Until([&] { return m_group.View(2).doorStatus[DOOR_SIDE_MAIN] == DOOR_STATUS_CLOSE_RELAY; },
          "car 2 closes its door there");
    if (HasFatalFailure()) return;
    const size_t node = NodeOf(m_group.View(1), kFloor, DOOR_SIDE_MAIN);
    ASSERT_GT(node, 0u);
    PressFor1Tick(m_group, 1, static_cast<uint32_t>(IN_CALL_DOWN_NODE) + static_cast<uint32_t>(node));
    bool opening = false;
    const uint64_t pressed = m_group.Ticks();
    while (!opening) {
        ASSERT_LT(m_group.Ticks(), pressed + kServedWithinTicks) << "car 2 opens at floor " << kFloor << " again\n"
                                                                 << m_group.Describe(1) << m_group.Describe(2);
        ASSERT_NE(m_group.View(1).ackDown[node], 0) << "tick " << m_group.Ticks() << ": the lamp went out unserved\n"
                                                    << m_group.Describe(1) << m_group.Describe(2);
        m_group.Step();
        opening =
            StandsAt(m_group.View(2), kFloor) && m_group.View(2).doorStatus[DOOR_SIDE_MAIN] == DOOR_STATUS_OPEN_RELAY;
    }
    Run(3 * kTicksPerSecond);
    EXPECT_EQ(m_group.View(1).ackDown[node], 0) << "the served call's lamp is out\n" << m_group.Describe(1);
}

std::string CaseName(const ::testing::TestParamInfo<PressCase>& param) { return Name(param.param); }

INSTANTIATE_TEST_SUITE_P(Phases, GroupStoppedCarPress,
                         ::testing::Values(PressCase{Phase::StandingInService, kCarCallFloor, DOOR_SIDE_MAIN, false},
                                           PressCase{Phase::StandingInService, kCarCallFloor, DOOR_SIDE_SECONDARY,
                                                     true},
                                           PressCase{Phase::StandingInService, 5, DOOR_SIDE_MAIN, false},
                                           PressCase{Phase::StoppedOnTheWay, 2, DOOR_SIDE_SECONDARY, false},
                                           PressCase{Phase::StoppedOnTheWay, 1, DOOR_SIDE_MAIN, true},
                                           PressCase{Phase::StoppedOnTheWay, 2, DOOR_SIDE_SECONDARY, false, true},
                                           PressCase{Phase::BlockAfterRelease, 2, DOOR_SIDE_SECONDARY, true},
                                           PressCase{Phase::BlockAfterRelease, 1, DOOR_SIDE_MAIN, true},
                                           PressCase{Phase::BlockAfterRelease, 4, DOOR_SIDE_MAIN, false}),
                         CaseName);

}  // namespace
