// A landing button pressed at two copies at once, on the hand tick with the copies in their own processes:
// copy 3 presses and releases it while copy 1 is frozen, and copy 1 presses it as it runs again, so the
// forwarded changes cross its own. A later press of that button at a copy whose car stands idle at the floor
// still opens a door there: elevator 4's, which serves its own calls, and in the group of elevator 2 alike.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "controller/car/CarState.h"
#include "controller/car/DoorCodes.h"
#include "controller/car/tests/GroupHandTick.h"
#include "controller/system/IoPoints.h"
#include "testsupport/GroupHarness.h"

namespace {

constexpr int kCopies = 4;
constexpr int kSoloCopy = 4;     // elevator 4 stands apart from the group
constexpr int kGroupCopies = 3;
constexpr int kFloor = 4;
constexpr uint64_t kLinkUpTicks = 100;
constexpr uint64_t kFrozenTicks = 50;
constexpr uint64_t kSettleTicks = 600;  // every car back at rest, doors closed
constexpr uint64_t kOpenWithinTicks = 50;

struct PressCase {
    int copy;  // the copy whose car stands at the floor and whose panel is pressed at last
    bool up;
};

std::string Name(const PressCase& c) { return "copy" + std::to_string(c.copy) + (c.up ? "_up" : "_down"); }
void PrintTo(const PressCase& c, std::ostream* os) { *os << Name(c); }
std::string CaseName(const ::testing::TestParamInfo<PressCase>& param) { return Name(param.param); }

class GroupCrossedPress : public ::testing::TestWithParam<PressCase> {};

TEST_P(GroupCrossedPress, ALaterPressAtTheFloorOfAnIdleCarOpensADoorThere) {
    const PressCase& c = GetParam();
    CGroupOptions options;
    options.copies = kCopies;
    CGroupHarness group(options);
    while (group.Ticks() < kLinkUpTicks) group.Step();
    const size_t node = NodeOf(group.View(c.copy), kFloor, DOOR_SIDE_MAIN);
    ASSERT_GT(node, 0u);
    const auto button = static_cast<uint32_t>(c.up ? IN_CALL_UP_NODE : IN_CALL_DOWN_NODE) + static_cast<uint32_t>(node);

    // The pressed copy's car goes to the floor for a car call and rests there: it answers the crossed presses.
    const auto resting = [&] {
        const CGroupCopyView& view = group.View(c.copy);
        return view.carFloor == kFloor && view.carDirection == CAR_DIRECTION_STANDING &&
               CarState_isDoorZone(view.carZone) && view.doorStatus[DOOR_SIDE_MAIN] == DOOR_STATUS_CLOSED;
    };
    PressFor1Tick(group, c.copy, group_copy::CarCallButton(kFloor, DOOR_SIDE_MAIN));
    const uint64_t called = group.Ticks();
    while (group.Ticks() < called + kSettleTicks) group.Step();
    ASSERT_TRUE(resting());
    group.Freeze(1, group.Ticks() + kFrozenTicks);
    PressFor1Tick(group, 3, button);
    while (group.Frozen(1)) group.Step();
    PressFor1Tick(group, 1, button);  // before the changes copy 3 forwarded while copy 1 was frozen
    const uint64_t pressed = group.Ticks();
    while (group.Ticks() < pressed + kSettleTicks) group.Step();
    ASSERT_TRUE(resting());

    // Elevator 4 serves its own calls; in the group the car at the floor with the smallest PrioNo opens.
    const int first = c.copy == kSoloCopy ? kSoloCopy : 1;
    const int lastServer = c.copy == kSoloCopy ? kSoloCopy : kGroupCopies;
    const auto opened = [&] {
        for (int copy = first; copy <= lastServer; ++copy) {
            const CGroupCopyView& v = group.View(copy);
            if (v.carFloor == kFloor && v.carDirection == CAR_DIRECTION_STANDING &&
                v.doorStatus[DOOR_SIDE_MAIN] != DOOR_STATUS_CLOSED)
                return true;
        }
        return false;
    };
    ASSERT_FALSE(opened());
    PressFor1Tick(group, c.copy, button);
    const uint64_t last = group.Ticks();
    while (!opened()) {
        ASSERT_LT(group.Ticks(), last + kOpenWithinTicks)
            << "a car opens its main door at floor " << kFloor << " for the press at copy " << c.copy << "\n"
            << group.Describe(c.copy);
        group.Step();
    }
}

INSTANTIATE_TEST_SUITE_P(Copies, GroupCrossedPress,
                         ::testing::Values(PressCase{4, false}, PressCase{4, true}, PressCase{2, false},
                                           PressCase{2, true}, PressCase{3, false}, PressCase{3, true}),
                         CaseName);

}  // namespace
