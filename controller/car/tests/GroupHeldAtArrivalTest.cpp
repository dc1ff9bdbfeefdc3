// A car that arrives at a landing call's floor and is held there by the emergency stop in the car before its
// door opens, on the hand tick with two copies in their own processes: the arrival clears the call for the
// opening, the door stays shut, and the call must still be served. It stands in the group again with its
// lamp lit at the panel it was pressed at, and a car opens that door at that floor.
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
constexpr uint64_t kHeldTicks = 60 * kTicksPerSecond;
constexpr uint64_t kLampBackTicks = 3 * kTicksPerSecond;
constexpr uint64_t kServedWithinTicks = kHeldTicks + 90 * kTicksPerSecond;
constexpr int kParkFloor = 5;

struct HeldCase {
    int car;        // the car that goes to the call and is held there; the other waits at the top floor
    int pressedAt;  // the copy whose panel has the press
    int floor;
    int side;
    bool up;
};

std::string Name(const HeldCase& c) {
    return "car" + std::to_string(c.car) + "HeldPressedAtCopy" + std::to_string(c.pressedAt) + "_" +
           (c.up ? "up" : "down") + "At" + std::to_string(c.floor) + (c.side == DOOR_SIDE_MAIN ? "Main" : "Secondary");
}

void PrintTo(const HeldCase& c, std::ostream* os) { *os << Name(c); }

class GroupHeldAtArrival : public ::testing::TestWithParam<HeldCase> {
protected:
    static CGroupOptions Options() {
        CGroupOptions options;
        options.copies = 2;
        return options;
    }

    CGroupHarness m_group{Options()};
};

TEST_P(GroupHeldAtArrival, TheCallClearedForTheHeldDoorIsServedStill) {
    const HeldCase& c = GetParam();
    while (m_group.Ticks() < kLinkUpTicks) m_group.Step();
    // The other car waits at the top floor, so that the held one (at floor 1) is the one that goes to the call.
    const int other = c.car == 1 ? 2 : 1;
    PressFor1Tick(m_group, other, group_copy::CarCallButton(kParkFloor, DOOR_SIDE_MAIN));
    ASSERT_TRUE(StepUntil(
        m_group, [&] { return StandsAt(m_group.View(other), kParkFloor) && AllDoorsClosed(m_group.View(other)); },
        kWithinTicks, "the other car waits at the top floor with its doors closed"));
    const size_t node = NodeOf(m_group.View(c.pressedAt), c.floor, c.side);
    ASSERT_GT(node, 0u);
    const uint32_t button =
        static_cast<uint32_t>(c.up ? IN_CALL_UP_NODE : IN_CALL_DOWN_NODE) + static_cast<uint32_t>(node);
    const auto lit = [&] {
        const CGroupCopyView& view = m_group.View(c.pressedAt);
        return (c.up ? view.ackUp[node] : view.ackDown[node]) != 0;
    };
    PressFor1Tick(m_group, c.pressedAt, button);
    // The stop comes in the first tick the car stands at the call's floor with its travel relay off, before
    // its door opens.
    ASSERT_TRUE(StepUntil(
        m_group,
        [&] {
            const CGroupCopyView& view = m_group.View(c.car);
            return StandsAt(view, c.floor) && !view.travelRelay;
        },
        kWithinTicks, "the car stops at the call's floor"));
    ASSERT_TRUE(AllDoorsClosed(m_group.View(c.car))) << m_group.Describe(c.car);
    m_group.Click(c.car, group_copy::kInCarEmergencyStop, 0);
    const uint64_t held = m_group.Ticks();
    StepFor(m_group, kLampBackTicks);
    EXPECT_TRUE(lit()) << "the lamp of the call is lit while the door is held\n"
                       << m_group.Describe(1) << m_group.Describe(2);
    int server = 0;
    while (server == 0 && m_group.Ticks() < held + kServedWithinTicks) {
        if (m_group.Ticks() == held + kHeldTicks) m_group.Click(c.car, group_copy::kInCarEmergencyStop, 1);
        m_group.Step();
        for (int copy = 1; copy <= m_group.Copies(); ++copy) {
            if (DoorOpenAt(m_group.View(copy), c.floor, c.side)) server = copy;
        }
    }
    EXPECT_NE(server, 0) << "a car opens that door at floor " << c.floor << "\n"
                         << m_group.Describe(1) << m_group.Describe(2);
}

std::string CaseName(const ::testing::TestParamInfo<HeldCase>& param) { return Name(param.param); }

INSTANTIATE_TEST_SUITE_P(Calls, GroupHeldAtArrival,
                         ::testing::Values(HeldCase{1, 1, 4, DOOR_SIDE_MAIN, true},
                                           HeldCase{1, 1, 3, DOOR_SIDE_SECONDARY, false},
                                           HeldCase{1, 2, 2, DOOR_SIDE_MAIN, true},
                                           HeldCase{2, 2, 3, DOOR_SIDE_SECONDARY, true},
                                           HeldCase{2, 2, 4, DOOR_SIDE_MAIN, false}),
                         CaseName);

}  // namespace
