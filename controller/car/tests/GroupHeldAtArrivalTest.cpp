// A car that arrives at a landing call's floor and is held there by the emergency stop in the car before its
// door opens, on the hand tick with two copies in their own processes: the arrival clears the call for the
// opening, the door stays shut, and the call must still be served. It stands in the group again with its
// lamp lit at the panel it was pressed at, and a car opens that door at that floor. The same for a car that
// stands at the floor and opens directly for a press there.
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
    bool peerInService = true;  // false: the other car is out of group service (max load), its link up
};

std::string Name(const HeldCase& c) {
    return std::string(c.peerInService ? "" : "NoPeer") + "car" + std::to_string(c.car) + "HeldPressedAtCopy" +
           std::to_string(c.pressedAt) + "_" + (c.up ? "up" : "down") + "At" + std::to_string(c.floor) +
           (c.side == DOOR_SIDE_MAIN ? "Main" : "Secondary");
}

void PrintTo(const HeldCase& c, std::ostream* os) { *os << Name(c); }

// The door of that side stands open at the floor: the call is served (a door held opening is not).
bool OpenedAt(const CGroupCopyView& view, int floor, int side) {
    return StandsAt(view, floor) && view.doorStatus[static_cast<size_t>(side)] == DOOR_STATUS_OPEN;
}

// Two copies; car 1 and car 2 start at floor 1.
template <class Case>
class TwoCopies : public ::testing::TestWithParam<Case> {
protected:
    static CGroupOptions Options() {
        CGroupOptions options;
        options.copies = 2;
        return options;
    }

    CGroupHarness m_group{Options()};
};

template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
    return Name(param.param);
}

class GroupHeldAtArrival : public TwoCopies<HeldCase> {};

TEST_P(GroupHeldAtArrival, TheCallClearedForTheHeldDoorIsServedStill) {
    const HeldCase& c = GetParam();
    while (m_group.Ticks() < kLinkUpTicks) m_group.Step();
    // The other car waits at the top floor, so that the held one (at floor 1) is the one that goes to the call.
    const int other = c.car == 1 ? 2 : 1;
    PressFor1Tick(m_group, other, group_copy::CarCallButton(kParkFloor, DOOR_SIDE_MAIN));
    ASSERT_TRUE(StepUntil(
        m_group, [&] { return StandsAt(m_group.View(other), kParkFloor) && AllDoorsClosed(m_group.View(other)); },
        kWithinTicks, "the other car waits at the top floor with its doors closed"));
    if (!c.peerInService) {
        m_group.Click(other, IN_MAX_LOAD, 1);
        StepFor(m_group, kLampBackTicks);
    }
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
            if (OpenedAt(m_group.View(copy), c.floor, c.side)) server = copy;
        }
    }
    EXPECT_NE(server, 0) << "a car opens that door at floor " << c.floor << "\n"
                         << m_group.Describe(1) << m_group.Describe(2);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, GroupHeldAtArrival,
    ::testing::Values(HeldCase{1, 1, 4, DOOR_SIDE_MAIN, true}, HeldCase{1, 1, 3, DOOR_SIDE_SECONDARY, false},
                      HeldCase{1, 2, 2, DOOR_SIDE_MAIN, true}, HeldCase{2, 2, 3, DOOR_SIDE_SECONDARY, true},
                      HeldCase{2, 2, 4, DOOR_SIDE_MAIN, false}, HeldCase{1, 1, 4, DOOR_SIDE_MAIN, true, false}),
    CaseName<HeldCase>);

// A car standing at the floor with its doors closed opens directly for a press there, and the emergency stop
// in the car holds that door shut from the next tick: nothing was stored for the press, and it must still be
// served. While a peer is in service the call stands in the group, its lamp lit at the panel it was pressed
// at, and a car opens that door; without one it stays with the held car, lit, which opens once released.
struct DirectCase {
    int pressedAt;  // the copy whose panel has the press; car 1 stands at the floor, car 2 at the top floor
    int floor;
    int side;
    bool up;
    bool peerInService;  // false: car 2 is out of group service (max load), its link up
};

std::string Name(const DirectCase& c) {
    return std::string(c.peerInService ? "" : "NoPeer") + "PressedAtCopy" + std::to_string(c.pressedAt) + "_" +
           (c.up ? "up" : "down") + "At" + std::to_string(c.floor) + (c.side == DOOR_SIDE_MAIN ? "Main" : "Secondary");
}

void PrintTo(const DirectCase& c, std::ostream* os) { *os << Name(c); }

class GroupHeldAtDirectOpening : public TwoCopies<DirectCase> {};

TEST_P(GroupHeldAtDirectOpening, ThePressAnsweredByTheHeldDoorIsServedStill) {
    const DirectCase& c = GetParam();
    while (m_group.Ticks() < kLinkUpTicks) m_group.Step();
    PressFor1Tick(m_group, 2, group_copy::CarCallButton(kParkFloor, DOOR_SIDE_MAIN));
    PressFor1Tick(m_group, 1, group_copy::CarCallButton(c.floor, DOOR_SIDE_MAIN));
    ASSERT_TRUE(StepUntil(
        m_group,
        [&] {
            return StandsAt(m_group.View(2), kParkFloor) && AllDoorsClosed(m_group.View(2)) &&
                   StandsAt(m_group.View(1), c.floor) && AllDoorsClosed(m_group.View(1));
        },
        kWithinTicks, "car 2 waits at the top floor and car 1 at the call's floor, their doors closed"));
    if (!c.peerInService) {
        m_group.Click(2, IN_MAX_LOAD, 1);
        StepFor(m_group, kLampBackTicks);
    }
    const size_t node = NodeOf(m_group.View(c.pressedAt), c.floor, c.side);
    ASSERT_GT(node, 0u);
    const uint32_t button =
        static_cast<uint32_t>(c.up ? IN_CALL_UP_NODE : IN_CALL_DOWN_NODE) + static_cast<uint32_t>(node);
    PressFor1Tick(m_group, c.pressedAt, button);
    m_group.Click(1, group_copy::kInCarEmergencyStop, 0);
    const uint64_t held = m_group.Ticks();
    StepFor(m_group, kLampBackTicks);
    const CGroupCopyView& panel = m_group.View(c.pressedAt);
    EXPECT_NE(c.up ? panel.ackUp[node] : panel.ackDown[node], 0)
        << "the lamp of the call is lit while the door is held\n"
        << m_group.Describe(1) << m_group.Describe(2);
    int server = 0;
    while (server == 0 && m_group.Ticks() < held + kServedWithinTicks) {
        if (m_group.Ticks() == held + kHeldTicks) m_group.Click(1, group_copy::kInCarEmergencyStop, 1);
        m_group.Step();
        for (int copy = 1; copy <= m_group.Copies(); ++copy) {
            if (OpenedAt(m_group.View(copy), c.floor, c.side)) server = copy;
        }
    }
    EXPECT_NE(server, 0) << "a car opens that door at floor " << c.floor << "\n"
                         << m_group.Describe(1) << m_group.Describe(2);
}

constexpr int kMain = DOOR_SIDE_MAIN;
constexpr int kSecondary = DOOR_SIDE_SECONDARY;

INSTANTIATE_TEST_SUITE_P(
    Calls, GroupHeldAtDirectOpening,
    ::testing::Values(DirectCase{1, 4, kMain, true, true}, DirectCase{1, 4, kMain, false, true},
                      DirectCase{1, 3, kSecondary, true, true}, DirectCase{1, 3, kSecondary, false, true},
                      DirectCase{2, 4, kMain, true, true}, DirectCase{2, 4, kMain, false, true},
                      DirectCase{2, 3, kSecondary, true, true}, DirectCase{2, 3, kSecondary, false, true},
                      DirectCase{1, 4, kMain, true, false}, DirectCase{1, 3, kSecondary, false, false}),
    CaseName<DirectCase>);

// The held car's call handed to the group while the other car stands at that floor with its door open for a
// car call and no direction: that car answers the request by the opening that stands, heading the call's way,
// as it answers a press there. It does not close and open once more for it, and the call's lamps go out.
struct BesideCase {
    int floor;
    int side;
    bool up;  // the held car comes from floor 1 for an up call, from the top floor for a down call
};

std::string Name(const BesideCase& c) {
    return std::string(c.up ? "up" : "down") + "At" + std::to_string(c.floor) +
           (c.side == DOOR_SIDE_MAIN ? "Main" : "Secondary");
}

void PrintTo(const BesideCase& c, std::ostream* os) { *os << Name(c); }

class GroupHeldAtArrivalBesideAnOpenDoor : public ::testing::TestWithParam<BesideCase> {};

TEST_P(GroupHeldAtArrivalBesideAnOpenDoor, TheCarStandingOpenThereAnswersTheHandedCallByThatOpening) {
    const BesideCase& c = GetParam();
    constexpr int kHeld = 1;  // its own panel's buttons are heard by no peer
    constexpr int kOpen = 2;
    const int kCallFloor = c.floor;
    constexpr uint64_t kWatchTicks = 30 * kTicksPerSecond;
    CGroupOptions options;
    options.copies = 2;
    CGroupHarness group(options);
    while (group.Ticks() < kLinkUpTicks) group.Step();
    const auto parkFloor = [&](int copy) { return copy == kOpen ? kCallFloor : c.up ? 1 : kParkFloor; };
    ASSERT_TRUE(ParkCars(group, parkFloor, kWithinTicks, 10 * kTicksPerSecond));
    const size_t node = NodeOf(group.View(kHeld), kCallFloor, c.side);
    ASSERT_GT(node, 0u);
    const int kind = group_copy::CallKind(c.side, !c.up);

    PressFor1Tick(group, kHeld,
                  static_cast<uint32_t>(c.up ? IN_CALL_UP_NODE : IN_CALL_DOWN_NODE) + static_cast<uint32_t>(node));
    // A floor before the call's floor the car standing there opens for a car call of its own floor.
    const int before = c.up ? kCallFloor - 1 : kCallFloor + 1;
    ASSERT_TRUE(StepUntil(
        group,
        [&] {
            const CGroupCopyView& view = group.View(kHeld);
            return view.carFloor == before && view.carDirection != CAR_DIRECTION_STANDING;
        },
        kWithinTicks, "the held car passes the floor before"));
    PressFor1Tick(group, kOpen, group_copy::CarCallButton(kCallFloor, c.side));
    ASSERT_TRUE(StepUntil(
        group,
        [&] {
            const CGroupCopyView& view = group.View(kHeld);
            return StandsAt(view, kCallFloor) && !view.travelRelay;
        },
        kWithinTicks, "the held car stops at the call's floor"));
    ASSERT_TRUE(AllDoorsClosed(group.View(kHeld))) << group.Describe(kHeld);
    ASSERT_TRUE(DoorOpenAt(group.View(kOpen), kCallFloor, c.side)) << group.Describe(kOpen);
    group.Click(kHeld, group_copy::kInCarEmergencyStop, 0);

    int openings = 0;
    bool open = true;
    const uint64_t held = group.Ticks();
    while (group.Ticks() < held + kWatchTicks) {
        group.Step();
        const bool now = DoorOpenAt(group.View(kOpen), kCallFloor, c.side);
        if (now && !open) ++openings;
        open = now;
    }
    EXPECT_EQ(openings, 0) << "the car standing open opens again for the handed call\n"
                           << group.Describe(kHeld) << group.Describe(kOpen);
    for (int copy = 1; copy <= group.Copies(); ++copy) {
        const CGroupCopyView& view = group.View(copy);
        EXPECT_EQ(c.up ? view.ackUp[node] : view.ackDown[node], 0) << "copy " << copy << "\n" << group.Describe(copy);
        EXPECT_EQ(view.groupRequest[static_cast<size_t>(kCallFloor)][kind], 0) << "copy " << copy << "\n"
                                                                               << group.Describe(copy);
    }
}

INSTANTIATE_TEST_SUITE_P(Calls, GroupHeldAtArrivalBesideAnOpenDoor,
                         ::testing::Values(BesideCase{4, DOOR_SIDE_MAIN, true},
                                           BesideCase{2, DOOR_SIDE_SECONDARY, true},
                                           BesideCase{2, DOOR_SIDE_MAIN, false},
                                           BesideCase{3, DOOR_SIDE_SECONDARY, false}),
                         CaseName<BesideCase>);

}  // namespace
