// The group watch on a copy frozen as it takes a call lit at its panel: the other cars serve the call
// meanwhile, and as the copy runs again its panel takes the switch-off they posted, long after the door
// opened there and with the serving car gone. That lamp was served; the watch finds no fault in it. Three
// copies on the hand tick.
#include <gtest/gtest.h>

#include <string>

#include "controller/car/CarState.h"
#include "controller/car/DoorCodes.h"
#include "controller/car/tests/GroupHandTick.h"
#include "controller/system/IoPoints.h"
#include "testsupport/GroupCalls.h"
#include "testsupport/GroupHarness.h"
#include "testsupport/GroupServiceWatch.h"

namespace {

constexpr uint64_t kLinkUpTicks = 100;
constexpr uint64_t kWithinTicks = 600;
constexpr uint64_t kFrozenTicks = 600;
constexpr int kFloor = 4;
constexpr int kTopFloor = 5;
constexpr int kPressedAt = 2;
constexpr int kFrozen = 3;

// Copy 3 freezes once its panel shows the lamp of the call it took, or (asTaken) in the tick it takes it: what
// it sent itself in its last tick (its record, the switch-on of that lamp at its own panel) then waits with
// it, and is handled before what its peers sent meanwhile, as a copy's listener takes its own records first.
// As it runs again it lets the served call go and its lamp is dark.
void ServeWhileTakerIsFrozen(bool asTaken) {
    CGroupHarness group{CGroupOptions{}};
    // A bound shorter than the freeze: the frozen copy's lamp, whose call another car served meanwhile, is not
    // judged past it while its copy cannot put it out.
    CGroupWatchLimits limits;
    limits.bound = kFrozenTicks - kLinkUpTicks;
    CGroupServiceWatch watch{limits};
    const auto step = [&] {
        group.Step();
        watch.AfterStep(group);
    };
    while (group.Ticks() < kLinkUpTicks) step();
    const size_t node = NodeOf(group.View(kPressedAt), kFloor, DOOR_SIDE_MAIN);
    ASSERT_GT(node, 0u);
    const auto up = static_cast<uint32_t>(IN_CALL_UP_NODE) + static_cast<uint32_t>(node);
    // Cars 1 and 2 open at floor 1 for a car call there: car 3 is the only free car and takes the call.
    for (const int copy : {1, 2}) group.Click(copy, group_copy::CarCallButton(1, DOOR_SIDE_MAIN), 1);
    step();
    for (const int copy : {1, 2}) group.Click(copy, group_copy::CarCallButton(1, DOOR_SIDE_MAIN), 0);
    while (group.View(1).doorStatus[DOOR_SIDE_MAIN] == DOOR_STATUS_CLOSED ||
           group.View(2).doorStatus[DOOR_SIDE_MAIN] == DOOR_STATUS_CLOSED) {
        ASSERT_LT(group.Ticks(), kLinkUpTicks + kWithinTicks);
        step();
    }
    group.Click(kPressedAt, up, 1);
    watch.Pressed(group, CGroupPress{group.Ticks(), kPressedAt, up});
    step();
    group.Click(kPressedAt, up, 0);
    const size_t given = static_cast<size_t>(group_copy::CallKind(DOOR_SIDE_MAIN, false));
    while ((!asTaken && group.View(kFrozen).ackUp[node] == 0) || group.View(kFrozen).callState[kFloor][given] == 0) {
        ASSERT_LT(group.Ticks(), kLinkUpTicks + kWithinTicks) << group.Describe(kFrozen);
        step();
    }
    const uint64_t frozenUntil = group.Ticks() + kFrozenTicks;
    group.Freeze(kFrozen, frozenUntil);

    // The car that serves the call leaves for floor 1 again before copy 3 runs: no car stands there then.
    int server = 0;
    while (group.Frozen(kFrozen)) {
        for (const int copy : {1, 2}) {
            const CGroupCopyView& view = group.View(copy);
            if (server == 0 && view.carFloor == kFloor && view.carDirection == CAR_DIRECTION_STANDING &&
                view.doorStatus[DOOR_SIDE_MAIN] != DOOR_STATUS_CLOSED) {
                server = copy;
                group.Click(copy, group_copy::CarCallButton(1, DOOR_SIDE_MAIN), 1);
                step();
                group.Click(copy, group_copy::CarCallButton(1, DOOR_SIDE_MAIN), 0);
            }
        }
        step();
    }
    const bool opened = server != 0;
    ASSERT_TRUE(opened) << "a car opens at floor " << kFloor << " while copy " << kFrozen << " is frozen";
    while (group.Ticks() < frozenUntil + kLinkUpTicks) step();
    EXPECT_EQ(watch.Count(EGroupFault::LampOutUnserved), 0u) << watch.FirstFault(EGroupFault::LampOutUnserved);
    EXPECT_EQ(watch.Count(EGroupFault::LampLitPastBound), 0u) << watch.FirstFault(EGroupFault::LampLitPastBound);
    EXPECT_EQ(watch.Count(EGroupFault::LampLitWithoutCall), 0u) << watch.FirstFault(EGroupFault::LampLitWithoutCall);
    EXPECT_EQ(group.View(kFrozen).ackUp[node], 0) << group.Describe(kFrozen);
}

TEST(GroupFrozenPanel, ALampServedWhileItsCopyWasFrozenGoesOutAsItRunsAgain) { ServeWhileTakerIsFrozen(false); }

TEST(GroupFrozenPanel, ALampItsCopyLitAsItFrozeGoesOutAsItRunsAgainAfterAPeerServedTheCall) {
    ServeWhileTakerIsFrozen(true);
}

// Copy 3 freezes in the tick it takes the up call of floor 4 pressed at copy 2's panel, its switch-on of the
// group lamp posted to its own panel not yet handled. Its link to the others times out, and car 1 or 2
// serves the call, posting the switch-off to copy 3 too. As copy 3 runs again, its own post, older than
// theirs, is handled first, as a copy's own records reach its listener as they are sent: the lamp at copy
// 3's panel is dark from its first tick on.
TEST(GroupFrozenPanel, ACopyFrozenAsItLightsItsOwnPanelShowsThePeersLaterSwitchOffAsItRunsAgain) {
    CGroupHarness group{CGroupOptions{}};
    while (group.Ticks() < kLinkUpTicks) group.Step();
    const size_t node = NodeOf(group.View(kFrozen), kFloor, DOOR_SIDE_MAIN);
    ASSERT_GT(node, 0u);
    PressFor1Tick(group, kPressedAt, static_cast<uint32_t>(IN_CALL_UP_NODE) + static_cast<uint32_t>(node));
    const auto kind = static_cast<size_t>(group_copy::CallKind(DOOR_SIDE_MAIN, false));
    ASSERT_TRUE(StepUntil(
        group, [&] { return group.View(kFrozen).groupRequest[kFloor][kind] != 0; }, kWithinTicks,
        "copy 3 takes the request"));
    group.Freeze(kFrozen, group.Ticks() + kFrozenTicks);
    bool opened = false;
    while (group.Frozen(kFrozen)) {
        group.Step();
        opened = opened || DoorOpenAt(group.View(1), kFloor) || DoorOpenAt(group.View(2), kFloor);
    }
    ASSERT_TRUE(opened) << "car 1 or 2 opens at floor " << kFloor << " while copy " << kFrozen << " is frozen";
    group.Step();
    EXPECT_EQ(int{group.View(kFrozen).ackUp[node]}, 0) << group.Describe(kFrozen);
}

// The same for a car call whose copy freezes as its car stops there, between the lamp going out and the door
// opening: the door opens as the copy runs again, and the lamp was served.
TEST(GroupFrozenPanel, ACarCallLampOutAsItsCopyFreezesAtTheStopIsServedWhenItRunsAgain) {
    CGroupHarness group{CGroupOptions{2}};
    CGroupServiceWatch watch{CGroupWatchLimits{}};
    const auto step = [&] {
        group.Step();
        watch.AfterStep(group);
    };
    while (group.Ticks() < kLinkUpTicks) step();
    const uint32_t button = group_copy::CarCallButton(kFloor, DOOR_SIDE_MAIN);
    group.Click(kPressedAt, button, 1);
    watch.Pressed(group, CGroupPress{group.Ticks(), kPressedAt, button});
    step();
    group.Click(kPressedAt, button, 0);
    while (group.View(kPressedAt).carCallLamp[kFloor][DOOR_SIDE_MAIN] == 0) step();
    while (group.View(kPressedAt).carCallLamp[kFloor][DOOR_SIDE_MAIN] != 0) {
        ASSERT_LT(group.Ticks(), kLinkUpTicks + kWithinTicks) << group.Describe(kPressedAt);
        step();
    }
    ASSERT_EQ(group.View(kPressedAt).doorStatus[DOOR_SIDE_MAIN], DOOR_STATUS_CLOSED) << group.Describe(kPressedAt);
    const uint64_t frozenUntil = group.Ticks() + kFrozenTicks;
    group.Freeze(kPressedAt, frozenUntil);

    bool opened = false;
    while (group.Ticks() < frozenUntil + kLinkUpTicks) {
        step();
        const CGroupCopyView& view = group.View(kPressedAt);
        opened = opened || (view.carFloor == kFloor && view.doorStatus[DOOR_SIDE_MAIN] != DOOR_STATUS_CLOSED);
    }
    ASSERT_TRUE(opened) << "car " << kPressedAt << " opens at floor " << kFloor << " as its copy runs again";
    EXPECT_EQ(watch.Count(EGroupFault::LampOutUnserved), 0u) << watch.FirstFault(EGroupFault::LampOutUnserved);
}

}  // namespace

// A landing call served by the car of another copy, which freezes as it stops there: its switch-off, sent as
// the car stopped, puts the lamp at the panel where it was pressed out before the door opens, and the door
// opens as that copy runs again. That lamp was served too.
TEST(GroupFrozenPanel, ALampPutOutByACarFrozenAtItsStopIsServedWhenItRunsAgain) {
    constexpr int kServer = 1;
    CGroupHarness group{CGroupOptions{2}};
    CGroupServiceWatch watch{CGroupWatchLimits{}};
    const auto step = [&] {
        group.Step();
        watch.AfterStep(group);
    };
    while (group.Ticks() < kLinkUpTicks) step();
    const size_t node = NodeOf(group.View(kPressedAt), kFloor, DOOR_SIDE_MAIN);
    ASSERT_GT(node, 0u);
    const auto up = static_cast<uint32_t>(IN_CALL_UP_NODE) + static_cast<uint32_t>(node);
    // Car 2 opens at floor 1 for a car call there: car 1 is the only free car and takes the call.
    PressFor1Tick(group, kPressedAt, group_copy::CarCallButton(1, DOOR_SIDE_MAIN));
    while (group.View(kPressedAt).doorStatus[DOOR_SIDE_MAIN] == DOOR_STATUS_CLOSED) {
        ASSERT_LT(group.Ticks(), kLinkUpTicks + kWithinTicks);
        step();
    }
    group.Click(kPressedAt, up, 1);
    watch.Pressed(group, CGroupPress{group.Ticks(), kPressedAt, up});
    step();
    group.Click(kPressedAt, up, 0);
    const size_t given = static_cast<size_t>(group_copy::CallKind(DOOR_SIDE_MAIN, false));
    while (group.View(kServer).callState[kFloor][given] == 0 || group.View(kPressedAt).ackUp[node] == 0) {
        ASSERT_LT(group.Ticks(), kLinkUpTicks + 2 * kWithinTicks) << group.Describe(kServer);
        step();
    }
    // Car 1 stops there and clears the call; its copy freezes before the door opens, the lamp at copy 2 lit.
    while (group.View(kServer).callState[kFloor][given] != 0) {
        ASSERT_LT(group.Ticks(), kLinkUpTicks + 2 * kWithinTicks) << group.Describe(kServer);
        step();
    }
    ASSERT_TRUE(StandsAt(group.View(kServer), kFloor) && AllDoorsClosed(group.View(kServer)))
        << group.Describe(kServer);
    ASSERT_NE(group.View(kPressedAt).ackUp[node], 0) << group.Describe(kPressedAt);
    const uint64_t frozenUntil = group.Ticks() + kFrozenTicks;
    group.Freeze(kServer, frozenUntil);

    bool outWhileFrozen = false;
    bool opened = false;
    while (group.Ticks() < frozenUntil + kLinkUpTicks) {
        step();
        outWhileFrozen = outWhileFrozen || (group.Frozen(kServer) && group.View(kPressedAt).ackUp[node] == 0);
        opened = opened || DoorOpenAt(group.View(kServer), kFloor);
    }
    ASSERT_TRUE(outWhileFrozen) << "the switch-off car 1 sent reaches copy 2";
    ASSERT_TRUE(opened) << "car " << kServer << " opens at floor " << kFloor << " as its copy runs again";
    EXPECT_EQ(watch.Count(EGroupFault::LampOutUnserved), 0u) << watch.FirstFault(EGroupFault::LampOutUnserved);
}

// A landing call pressed while a copy is frozen, and served meanwhile by a car standing at the floor: the
// frozen copy finds the press queued with the peers' records as it runs again, and judges it by the peers'
// newest position, the serving car standing there. It opens no group request for it, and no car opens there
// again.
TEST(GroupFrozenPanel, APressServedWhileACopyWasFrozenIsNotServedAgainAsItRunsAgain) {
    constexpr int kServer = 1;
    constexpr uint64_t kLongFrozenTicks = 1200;
    CGroupHarness group{CGroupOptions{}};
    const auto doorOpenAtFloor = [&] {
        for (int copy = 1; copy <= group.Copies(); ++copy) {
            if (DoorOpenAt(group.View(copy), kFloor)) return copy;
        }
        return 0;
    };
    while (group.Ticks() < kLinkUpTicks) group.Step();
    const size_t node = NodeOf(group.View(kPressedAt), kFloor, DOOR_SIDE_MAIN);
    ASSERT_GT(node, 0u);
    const auto up = static_cast<uint32_t>(IN_CALL_UP_NODE) + static_cast<uint32_t>(node);
    // Copy 3 freezes with every car at floor 1; car 1 drives to floor 4 for a car call and stands there.
    const uint64_t frozenUntil = group.Ticks() + kLongFrozenTicks;
    group.Freeze(kFrozen, frozenUntil);
    PressFor1Tick(group, kServer, group_copy::CarCallButton(kFloor, DOOR_SIDE_MAIN));
    while (!DoorOpenAt(group.View(kServer), kFloor)) {
        ASSERT_LT(group.Ticks(), kLinkUpTicks + kWithinTicks) << group.Describe(kServer);
        group.Step();
    }
    while (!AllDoorsClosed(group.View(kServer))) group.Step();
    // Up at floor 4 pressed at copy 2's panel: car 1, standing there, opens for it.
    PressFor1Tick(group, kPressedAt, up);
    while (!DoorOpenAt(group.View(kServer), kFloor)) {
        ASSERT_LT(group.Ticks(), kLinkUpTicks + 2 * kWithinTicks) << group.Describe(kServer);
        group.Step();
    }
    while (!AllDoorsClosed(group.View(kServer))) group.Step();
    ASSERT_TRUE(group.Frozen(kFrozen)) << "car 1 served the press before copy 3 runs again";

    int openedAgain = 0;
    while (group.Ticks() < frozenUntil + kWithinTicks && openedAgain == 0) {
        group.Step();
        openedAgain = doorOpenAtFloor();
    }
    EXPECT_EQ(openedAgain, 0) << "the car of copy " << openedAgain << " opens at floor " << kFloor << " again\n"
                              << group.Describe(kFrozen);
}

// Presses at a live copy's panel while another copy is frozen, served by the live cars meanwhile: the frozen
// copy reads them as it runs again, queued with the peers' records sent since, and registers none of them
// (the copy at whose panel each was pressed did); no car is sent there again. Pressed early in the freeze (few
// records queued before the press) and late; the frozen copy the one whose panel lights its own calls only
// (copy 1) and another; three copies and two.
TEST(GroupFrozenPanel, PressesAtALivePanelServedWhileACopyWasFrozenAreNotRegisteredAsItRunsAgain) {
    constexpr uint64_t kLongFrozenTicks = 1200;
    struct CRow {
        int copies;
        int frozen;
        int pressedAt;
        uint64_t pressAfter;  // ticks into the freeze
    };
    constexpr CRow kRows[] = {{3, 3, 2, 5}, {3, 3, 2, 300}, {3, 1, 3, 5}, {3, 1, 2, 300}, {2, 1, 2, 5}, {2, 1, 2, 300}};
    for (const CRow& row : kRows) {
        SCOPED_TRACE(std::to_string(row.copies) + " copies, copy " + std::to_string(row.frozen) +
                     " frozen, pressed at copy " + std::to_string(row.pressedAt) + " after " +
                     std::to_string(row.pressAfter) + " ticks");
        CGroupHarness group{CGroupOptions{row.copies}};
        while (group.Ticks() < kLinkUpTicks) group.Step();
        const size_t node = NodeOf(group.View(row.pressedAt), kFloor, DOOR_SIDE_MAIN);
        ASSERT_GT(node, 0u);
        const auto up = static_cast<uint32_t>(IN_CALL_UP_NODE) + static_cast<uint32_t>(node);
        const uint64_t frozenUntil = group.Ticks() + kLongFrozenTicks;
        group.Freeze(row.frozen, frozenUntil);
        StepFor(group, row.pressAfter);
        PressFor1Tick(group, row.pressedAt, up);
        int server = 0;
        while (server == 0) {
            ASSERT_TRUE(group.Frozen(row.frozen)) << "a live car opens for the press before the copy runs again";
            group.Step();
            for (int copy = 1; copy <= group.Copies(); ++copy) {
                if (copy != row.frozen && DoorOpenAt(group.View(copy), kFloor)) server = copy;
            }
        }
        // The serving car leaves for floor 1: no car stands at the floor as the frozen copy runs again.
        PressFor1Tick(group, server, group_copy::CarCallButton(1, DOOR_SIDE_MAIN));
        ASSERT_TRUE(StepUntil(
            group, [&] { return !StandsAt(group.View(server), kFloor); }, kWithinTicks, "the serving car leaves"));
        ASSERT_TRUE(group.Frozen(row.frozen));

        int openedAgain = 0;
        while (group.Ticks() < frozenUntil + kWithinTicks && openedAgain == 0) {
            group.Step();
            for (int copy = 1; copy <= group.Copies(); ++copy) {
                if (DoorOpenAt(group.View(copy), kFloor)) openedAgain = copy;
            }
        }
        EXPECT_EQ(openedAgain, 0) << "the car of copy " << openedAgain << " opens at floor " << kFloor << " again\n"
                                  << group.Describe(row.frozen);
    }
}

// A landing call pressed and served while a copy is frozen: as the copy runs again it reads the press among
// the records queued meanwhile, where the peers' positions are those of the moment of the press. It registers
// no group request for it: the call was served, and a lamp it lit for it would go out again with no car
// opening there. Rows: the frozen car away from the floor, its copy owning the landing buttons (copy 1) or
// not; the frozen car standing at the floor held shut by the emergency stop in the car; the frozen car
// travelling through the floor's door zone (it does not stand there to answer the press).
struct BacklogRow {
    const char* name;
    int frozen;
    int pressedAt;
    int floor;
    bool held;             // the frozen car stands at the floor with the in-car emergency stop open
    bool passing = false;  // the frozen car travels through the floor towards the top floor
    uint64_t phase = 0;    // ticks more before the freeze: the links stand in each phase of an exchange
};

class GroupFrozenPanelBacklog : public ::testing::TestWithParam<BacklogRow> {};

TEST_P(GroupFrozenPanelBacklog, APressServedWhileACopyWasFrozenLightsNoLampAsItRunsAgain) {
    const BacklogRow& row = GetParam();
    constexpr uint64_t kLongFrozenTicks = 1200;
    constexpr uint64_t kBeforePressTicks = 50;
    constexpr uint64_t kHeldTicks = 5;
    CGroupHarness group{CGroupOptions{}};
    CGroupServiceWatch watch{CGroupWatchLimits{}};
    const auto step = [&] {
        group.Step();
        watch.AfterStep(group);
    };
    while (group.Ticks() < kLinkUpTicks) step();
    const size_t node = NodeOf(group.View(row.pressedAt), row.floor, DOOR_SIDE_MAIN);
    ASSERT_GT(node, 0u);
    const auto up = static_cast<uint32_t>(IN_CALL_UP_NODE) + static_cast<uint32_t>(node);
    if (row.held) {
        group.Click(row.frozen, group_copy::kInCarEmergencyStop, 0);
        for (uint64_t i = 0; i < kHeldTicks; ++i) step();
    }
    if (row.passing) {
        PressFor1Tick(group, row.frozen, group_copy::CarCallButton(kTopFloor, DOOR_SIDE_MAIN));
        const auto passes = [&] {
            const CGroupCopyView& view = group.View(row.frozen);
            return view.carFloor == row.floor && CarState_isDoorZone(view.carZone) &&
                   view.carDirection != CAR_DIRECTION_STANDING;
        };
        while (!passes()) {
            ASSERT_LT(group.Ticks(), kLinkUpTicks + kWithinTicks) << group.Describe(row.frozen);
            step();
        }
        for (uint64_t i = 0; i < row.phase; ++i) step();
        ASSERT_TRUE(passes()) << group.Describe(row.frozen);
    }
    // Every car stands at floor 1 (but one passing the floor); the frozen copy's records end there, and so do its
    // peers' before the press.
    const uint64_t frozenUntil = group.Ticks() + kLongFrozenTicks;
    group.Freeze(row.frozen, frozenUntil);
    while (group.Ticks() < frozenUntil - kLongFrozenTicks + kBeforePressTicks) step();
    // Car 1 opens at floor 1 for a car call there: the car of the copy pressed at takes the call, and its
    // records of the travel come after the press.
    if (row.frozen != 1 && row.floor != 1) {
        PressFor1Tick(group, 1, group_copy::CarCallButton(1, DOOR_SIDE_MAIN));
        while (group.View(1).doorStatus[DOOR_SIDE_MAIN] == DOOR_STATUS_CLOSED) {
            ASSERT_LT(group.Ticks(), frozenUntil - kWithinTicks) << group.Describe(1);
            step();
        }
    }
    group.Click(row.pressedAt, up, 1);
    watch.Pressed(group, CGroupPress{group.Ticks(), row.pressedAt, up});
    step();
    group.Click(row.pressedAt, up, 0);
    const auto servedAt = [&] {
        for (int copy = 1; copy <= group.Copies(); ++copy) {
            if (copy != row.frozen && DoorOpenAt(group.View(copy), row.floor)) return copy;
        }
        return 0;
    };
    while (servedAt() == 0) {
        ASSERT_LT(group.Ticks(), frozenUntil - kWithinTicks / 2) << group.Describe(row.pressedAt);
        step();
    }
    while (group.Frozen(row.frozen)) step();

    // Running again, the frozen copy lights no lamp of the served call at any panel.
    bool litAgain = false;
    const uint64_t lastTick = frozenUntil + kLinkUpTicks;
    while (group.Ticks() < lastTick && !litAgain) {
        step();
        for (int copy = 1; copy <= group.Copies(); ++copy) litAgain = litAgain || group.View(copy).ackUp[node] != 0;
    }
    EXPECT_FALSE(litAgain) << "the up lamp of floor " << row.floor << " lights again at tick " << group.Ticks() << "\n"
                           << group.Describe(row.frozen);
    while (group.Ticks() < lastTick + kWithinTicks) step();
    EXPECT_EQ(watch.Count(EGroupFault::LampOutUnserved), 0u) << watch.FirstFault(EGroupFault::LampOutUnserved);
    EXPECT_EQ(watch.Count(EGroupFault::RepeatedOpening), 0u) << watch.FirstFault(EGroupFault::RepeatedOpening);
}

INSTANTIATE_TEST_SUITE_P(Rows, GroupFrozenPanelBacklog,
                         ::testing::Values(BacklogRow{"ownerAway", 1, 2, kFloor, false},
                                           BacklogRow{"peerAway", 2, 3, kFloor, false},
                                           BacklogRow{"heldAtTheFloor", 1, 2, 1, true},
                                           BacklogRow{"passingTheFloor", 2, 3, kFloor, false, true},
                                           BacklogRow{"ownerPassingTheFloor", 1, 2, kFloor, false, true, 2}),
                         [](const ::testing::TestParamInfo<BacklogRow>& row) { return std::string(row.param.name); });

// A landing call pressed at copy 2's panel while copy 1 is frozen, taken and served by car 2 alone: copy 1
// finds the press queued with copy 2's records as it runs again, long after the door opened there. The
// press is as old as the stall, and copy 2's records tell that it was served: copy 1 opens no request for it
// and lights no lamp of it at copy 2's panel. Pressed once copy 2 lost its link to copy 1, or early in the
// freeze with copy 1 frozen at each phase of an exchange: its link's timeout, run out meanwhile, may then take
// it from linked to waiting before it reads the press.
struct CStalledPressRow {
    uint64_t phase;       // ticks more before the freeze
    uint64_t pressAfter;  // ticks into the freeze
};

class GroupFrozenPanelStalledPeer : public ::testing::TestWithParam<CStalledPressRow> {};

TEST_P(GroupFrozenPanelStalledPeer, APressServedWhileItsPeerWasFrozenLightsNoLampAsThePeerRunsAgain) {
    constexpr int kStalled = 1;
    constexpr int kFloorServed = kFloor;
    CGroupHarness group{CGroupOptions{2}};
    CGroupServiceWatch watch{CGroupWatchLimits{}};
    const auto step = [&] {
        group.Step();
        watch.AfterStep(group);
    };
    while (group.Ticks() < kLinkUpTicks + GetParam().phase) step();
    const size_t node = NodeOf(group.View(kPressedAt), kFloorServed, DOOR_SIDE_MAIN);
    ASSERT_GT(node, 0u);
    const auto down = static_cast<uint32_t>(IN_CALL_DOWN_NODE) + static_cast<uint32_t>(node);
    const uint64_t frozenUntil = group.Ticks() + kFrozenTicks;
    group.Freeze(kStalled, frozenUntil);
    // Copy 2 takes the press at its panel for its own car.
    for (uint64_t i = 0; i < GetParam().pressAfter; ++i) step();
    group.Click(kPressedAt, down, 1);
    watch.Pressed(group, CGroupPress{group.Ticks(), kPressedAt, down});
    step();
    group.Click(kPressedAt, down, 0);
    while (!(DoorOpenAt(group.View(kPressedAt), kFloorServed) && group.View(kPressedAt).ackDown[node] == 0)) {
        ASSERT_LT(group.Ticks(), frozenUntil) << group.Describe(kPressedAt);
        step();
    }
    while (group.Frozen(kStalled)) step();

    const size_t call = static_cast<size_t>(group_copy::CallKind(DOOR_SIDE_MAIN, true));
    bool lit = false;
    bool requested = false;
    while (group.Ticks() < frozenUntil + kLinkUpTicks) {
        step();
        lit = lit || group.View(kPressedAt).ackDown[node] != 0;
        requested = requested || group.View(kStalled).groupRequest[kFloorServed][call] != 0;
    }
    EXPECT_FALSE(requested) << group.Describe(kStalled);
    EXPECT_FALSE(lit) << "the down lamp of floor " << kFloorServed << " lights again at copy " << kPressedAt;
    EXPECT_EQ(watch.FaultCount(), 0u) << (watch.Faults().empty() ? "" : watch.Faults().front());
}

// Pressed 100 ticks into the freeze: copy 2 has lost its link to copy 1.
INSTANTIATE_TEST_SUITE_P(Rows, GroupFrozenPanelStalledPeer,
                         ::testing::Values(CStalledPressRow{0, 100}, CStalledPressRow{0, 20}, CStalledPressRow{1, 20},
                                           CStalledPressRow{2, 20}));

// Two copies on the hand tick: car 1 opens at floor 1 for a car call there, and car 2 takes the up call of
// floor 4 pressed at copy 2. The up lamp of floor 4 at copy 2 is then judged till a car stands there.
namespace {
struct CTwoCarsUpCall {
    static constexpr int kStalled = 1;
    CGroupHarness group{CGroupOptions{2}};
    CGroupServiceWatch watch{CGroupWatchLimits{}};
    size_t node = 0;
    uint32_t up = 0;

    void Step() {
        group.Step();
        watch.AfterStep(group);
    }
    void Press(uint32_t point) {
        group.Click(kPressedAt, point, 1);
        watch.Pressed(group, CGroupPress{group.Ticks(), kPressedAt, point});
        Step();
        group.Click(kPressedAt, point, 0);
    }
    // False with a failure when the scene does not come about.
    bool PressUpWithCar1AtFloor1() {
        while (group.Ticks() < kLinkUpTicks) Step();
        node = NodeOf(group.View(kPressedAt), kFloor, DOOR_SIDE_MAIN);
        EXPECT_GT(node, 0u);
        if (node == 0) return false;
        up = static_cast<uint32_t>(IN_CALL_UP_NODE) + static_cast<uint32_t>(node);
        PressFor1Tick(group, kStalled, group_copy::CarCallButton(1, DOOR_SIDE_MAIN));
        const bool opened = StepUntil(
            group, [&] { return !AllDoorsClosed(group.View(kStalled)); }, kWithinTicks, "car 1 opens at floor 1");
        EXPECT_TRUE(opened);
        if (!opened) return false;
        Press(up);
        return true;
    }
    // Car 2 leaves floor 4 for a car call at floor 1 while copy 1 stands frozen; the up button is pressed again
    // once car 2 is away, not before tick `pressNotBefore`, and copy 1 runs again: the new call's lamp is lit
    // at copy 2, car 2 is away.
    void LeaveAndPressAgain(uint64_t pressNotBefore) {
        Press(group_copy::CarCallButton(1, DOOR_SIDE_MAIN));
        while (StandsAt(group.View(kPressedAt), kFloor) || group.Ticks() < pressNotBefore) {
            ASSERT_TRUE(group.Frozen(kStalled)) << group.Describe(kPressedAt);
            Step();
        }
        Press(up);
        while (group.Frozen(kStalled)) Step();
        ASSERT_NE(group.View(kPressedAt).ackUp[node], 0) << group.Describe(kPressedAt);
        ASSERT_FALSE(StandsAt(group.View(kPressedAt), kFloor)) << group.Describe(kPressedAt);
    }
    bool CarThere() { return StandsAt(group.View(kStalled), kFloor) || StandsAt(group.View(kPressedAt), kFloor); }
    // The lamp, lit now, goes out with no car there before one comes (within kWithinTicks of `from`).
    bool DarkBeforeACarIsThere(uint64_t from) {
        bool dark = false;
        while (!CarThere() && group.Ticks() < from + kWithinTicks) {
            Step();
            dark = dark || (group.View(kPressedAt).ackUp[node] == 0 && !CarThere());
        }
        return dark;
    }
};
}  // namespace

// Copy 1 freezes just as car 2 opens at floor 4 for an up call there, and the same button is pressed again
// at copy 2 once car 2 has left: the new call stands, its lamp lit at copy 2. As copy 1 runs again it finds
// all of copy 2's records sent meanwhile queued at once; its link takes the newest (car 2 away, the call
// requested), not the oldest (car 2 at floor 4, door open), which would put out the new call's lamp as if
// served. The link waits for a record every third tick: the freeze starts at three neighbouring ticks.
class GroupFrozenAtPeerOpening : public ::testing::TestWithParam<uint64_t> {};

TEST_P(GroupFrozenAtPeerOpening, TheNewestOfThePeersRecordsQueuedMeanwhileIsTheOneTaken) {
    constexpr uint64_t kStallTicks = 250;
    CTwoCarsUpCall scene;
    CGroupHarness& group = scene.group;
    constexpr int kStalled = CTwoCarsUpCall::kStalled;
    ASSERT_TRUE(scene.PressUpWithCar1AtFloor1());
    ASSERT_TRUE(StepUntil(
        group, [&] { return DoorOpenAt(group.View(kPressedAt), kFloor); }, kWithinTicks, "car 2 opens at floor 4"));
    StepFor(group, GetParam());
    const uint64_t frozenUntil = group.Ticks() + kStallTicks;
    group.Freeze(kStalled, frozenUntil);
    // Car 2 leaves for floor 1; the button is pressed again as it goes, and car 2 takes the new call.
    ASSERT_NO_FATAL_FAILURE(scene.LeaveAndPressAgain(0));

    // Car 1 may serve the new call once it runs again, car 2 once it is back: the lamp is lit till one is there.
    EXPECT_FALSE(scene.DarkBeforeACarIsThere(frozenUntil))
        << "the up lamp of floor " << kFloor << " at copy " << kPressedAt << " goes out with no car there";
    EXPECT_EQ(scene.watch.FaultCount(), 0u) << (scene.watch.Faults().empty() ? "" : scene.watch.Faults().front());
}

INSTANTIATE_TEST_SUITE_P(Rows, GroupFrozenAtPeerOpening, ::testing::Values(uint64_t{0}, uint64_t{1}, uint64_t{2}));

// Copy 1 lights the group lamp of the up call of floor 4 at copy 2's panel and freezes as car 2 takes the
// call, long enough for copy 2's link to it to time out. Car 2 serves the call and leaves; the button is
// pressed again at copy 2, which, alone now, takes the new call and lights its lamp. As copy 1 runs again,
// the newest of copy 2's records queued for it is the last copy 2 sent before the link timed out: car 2 away,
// the call taken no more. Copy 1 did not see it served, but the lamp at copy 2 stands for the new call now:
// it stays lit until a car is there. Copy 1 freezes some ticks after car 2 took the call, once it noted that
// taken (rows: the ticks).
class GroupFrozenPeerRelit : public ::testing::TestWithParam<uint64_t> {};

TEST_P(GroupFrozenPeerRelit, ALampRelitByAPeerThatLostTheFrozenCopyStaysLitAsItRunsAgain) {
    constexpr uint64_t kPressedBeforeRun = 5;
    CTwoCarsUpCall scene;
    CGroupHarness& group = scene.group;
    constexpr int kStalled = CTwoCarsUpCall::kStalled;
    ASSERT_TRUE(scene.PressUpWithCar1AtFloor1());
    const size_t given = static_cast<size_t>(group_copy::CallKind(DOOR_SIDE_MAIN, false));
    ASSERT_TRUE(StepUntil(
        group, [&] { return group.View(kPressedAt).callState[kFloor][given] != 0; }, kWithinTicks,
        "car 2 takes the call"));
    // Copy 1 notes the call taken by car 2 with an exchange; car 2 has not opened there yet.
    StepFor(group, GetParam());
    ASSERT_FALSE(StandsAt(group.View(kPressedAt), kFloor)) << group.Describe(kPressedAt);
    const uint64_t frozenUntil = group.Ticks() + kFrozenTicks;
    group.Freeze(kStalled, frozenUntil);
    ASSERT_TRUE(StepUntil(
        group, [&] { return DoorOpenAt(group.View(kPressedAt), kFloor); }, kWithinTicks, "car 2 opens at floor 4"));
    // Car 2 leaves for floor 1; its link to copy 1 times out, and the button is pressed again shortly before
    // copy 1 runs again.
    ASSERT_NO_FATAL_FAILURE(scene.LeaveAndPressAgain(frozenUntil - kPressedBeforeRun));

    EXPECT_FALSE(scene.DarkBeforeACarIsThere(frozenUntil))
        << "the up lamp of floor " << kFloor << " at copy " << kPressedAt << " goes out with no car there";
    EXPECT_EQ(scene.watch.FaultCount(), 0u) << (scene.watch.Faults().empty() ? "" : scene.watch.Faults().front());
}

INSTANTIATE_TEST_SUITE_P(Rows, GroupFrozenPeerRelit, ::testing::Values(uint64_t{5}, uint64_t{8}));
