// A landing call answered by a car standing at its floor with the door open is served once. A peer that
// heard the same press hands it to the group (its own car is held), and its record still carries the open
// request when it reaches that car: the car does not take the call again and open its door once more after
// closing, however long the records are on their way.
#include <gtest/gtest.h>

#include <string>

#include "controller/car/CarState.h"
#include "controller/car/DoorCodes.h"
#include "controller/car/tests/GroupHandTick.h"
#include "controller/system/IoPoints.h"
#include "testsupport/GroupHarness.h"

namespace {

constexpr int kFloor = 4;
constexpr int kAbove = 5;
constexpr int kServer = 2;
constexpr int kHeld = 1;
constexpr uint64_t kLinkUpTicks = 200;
constexpr uint64_t kArriveWithinTicks = 400;
constexpr uint64_t kWatchTicks = 300;

TEST(GroupServedOnce, AnUpPressAnsweredByTheOpenDoorOfACarHeadingUpOpensItNoMore) {
    for (const int delay : {0, 2, 15}) {
        CGroupOptions options;
        options.copies = 2;
        options.fixedDelay = delay;
        CGroupHarness group(options);
        while (group.Ticks() < kLinkUpTicks) group.Step();
        const size_t node = NodeOf(group.View(kServer), kFloor, DOOR_SIDE_MAIN);
        ASSERT_GT(node, 0u);
        const auto up = static_cast<uint32_t>(IN_CALL_UP_NODE) + static_cast<uint32_t>(node);

        // The other car is held at its floor (its safety chain open): a press it hears goes to the group.
        group.Click(kHeld, group_copy::kInCarEmergencyStop, 0);
        PressFor1Tick(group, kServer, group_copy::CarCallButton(kFloor, DOOR_SIDE_MAIN));
        PressFor1Tick(group, kServer, group_copy::CarCallButton(kAbove, DOOR_SIDE_MAIN));
        const uint64_t called = group.Ticks();
        while (!DoorOpenAt(group.View(kServer), kFloor)) {
            ASSERT_LT(group.Ticks(), called + kArriveWithinTicks) << group.Describe(kServer);
            group.Step();
        }
        PressFor1Tick(group, kServer, up);

        int openings = 0;
        bool open = true;
        std::string log;
        const uint64_t pressed = group.Ticks();
        while (group.Ticks() < pressed + kWatchTicks) {
            group.Step();
            const bool now = DoorOpenAt(group.View(kServer), kFloor);
            if (now && !open) {
                ++openings;
                log += "tick " + std::to_string(group.Ticks()) + ": the door opens again\n";
            }
            open = now;
        }
        EXPECT_EQ(openings, 0) << "records delayed " << delay << " ticks\n"
                               << log << group.Describe(kHeld) << group.Describe(kServer);
    }
}

// A car standing at a floor opens for a press there and is held with its door open (the emergency stop in the
// car): its peers keep the call noted with it, should that door never have opened. Another car opens there
// heading the call's way for a new press of it at its own panel. When the held car then leaves group service
// (its status 0, as after refused starts), the call it held was served twice over: no copy opens it again,
// its lamp stays dark and the car at the floor does not open for it once more.
TEST(GroupServedOnce, ACallHeldByAStoppedCarAndServedByAnotherOpensNotAgainAsItLeavesService) {
    constexpr int kCallFloor = 2;
    constexpr int kSide = DOOR_SIDE_SECONDARY;
    constexpr int kOther = 1;  // its own panel's buttons are heard by no peer
    constexpr int kPanel = 2;
    constexpr int kHolder = 3;
    constexpr uint64_t kTicksPerSecond = 10;
    constexpr uint64_t kWithinTicks = 100 * kTicksPerSecond;
    constexpr uint64_t kSettleTicks = 10 * kTicksPerSecond;
    constexpr uint64_t kAfterTicks = 40 * kTicksPerSecond;
    CGroupOptions options;
    options.copies = 3;
    CGroupHarness group(options);
    while (group.Ticks() < kLinkUpTicks) group.Step();
    const size_t node = NodeOf(group.View(kPanel), kCallFloor, kSide);
    ASSERT_GT(node, 0u);
    const auto up = static_cast<uint32_t>(IN_CALL_UP_NODE) + static_cast<uint32_t>(node);
    const int upKind = group_copy::CallKind(kSide, false);

    // The holder waits at the floor, the other car below it and the panel's car above.
    const auto parkFloor = [&](int copy) { return copy == kHolder ? kCallFloor : copy == kOther ? 1 : kAbove; };
    ASSERT_TRUE(ParkCars(group, parkFloor, kWithinTicks, kSettleTicks));

    PressFor1Tick(group, kPanel, up);
    ASSERT_TRUE(StepUntil(
        group, [&] { return group.View(kHolder).doorStatus[kSide] == DOOR_STATUS_OPEN; }, kWithinTicks,
        "the holder opens for the press"));
    group.Click(kHolder, group_copy::kInCarEmergencyStop, 0);
    StepFor(group, 2 * kTicksPerSecond);

    PressFor1Tick(group, kOther, up);
    ASSERT_TRUE(StepUntil(
        group,
        [&] {
            return group.View(kOther).doorStatus[kSide] == DOOR_STATUS_OPEN && StandsAt(group.View(kOther), kCallFloor);
        },
        kWithinTicks, "the other car opens at the floor for the new press"));
    ASSERT_TRUE(StepUntil(
        group, [&] { return AllDoorsClosed(group.View(kOther)); }, kWithinTicks, "the other car closes again"));
    ASSERT_TRUE(DoorOpenAt(group.View(kHolder), kCallFloor, kSide)) << group.Describe(kHolder);

    group.Click(kHolder, IN_MAX_LOAD, 1);
    const uint64_t left = group.Ticks();
    std::string log;
    while (log.empty() && group.Ticks() < left + kAfterTicks) {
        group.Step();
        for (int copy = 1; copy <= group.Copies(); ++copy) {
            const CGroupCopyView& view = group.View(copy);
            if (view.ackUp[node] != 0 || view.groupRequest[kCallFloor][upKind] != 0 ||
                view.callState[kCallFloor][upKind] != 0)
                log += "tick " + std::to_string(group.Ticks()) + ": copy " + std::to_string(copy) +
                       " has the up call again\n";
        }
        if (!AllDoorsClosed(group.View(kOther))) log += "the other car opens again\n";
    }
    EXPECT_TRUE(log.empty()) << log << group.Describe(kOther) << group.Describe(kPanel) << group.Describe(kHolder);
}

}  // namespace
