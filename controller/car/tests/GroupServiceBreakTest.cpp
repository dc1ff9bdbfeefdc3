// A car of a group that took a landing call is stopped on its way by the in-car emergency stop: another car
// of the group serves the call, and its lamp stays lit until then.
#include <gtest/gtest.h>

#include "controller/car/CarState.h"
#include "controller/car/DoorCodes.h"
#include "controller/system/IoPoints.h"
#include "controller/car/tests/GroupHandTick.h"
#include "testsupport/GroupHarness.h"

namespace {

constexpr uint64_t kLinkUpTicks = 100;
constexpr uint64_t kStopAfterTicks = 15;  // 1.5 s after the car started
constexpr uint64_t kServedWithinTicks = 1500;
constexpr int kCallFloor = 4;

TEST(GroupServiceBreak, ACallOfACarStoppedOnItsWayIsServedByAnotherWithItsLampLit) {
    CGroupOptions options;
    options.copies = 3;
    CGroupHarness group(options);
    while (group.Ticks() < kLinkUpTicks) group.Step();
    const size_t node = NodeOf(group.View(1), kCallFloor, DOOR_SIDE_MAIN);
    ASSERT_GT(node, 0u);
    const auto button = static_cast<uint32_t>(IN_CALL_UP_NODE) + static_cast<uint32_t>(node);
    PressFor1Tick(group, 1, button);
    int mover = 0;
    while (mover == 0 && group.Ticks() < 2 * kLinkUpTicks) {
        group.Step();
        for (int copy = 1; copy <= group.Copies(); ++copy) {
            if (group.View(copy).carDirection != CAR_DIRECTION_STANDING) mover = copy;
        }
    }
    ASSERT_GT(mover, 0) << "a car starts for the call";
    for (uint64_t i = 0; i < kStopAfterTicks; ++i) group.Step();
    group.Click(mover, group_copy::kInCarEmergencyStop, 0);
    const uint64_t stop = group.Ticks();
    int server = 0;
    while (server == 0 && group.Ticks() < stop + kServedWithinTicks) {
        group.Step();
        bool lit = false;
        for (int copy = 1; copy <= group.Copies(); ++copy) {
            const CGroupCopyView& view = group.View(copy);
            lit = lit || view.ackUp[node] != 0;
            if (view.carFloor == kCallFloor && view.carDirection == CAR_DIRECTION_STANDING &&
                view.doorStatus[DOOR_SIDE_MAIN] != 0)
                server = copy;
        }
        if (server == 0) {
            ASSERT_TRUE(lit) << "tick " << group.Ticks() << ": the call's lamp went out unserved";
        }
    }
    EXPECT_NE(server, 0) << "another car opens at the call's floor";
    EXPECT_NE(server, mover);
}

}  // namespace
