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

}  // namespace
