// Two group cars resting at one floor with their doors closed: a landing press there opens one of them. The
// cars come to rest there as a soak left them (one for a car call, the other for the landing call pressed at
// two copies across a freeze), with PrioNos that are not their elevator numbers.
#include <gtest/gtest.h>

#include "controller/car/CarState.h"
#include "controller/car/DoorCodes.h"
#include "controller/car/tests/GroupHandTick.h"
#include "controller/system/IoPoints.h"
#include "testsupport/GroupHarness.h"

namespace {

constexpr int kCopies = 4;
constexpr int kGroupCopies = 3;
constexpr int kFloor = 4;
constexpr uint64_t kLinkUpTicks = 100;
constexpr uint64_t kFrozenTicks = 50;
constexpr uint64_t kSettleTicks = 600;
constexpr uint64_t kOpenWithinTicks = 50;

bool RestsClosedAt(const CGroupCopyView& v, int floor) {
    return v.carFloor == floor && v.carDirection == CAR_DIRECTION_STANDING && CarState_isDoorZone(v.carZone) &&
           v.doorStatus[DOOR_SIDE_MAIN] == DOOR_STATUS_CLOSED;
}

TEST(GroupTwoCarsAtFloor, AnUpPressThereOpensOneOfThem) {
    CGroupOptions options;
    options.copies = kCopies;
    CGroupHarness group(options);
    while (group.Ticks() < kLinkUpTicks) group.Step();
    const size_t node = NodeOf(group.View(2), kFloor, DOOR_SIDE_MAIN);
    ASSERT_GT(node, 0u);
    const auto up = static_cast<uint32_t>(IN_CALL_UP_NODE) + static_cast<uint32_t>(node);

    PressFor1Tick(group, 2, group_copy::CarCallButton(kFloor, DOOR_SIDE_MAIN));
    group.Freeze(1, group.Ticks() + kFrozenTicks);
    PressFor1Tick(group, 3, up);
    while (group.Frozen(1)) group.Step();
    PressFor1Tick(group, 1, up);
    const uint64_t pressed = group.Ticks();
    while (group.Ticks() < pressed + kSettleTicks) group.Step();
    ASSERT_TRUE(RestsClosedAt(group.View(1), kFloor)) << group.Describe(1);
    ASSERT_TRUE(RestsClosedAt(group.View(2), kFloor)) << group.Describe(2);

    const auto opened = [&] {
        for (int copy = 1; copy <= kGroupCopies; ++copy) {
            const CGroupCopyView& v = group.View(copy);
            if (v.carFloor == kFloor && v.doorStatus[DOOR_SIDE_MAIN] != DOOR_STATUS_CLOSED) return true;
        }
        return false;
    };
    PressFor1Tick(group, 2, up);
    const uint64_t last = group.Ticks();
    while (!opened()) {
        ASSERT_LT(group.Ticks(), last + kOpenWithinTicks)
            << "a car at floor " << kFloor << " opens for the up press\n"
            << group.Describe(1) << "\n"
            << group.Describe(2);
        group.Step();
    }
}

}  // namespace
