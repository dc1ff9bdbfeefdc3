// A press at one copy's panel while another car stands at that floor with its door openable, on the hand tick
// with the copies in their own processes: the copy of the press leaves the call to the car at the floor,
// which opens its door for it, and that car's copy is killed as the door starts to open (restarted 20 s
// later). Nobody registered the call, so it must open again in the group: its lamp lights at the panel of the
// press and a car opens that door at that floor. With every group car standing at the floor, the car the
// arbitration picks opens and is killed: the cars that gave way registered nothing either.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "controller/car/CarState.h"
#include "controller/car/DoorCodes.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/tests/GroupHandTick.h"
#include "controller/system/IoPoints.h"
#include "testsupport/GroupHarness.h"

namespace {

constexpr uint64_t kTicksPerSecond = 10;
constexpr uint64_t kLinkUpTicks = 100;
constexpr uint64_t kWithinTicks = 100 * kTicksPerSecond;
constexpr uint64_t kRestartAfterTicks = 20 * kTicksPerSecond;
constexpr uint64_t kLampBackTicks = 10 * kTicksPerSecond;
constexpr uint64_t kServedWithinTicks = 90 * kTicksPerSecond;
constexpr int kOthersFloor = 5;
constexpr int kGroupCopies = 3;  // a fourth copy is a service of its own

struct LostCase {
    int copies;
    int pressedAt;  // the copy whose panel has the press (not copy 1, whose panel the peers do not hear)
    int killed;     // the copy of the car standing at the call's floor; 0: every group car stands there
    int floor;
    int side;
    bool up;
};

std::string Name(const LostCase& c) {
    return std::to_string(c.copies) + "copies_pressedAt" + std::to_string(c.pressedAt) + "_killed" +
           (c.killed == 0 ? std::string("TheOneOpening") : std::to_string(c.killed)) + "_" + (c.up ? "up" : "down") +
           "At" + std::to_string(c.floor) + (c.side == DOOR_SIDE_MAIN ? "Main" : "Secondary");
}

void PrintTo(const LostCase& c, std::ostream* os) { *os << Name(c); }

class GroupPeerLostAtDoor : public ::testing::TestWithParam<LostCase> {
protected:
    static CGroupOptions Options(int copies) {
        CGroupOptions options;
        options.copies = copies;
        return options;
    }

    CGroupHarness m_group{Options(GetParam().copies)};
};

TEST_P(GroupPeerLostAtDoor, TheCallLeftToTheLostCarOpensAgainAndIsServed) {
    const LostCase& c = GetParam();
    while (m_group.Ticks() < kLinkUpTicks) m_group.Step();
    // The car of the killed copy (every group car, killed 0) stands at the call's floor, the others wait at
    // another floor.
    const auto floorOf = [&](int copy) {
        return copy == c.killed || (c.killed == 0 && copy <= kGroupCopies) ? c.floor : kOthersFloor;
    };
    for (int copy = 1; copy <= c.copies; ++copy) {
        if (floorOf(copy) != 1) PressFor1Tick(m_group, copy, group_copy::CarCallButton(floorOf(copy), DOOR_SIDE_MAIN));
    }
    ASSERT_TRUE(StepUntil(
        m_group,
        [&] {
            for (int copy = 1; copy <= c.copies; ++copy) {
                const CGroupCopyView& view = m_group.View(copy);
                if (!StandsAt(view, floorOf(copy)) || !AllDoorsClosed(view)) return false;
            }
            return true;
        },
        kWithinTicks, "the cars wait at their floors with their doors closed"));
    StepFor(m_group, 5 * kTicksPerSecond);
    const size_t node = NodeOf(m_group.View(c.pressedAt), c.floor, c.side);
    ASSERT_GT(node, 0u);
    const auto lit = [&] {
        const CGroupCopyView& view = m_group.View(c.pressedAt);
        return (c.up ? view.ackUp[node] : view.ackDown[node]) != 0;
    };
    PressFor1Tick(m_group, c.pressedAt,
                  static_cast<uint32_t>(c.up ? IN_CALL_UP_NODE : IN_CALL_DOWN_NODE) + static_cast<uint32_t>(node));
    int opening = 0;
    ASSERT_TRUE(StepUntil(
        m_group,
        [&] {
            for (int copy = 1; copy <= c.copies && opening == 0; ++copy) {
                if ((c.killed == 0 || copy == c.killed) && DoorOpenAt(m_group.View(copy), c.floor, c.side))
                    opening = copy;
            }
            return opening != 0;
        },
        kWithinTicks, "the car at the floor starts to open that door"));
    m_group.Kill(opening);
    const uint64_t killed = m_group.Ticks();
    int server = 0;
    bool litAgain = false;
    while (server == 0 && m_group.Ticks() < killed + kServedWithinTicks) {
        if (m_group.Ticks() == killed + kRestartAfterTicks) m_group.Restart(opening);
        m_group.Step();
        litAgain = litAgain || lit();
        for (int copy = 1; copy <= c.copies; ++copy) {
            if (m_group.Live(copy) && DoorOpenAt(m_group.View(copy), c.floor, c.side)) server = copy;
        }
        if (server == 0 && m_group.Ticks() == killed + kLampBackTicks) {
            EXPECT_TRUE(lit()) << "the lamp of the call is lit again\n" << m_group.Describe(c.pressedAt);
        }
    }
    EXPECT_NE(server, 0) << "a car opens that door at floor " << c.floor << "\n" << m_group.Describe(c.pressedAt);
    EXPECT_TRUE(litAgain);
}

std::string CaseName(const ::testing::TestParamInfo<LostCase>& param) { return Name(param.param); }

INSTANTIATE_TEST_SUITE_P(
    Cases, GroupPeerLostAtDoor,
    ::testing::Values(LostCase{2, 2, 1, 1, DOOR_SIDE_MAIN, true}, LostCase{2, 2, 1, 3, DOOR_SIDE_SECONDARY, false},
                      LostCase{3, 2, 3, 2, DOOR_SIDE_SECONDARY, true}, LostCase{3, 3, 1, 4, DOOR_SIDE_MAIN, false},
                      LostCase{3, 3, 0, 2, DOOR_SIDE_SECONDARY, true}, LostCase{3, 2, 0, 4, DOOR_SIDE_MAIN, false},
                      LostCase{4, 3, 0, 2, DOOR_SIDE_SECONDARY, true}),
    CaseName);

// A copy killed while one of its landing buttons is pressed never sends the release: the others' cells of that
// button still hold the press. Once it runs again, a new press of that button at its panel, left to the car
// standing at the floor, reaches that car, which opens for it.
TEST(GroupKilledWithButtonHeld, ThePressAfterItsCopyStartsAgainOpensTheCarAtTheFloor) {
    constexpr int kCarAtFloor = 1;
    constexpr int kKilled = 2;
    constexpr int kFloor = 4;
    CGroupOptions options;
    options.copies = 2;
    CGroupHarness group(options);
    while (group.Ticks() < kLinkUpTicks) group.Step();
    PressFor1Tick(group, kCarAtFloor, group_copy::CarCallButton(kFloor, DOOR_SIDE_MAIN));
    PressFor1Tick(group, kKilled, group_copy::CarCallButton(kOthersFloor, DOOR_SIDE_MAIN));
    const auto closedAt = [&](int copy, int floor) {
        return StandsAt(group.View(copy), floor) && AllDoorsClosed(group.View(copy));
    };
    ASSERT_TRUE(StepUntil(
        group, [&] { return closedAt(kCarAtFloor, kFloor) && closedAt(kKilled, kOthersFloor); }, kWithinTicks,
        "the cars wait at their floors with their doors closed"));
    const size_t node = NodeOf(group.View(kKilled), kFloor, DOOR_SIDE_MAIN);
    ASSERT_GT(node, 0u);
    const auto up = static_cast<uint32_t>(IN_CALL_UP_NODE) + static_cast<uint32_t>(node);

    // Pressed, and killed in the tick its release would go out.
    group.Click(kKilled, up, 1);
    group.Step();
    group.Kill(kKilled);
    ASSERT_TRUE(StepUntil(
        group, [&] { return DoorOpenAt(group.View(kCarAtFloor), kFloor); }, kWithinTicks,
        "the car at the floor opens for the first press"));
    ASSERT_TRUE(StepUntil(
        group, [&] { return AllDoorsClosed(group.View(kCarAtFloor)); }, kWithinTicks, "it closes again"));
    group.Restart(kKilled);
    StepFor(group, kLinkUpTicks);

    PressFor1Tick(group, kKilled, up);
    EXPECT_TRUE(StepUntil(
        group, [&] { return DoorOpenAt(group.View(kCarAtFloor), kFloor); }, kServedWithinTicks,
        "the car at the floor opens for the press after the restart"));
}

// A press at a copy's panel as the car of another copy opens its door at that floor with no direction: the copy
// of the press, not yet told of that door, registers the request and lights the group's lamp at the third
// copy's panel, and is killed some ticks after: before its request went out (the car at the floor answers the
// press by its opening, taking no direction), as its request reaches that car (which answers it heading the
// call's way and puts the lamp out), or after the copy lit the lamp again on that car's older record. Either
// the lamp goes out with that car's opening heading the call's way, or the call stands in the group again once
// that door closed with no direction, and a car opens there heading its way, the lamp going out with it. No car
// serves the call twice.
class GroupPressingCopyKilled : public ::testing::TestWithParam<uint64_t> {};

TEST_P(GroupPressingCopyKilled, TheLampItLitAtAnotherPanelGoesOutWithTheOpeningThatAnswersIt) {
    constexpr int kOpen = 1;
    constexpr int kWatching = 2;
    constexpr int kPressing = 3;
    constexpr int kFloor = 2;
    constexpr uint64_t kSettledWithinTicks = 30 * kTicksPerSecond;
    constexpr uint64_t kStaysTicks = 20 * kTicksPerSecond;
    const uint64_t killedAfter = GetParam();
    CGroupHarness group(CGroupOptions{});
    ASSERT_EQ(group.Copies(), 3);
    while (group.Ticks() < kLinkUpTicks) group.Step();
    ASSERT_TRUE(ParkCars(
        group, [](int copy) { return copy == kOpen ? 1 : kOthersFloor; }, kWithinTicks, 5 * kTicksPerSecond));
    const size_t node = NodeOf(group.View(kWatching), kFloor, DOOR_SIDE_MAIN);
    ASSERT_GT(node, 0u);
    const auto kind = static_cast<size_t>(group_copy::CallKind(DOOR_SIDE_MAIN, /*down=*/true));
    PressFor1Tick(group, kOpen, group_copy::CarCallButton(kFloor, DOOR_SIDE_MAIN));
    ASSERT_TRUE(StepUntil(
        group, [&] { return DoorOpenAt(group.View(kOpen), kFloor); }, kWithinTicks,
        "the car arrives at the floor and starts to open"));
    PressFor1Tick(group, kPressing, static_cast<uint32_t>(IN_CALL_DOWN_NODE) + static_cast<uint32_t>(node));
    ASSERT_TRUE(StepUntil(
        group, [&] { return group.View(kWatching).ackDown[node] != 0; }, kTicksPerSecond,
        "the lamp of the press lights at the third copy's panel"));
    StepFor(group, killedAfter);
    group.Kill(kPressing);

    // Per copy: its car stands open at the floor heading down; the openings heading down counted as they start.
    bool openDown[kWatching + 1] = {};
    int openingsDown = 0;
    bool stoodAgain = false;
    bool servedAfter = false;
    bool lit = true;
    bool outWithOpening = false;
    const auto stands = [&](int copy) {
        const CGroupCopyView& view = group.View(copy);
        return view.callState[kFloor][kind] != 0 || view.groupRequest[kFloor][kind] != 0;
    };
    const auto watch = [&] {
        for (const int copy : {kOpen, kWatching}) {
            const CGroupCopyView& view = group.View(copy);
            const bool down = DoorOpenAt(view, kFloor) && view.nextDirection == ELEVATORCONTROL_DIR_DOWN;
            if (down && !openDown[copy]) {
                ++openingsDown;
                servedAfter = servedAfter || stoodAgain;
            }
            openDown[copy] = down;
            stoodAgain = stoodAgain || stands(copy);
        }
        const bool litNow = group.View(kWatching).ackDown[node] != 0;
        if (lit && !litNow) outWithOpening = openDown[kOpen] || openDown[kWatching];
        lit = litNow;
    };
    const auto settled = [&] {
        watch();
        return group.View(kWatching).ackDown[node] == 0 && !stands(kOpen) && !stands(kWatching);
    };
    ASSERT_TRUE(StepUntil(group, settled, kSettledWithinTicks, "the lamp is dark and no call stands"));
    for (uint64_t tick = 0; tick < kStaysTicks; ++tick) {
        group.Step();
        ASSERT_TRUE(settled()) << "the lamp stays dark with no call\n"
                               << group.Describe(kOpen) << group.Describe(kWatching);
    }
    EXPECT_TRUE(outWithOpening) << "the lamp goes out as a car stands open at the floor heading the call's way";
    EXPECT_EQ(openingsDown, 1) << "the call is answered by one opening heading its way";
    EXPECT_TRUE(!stoodAgain || servedAfter) << "the call that stood again is served by an opening heading its way";
}

// Killed before its request went out, as it reaches the car at the floor, and in the ticks the copy lit the
// lamp again on that car's record of its door open with no direction.
INSTANTIATE_TEST_SUITE_P(KilledAfterTicks, GroupPressingCopyKilled, ::testing::Values(0u, 1u, 2u, 3u, 4u));

}  // namespace
