// A car stopping at a floor for the call of one side does not take away the call of the other side that the
// group gave another car: two copies on the hand tick. Car 1 alone is free and takes an up call at floor 2
// on the secondary side; as it drives down from floor 5 (to floor 1 first, for a car call), car 2 takes the
// up call of the main side there and comes first. Car 2 opens only its main door; the secondary call stays,
// its lamp lit, until a car opens the secondary door at floor 2.
#include <gtest/gtest.h>

#include "controller/car/CarState.h"
#include "controller/car/DoorCodes.h"
#include "controller/car/tests/GroupHandTick.h"
#include "controller/system/IoPoints.h"
#include "testsupport/GroupHarness.h"

namespace {

constexpr uint64_t kTicksPerSecond = 10;
constexpr uint64_t kLinkUpTicks = 100;
constexpr uint64_t kWithinTicks = 60 * kTicksPerSecond;
constexpr int kHighFloor = 5;
constexpr int kCallFloor = 2;
constexpr int kLowFloor = 1;
constexpr int kCopies = 2;

class GroupOtherSideStop : public ::testing::Test {
protected:
    template <class Done>
    void Until(Done done, const char* what) {
        const uint64_t start = m_group.Ticks();
        while (!done()) {
            ASSERT_LT(m_group.Ticks(), start + kWithinTicks) << what << "\n"
                                                             << m_group.Describe(1) << "\n"
                                                             << m_group.Describe(2);
            m_group.Step();
        }
    }

    uint32_t UpButton(int side) {
        const size_t node = NodeOf(m_group.View(2), kCallFloor, side);
        EXPECT_GT(node, 0u);
        return static_cast<uint32_t>(IN_CALL_UP_NODE) + static_cast<uint32_t>(node);
    }

    bool SecondaryLampLit(int copy) {
        return m_group.View(copy).ackUp[NodeOf(m_group.View(copy), kCallFloor, DOOR_SIDE_SECONDARY)] != 0;
    }

    CGroupHarness m_group{CGroupOptions{kCopies}};
};

TEST_F(GroupOtherSideStop, KeepsTheCallOfTheOtherSideGivenToAnotherCar) {
    while (m_group.Ticks() < kLinkUpTicks) m_group.Step();
    PressFor1Tick(m_group, 1, group_copy::CarCallButton(kHighFloor, DOOR_SIDE_MAIN));
    Until(
        [&] {
            return StandsAt(m_group.View(1), kHighFloor) &&
                   m_group.View(1).doorStatus[DOOR_SIDE_MAIN] == DOOR_STATUS_OPEN;
        },
        "car 1 opens at the top");
    // Car 2 opens at floor 1 for a car call there as car 1 closes: car 1 is the only free car.
    PressFor1Tick(m_group, 2, group_copy::CarCallButton(kLowFloor, DOOR_SIDE_MAIN));
    Until([&] { return AllDoorsClosed(m_group.View(1)); }, "car 1 rests at the top with its doors closed");
    ASSERT_FALSE(AllDoorsClosed(m_group.View(2)));
    PressFor1Tick(m_group, 2, UpButton(DOOR_SIDE_SECONDARY));
    Until([&] { return m_group.View(1).carDirection == CAR_DIRECTION_DOWN; }, "car 1 leaves for floor 2");
    ASSERT_NE(m_group.View(1).callState[kCallFloor][group_copy::CallKind(DOOR_SIDE_SECONDARY, false)], 0)
        << m_group.Describe(1);

    // A passenger in car 1 asks for floor 1: car 1 drives there first, and the main call goes to car 2.
    PressFor1Tick(m_group, 1, group_copy::CarCallButton(kLowFloor, DOOR_SIDE_MAIN));
    Until([&] { return AllDoorsClosed(m_group.View(2)); }, "car 2 closes at floor 1");
    ASSERT_GT(m_group.View(1).carFloor, kCallFloor + 1) << m_group.Describe(1);
    PressFor1Tick(m_group, 2, UpButton(DOOR_SIDE_MAIN));

    // Car 2 opens its main door at floor 2; the secondary lamp stays lit until a car opens that door there.
    const auto secondaryOpen = [&] {
        return DoorOpenAt(m_group.View(1), kCallFloor, DOOR_SIDE_SECONDARY) ||
               DoorOpenAt(m_group.View(2), kCallFloor, DOOR_SIDE_SECONDARY);
    };
    bool mainOpenedFirst = false;
    const uint64_t pressed = m_group.Ticks();
    while (!secondaryOpen()) {
        ASSERT_LT(m_group.Ticks(), pressed + kWithinTicks) << "a car opens the secondary door at floor 2\n"
                                                           << m_group.Describe(1);
        mainOpenedFirst = mainOpenedFirst || DoorOpenAt(m_group.View(2), kCallFloor, DOOR_SIDE_MAIN);
        // The group's lamps show at the panels of the copies other than copy 1.
        ASSERT_TRUE(SecondaryLampLit(2)) << "the up lamp of floor 2 secondary went out at tick " << m_group.Ticks()
                                         << "\n"
                                         << m_group.Describe(1) << m_group.Describe(2);
        m_group.Step();
    }
    EXPECT_TRUE(mainOpenedFirst) << "the main side was served first";
}

}  // namespace
