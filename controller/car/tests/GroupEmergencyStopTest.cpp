// A car of a group stopped by the in-car emergency stop while it serves a landing call, on the hand tick
// with the copies in their own processes: another car serves the call once, every lamp of it stays lit until
// then and goes out then, and no car is held at the floor opening its door for a call that was served.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "controller/car/CarState.h"
#include "controller/car/DoorCodes.h"
#include "controller/car/GroupControl.h"
#include "controller/system/IoPoints.h"
#include "controller/car/tests/GroupHandTick.h"
#include "testsupport/GroupCalls.h"
#include "testsupport/GroupHarness.h"
#include "testsupport/GroupServiceWatch.h"

namespace {

constexpr uint64_t kTicksPerSecond = 10;
constexpr uint64_t kLinkUpTicks = 100;
constexpr uint64_t kStartWithinTicks = 100;
constexpr uint64_t kWatchTicks = 300 * kTicksPerSecond;
constexpr uint64_t kServedWithinTicks = 150 * kTicksPerSecond;
constexpr uint64_t kNever = 0;

// Where the stop comes: ticks after the car started (outside the door zone), or when the car passes the
// door zone of a floor on its way (stopFloor above 0).
struct StopCase {
    int copies;
    int callFloor;
    bool up;
    uint64_t stopAfterTicks;
    int stopFloor;
    uint64_t releaseAfterTicks;  // input 11 closed again this long after the stop; kNever: not during the run
};

std::string Name(const StopCase& c) {
    std::string name =
        std::to_string(c.copies) + "copies_" + (c.up ? "up" : "down") + "At" + std::to_string(c.callFloor) + "_stop";
    name += c.stopFloor > 0 ? "InZoneOf" + std::to_string(c.stopFloor) : std::to_string(c.stopAfterTicks) + "ticks";
    if (c.releaseAfterTicks != kNever) name += "_release" + std::to_string(c.releaseAfterTicks / kTicksPerSecond) + "s";
    return name;
}

void PrintTo(const StopCase& c, std::ostream* os) { *os << Name(c); }

// A group whose every step is judged by the service watch, stepped until its links are up.
struct CWatchedGroup {
    CGroupHarness group;
    CGroupServiceWatch watch;

    explicit CWatchedGroup(int copies, const CGroupWatchLimits& limits = CGroupWatchLimits{})
        : group(Options(copies)), watch(limits) {
        while (group.Ticks() < kLinkUpTicks) Step();
    }
    void Step() {
        group.Step();
        watch.AfterStep(group);
    }
    // A button pressed at a copy's panel for one tick, the press told to the watch.
    void Press(int copy, uint32_t point) {
        group.Click(copy, point, 1);
        watch.Pressed(group, CGroupPress{group.Ticks(), copy, point});
        Step();
        group.Click(copy, point, 0);
    }

private:
    static CGroupOptions Options(int copies) {
        CGroupOptions options;
        options.copies = copies;
        return options;
    }
};

class GroupEmergencyStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(GroupEmergencyStop, TheCallIsServedOnceByAnotherCarAndItsLampsStayLitUntilThen) {
    const StopCase& c = GetParam();
    CGroupOptions options;
    options.copies = c.copies;
    CGroupHarness group(options);
    while (group.Ticks() < kLinkUpTicks) group.Step();
    const size_t node = NodeOf(group.View(1), c.callFloor, DOOR_SIDE_MAIN);
    ASSERT_GT(node, 0u);
    const auto button = static_cast<uint32_t>(c.up ? IN_CALL_UP_NODE : IN_CALL_DOWN_NODE) + static_cast<uint32_t>(node);
    const auto lit = [&](int copy) {
        const CGroupCopyView& view = group.View(copy);
        return (c.up ? view.ackUp[node] : view.ackDown[node]) != 0;
    };
    PressFor1Tick(group, 1, button);
    int mover = 0;
    const uint64_t pressed = group.Ticks();
    while (mover == 0 && group.Ticks() < pressed + kStartWithinTicks) {
        group.Step();
        for (int copy = 1; copy <= group.Copies(); ++copy) {
            if (group.View(copy).carDirection != CAR_DIRECTION_STANDING) mover = copy;
        }
    }
    ASSERT_GT(mover, 0) << "a car starts for the call";
    if (c.stopFloor > 0) {
        const uint64_t started = group.Ticks();
        while (!(group.View(mover).carFloor == c.stopFloor && CarState_isDoorZone(group.View(mover).carZone))) {
            ASSERT_LT(group.Ticks(), started + kStartWithinTicks) << "the car passes floor " << c.stopFloor;
            group.Step();
        }
    } else {
        for (uint64_t i = 0; i < c.stopAfterTicks; ++i) group.Step();
    }
    group.Click(mover, group_copy::kInCarEmergencyStop, 0);
    const uint64_t stop = group.Ticks();

    int server = 0;
    uint64_t served = 0;
    int openings = 0;  // door openings at the call floor, all cars
    bool wasOpen[5] = {};
    while (group.Ticks() < stop + kWatchTicks) {
        if (c.releaseAfterTicks != kNever && group.Ticks() == stop + c.releaseAfterTicks)
            group.Click(mover, group_copy::kInCarEmergencyStop, 1);
        group.Step();
        bool anyLit = false;
        for (int copy = 1; copy <= group.Copies(); ++copy) {
            anyLit = anyLit || lit(copy);
            const bool open = DoorOpenAt(group.View(copy), c.callFloor);
            if (open && !wasOpen[copy]) {
                ++openings;
                if (server == 0) {
                    server = copy;
                    served = group.Ticks();
                }
            }
            wasOpen[copy] = open;
        }
        if (server == 0) {
            ASSERT_TRUE(anyLit) << "tick " << group.Ticks() << ": the call's lamp went out unserved\n"
                                << group.Describe(1);
        }
    }
    ASSERT_NE(server, 0) << "a car opens at the call's floor\n" << group.Describe(1) << group.Describe(2);
    EXPECT_NE(server, mover);
    EXPECT_LT(served, stop + kServedWithinTicks);
    EXPECT_EQ(openings, 1) << "the call is served once: no car opens at its floor again\n"
                           << group.Describe(mover) << group.Describe(server);
    for (int copy = 1; copy <= group.Copies(); ++copy) {
        EXPECT_FALSE(lit(copy)) << "copy " << copy << ": the served call's lamp is out\n" << group.Describe(copy);
    }
}

std::string CaseName(const ::testing::TestParamInfo<StopCase>& param) { return Name(param.param); }

// 1.5 s after the car started it travels outside the door zone; no car call is pressed in the stopped car.
INSTANTIATE_TEST_SUITE_P(OnTheWay, GroupEmergencyStop,
                         ::testing::Values(StopCase{3, 4, true, 15, 0, kNever},
                                           StopCase{2, 4, true, 15, 0, 45 * kTicksPerSecond},
                                           StopCase{3, 4, true, 15, 0, 45 * kTicksPerSecond},
                                           StopCase{3, 5, false, 15, 0, kNever}),
                         CaseName);

// Stopped in the door zone of a floor it passes: its calls go to the group too.
INSTANTIATE_TEST_SUITE_P(InTheFloorZone, GroupEmergencyStop,
                         ::testing::Values(StopCase{3, 5, true, 0, 3, kNever},
                                           StopCase{2, 5, true, 0, 3, 45 * kTicksPerSecond}),
                         CaseName);

// Car 1 (whose copy owns the group's landing buttons) is stopped on its way to a car call; then a landing
// button is clicked in its window. The press goes to the group: its lamp lights and another car serves it.
TEST(GroupEmergencyStopPress, ALandingPressInTheStoppedCarsWindowIsServedByAnotherCar) {
    constexpr int kCarCallFloor = 3;
    constexpr int kCallFloor = 5;
    constexpr uint64_t kPressAfterTicks = 5 * kTicksPerSecond;
    CGroupOptions options;
    options.copies = 2;
    CGroupHarness group(options);
    while (group.Ticks() < kLinkUpTicks) group.Step();
    const uint32_t carCall = group_copy::CarCallButton(kCarCallFloor, DOOR_SIDE_MAIN);
    PressFor1Tick(group, 1, carCall);
    while (group.View(1).carDirection == CAR_DIRECTION_STANDING) {
        ASSERT_LT(group.Ticks(), kLinkUpTicks + kStartWithinTicks) << "car 1 starts for its car call";
        group.Step();
    }
    for (int i = 0; i < 15; ++i) group.Step();
    group.Click(1, group_copy::kInCarEmergencyStop, 0);
    for (uint64_t i = 0; i < kPressAfterTicks; ++i) group.Step();
    ASSERT_FALSE(group.View(1).inService) << "car 1 is out of group service";
    const size_t node = NodeOf(group.View(1), kCallFloor, DOOR_SIDE_MAIN);
    ASSERT_GT(node, 0u);
    const auto button = static_cast<uint32_t>(IN_CALL_DOWN_NODE) + static_cast<uint32_t>(node);
    PressFor1Tick(group, 1, button);
    const uint64_t pressed = group.Ticks();
    bool lit = false;
    int server = 0;
    while (server == 0 && group.Ticks() < pressed + kServedWithinTicks) {
        group.Step();
        for (int copy = 1; copy <= group.Copies(); ++copy) {
            lit = lit || group.View(copy).ackDown[node] != 0;
            if (DoorOpenAt(group.View(copy), kCallFloor)) server = copy;
        }
    }
    EXPECT_TRUE(lit) << "the press lights its lamp";
    EXPECT_EQ(server, 2) << "car 2 opens at floor " << kCallFloor << "\n" << group.Describe(1) << group.Describe(2);
    for (int i = 0; i < 20; ++i) group.Step();
    for (int copy = 1; copy <= group.Copies(); ++copy) {
        EXPECT_EQ(group.View(copy).ackDown[node], 0) << "copy " << copy << ": the served call's lamp is out";
    }
}

// Car 1 stands at floor 1 with its door open (it opened for an up press there) when the in-car emergency stop
// holds it so; a car call above gives it the next direction up. An up press there in car 3's window: car 1,
// which cannot serve it, hands it to the group, and car 2 or 3 takes it past car 1's open door. The lamps at cars 2 and
// 3 stay lit until that car opens there: car 1's open door does not serve the call, not even at the panel of the car
// that did not take it.
TEST(GroupEmergencyStopPress, APressWhereACarIsHeldWithItsDoorOpenStaysLitUntilAnotherCarOpens) {
    constexpr int kFloor = 1;
    CGroupOptions options;
    options.copies = 3;
    CGroupHarness group(options);
    while (group.Ticks() < kLinkUpTicks) group.Step();
    PressFor1Tick(group, 2, group_copy::CarCallButton(4, DOOR_SIDE_MAIN));
    PressFor1Tick(group, 3, group_copy::CarCallButton(5, DOOR_SIDE_MAIN));
    ASSERT_TRUE(StepUntil(
        group,
        [&] {
            return StandsAt(group.View(2), 4) && AllDoorsClosed(group.View(2)) && StandsAt(group.View(3), 5) &&
                   AllDoorsClosed(group.View(3));
        },
        kServedWithinTicks, "cars 2 and 3 stand at their car calls' floors"));
    const size_t node = NodeOf(group.View(1), kFloor, DOOR_SIDE_MAIN);
    ASSERT_GT(node, 0u);
    const auto button = static_cast<uint32_t>(IN_CALL_UP_NODE) + static_cast<uint32_t>(node);
    PressFor1Tick(group, 1, button);
    ASSERT_TRUE(StepUntil(
        group, [&] { return group.View(1).doorStatus[DOOR_SIDE_MAIN] == DOOR_STATUS_OPEN; }, kStartWithinTicks,
        "car 1 opens at floor 1"));
    group.Click(1, group_copy::kInCarEmergencyStop, 0);
    StepFor(group, 3 * kTicksPerSecond);
    PressFor1Tick(group, 1, group_copy::CarCallButton(3, DOOR_SIDE_MAIN));
    StepFor(group, 3 * kTicksPerSecond);
    ASSERT_TRUE(DoorOpenAt(group.View(1), kFloor)) << group.Describe(1);
    PressFor1Tick(group, 3, button);
    const uint64_t pressed = group.Ticks();
    const auto lit = [&] { return group.View(2).ackUp[node] != 0 && group.View(3).ackUp[node] != 0; };
    ASSERT_TRUE(StepUntil(group, lit, kStartWithinTicks, "the press lights its lamp at cars 2 and 3"));
    int server = 0;
    while (server == 0) {
        ASSERT_LT(group.Ticks(), pressed + kServedWithinTicks)
            << "car 2 or 3 stops at floor 1\n"
            << group.Describe(1) << group.Describe(2) << group.Describe(3);
        ASSERT_TRUE(lit()) << "tick " << group.Ticks() << ": the call's lamp went out unserved\n"
                           << group.Describe(1) << group.Describe(2) << group.Describe(3);
        group.Step();
        for (const int copy : {2, 3}) {
            if (StandsAt(group.View(copy), kFloor)) server = copy;
        }
    }
    ASSERT_TRUE(StepUntil(
        group, [&] { return DoorOpenAt(group.View(server), kFloor); }, kStartWithinTicks, "it opens there"));
    StepFor(group, 3 * kTicksPerSecond);
    for (const int copy : {2, 3})
        EXPECT_EQ(group.View(copy).ackUp[node], 0) << "copy " << copy << ": the served call's lamp is out";
}

// Elevator 4 serves its own landing calls alone. Stopped by the in-car emergency stop in the door zone of a
// floor on its way to one, it keeps the call, its lamp lit, out of service in the call block until a car call moves it
// again (no car of its service could take the call): the group watch counts that lamp towards its bound only from when
// the car is back in service, as it does not count the wait; and once back, the car serves the call.
TEST(GroupEmergencyStopPress, ElevatorFoursCallKeptInTheCallBlockIsNoLampLitPastTheBound) {
    constexpr int kAlone = 4;
    constexpr int kCallFloor = 4;
    constexpr uint64_t kStoppedTicks = 330 * kTicksPerSecond;
    CWatchedGroup watched(kAlone);
    CGroupHarness& group = watched.group;
    const CGroupServiceWatch& watch = watched.watch;
    const auto step = [&] { watched.Step(); };
    const size_t node = NodeOf(group.View(kAlone), kCallFloor, DOOR_SIDE_MAIN);
    ASSERT_GT(node, 0u);
    watched.Press(kAlone, static_cast<uint32_t>(IN_CALL_UP_NODE) + static_cast<uint32_t>(node));
    while (group.View(kAlone).carDirection == CAR_DIRECTION_STANDING) {
        ASSERT_LT(group.Ticks(), kLinkUpTicks + kStartWithinTicks) << "car 4 starts for the call";
        step();
    }
    while (!(group.View(kAlone).carFloor == kCallFloor - 1 && CarState_isDoorZone(group.View(kAlone).carZone))) {
        ASSERT_LT(group.Ticks(), kLinkUpTicks + kServedWithinTicks) << "car 4 passes floor " << kCallFloor - 1;
        step();
    }
    group.Click(kAlone, group_copy::kInCarEmergencyStop, 0);
    const uint64_t stop = group.Ticks();
    while (group.Ticks() < stop + kStoppedTicks) {
        if (group.Ticks() == stop + 45 * kTicksPerSecond) group.Click(kAlone, group_copy::kInCarEmergencyStop, 1);
        step();
    }
    ASSERT_FALSE(group.View(kAlone).inService) << group.Describe(kAlone);
    ASSERT_NE(group.View(kAlone).ackUp[node], 0) << "the call and its lamp stay";
    EXPECT_EQ(watch.Count(EGroupFault::LampLitPastBound), 0u) << watch.FirstFault(EGroupFault::LampLitPastBound);
    PressFor1Tick(group, kAlone, group_copy::CarCallButton(kCallFloor, DOOR_SIDE_MAIN));
    const uint64_t moved = group.Ticks();
    while (!DoorOpenAt(group.View(kAlone), kCallFloor)) {
        ASSERT_LT(group.Ticks(), moved + kServedWithinTicks) << group.Describe(kAlone);
        step();
    }
    for (int i = 0; i < 20; ++i) step();
    EXPECT_EQ(group.View(kAlone).ackUp[node], 0) << "served";
    EXPECT_EQ(watch.FaultCount(), 0u) << (watch.Faults().empty() ? std::string() : watch.Faults().front());
}

// Car 2 opened at a floor once since the last press there; car 1, driving to an up call of its own panel
// there, is then stopped by the in-car emergency stop and hands the call to the group, and car 2 opens there
// again for it. To car 2 the handed call is as new as a press: the watch does not count that opening towards
// repeated openings with no press (its limit set to one such opening here).
TEST(GroupEmergencyStopPress, AnOpeningForACallHandedByAStoppedCarIsNoRepeatedOpening) {
    constexpr int kFloor = 2;
    constexpr int kTop = 5;
    CGroupWatchLimits limits;
    limits.openingsWithoutPress = 1;
    CWatchedGroup watched(2, limits);
    CGroupHarness& group = watched.group;
    const CGroupServiceWatch& watch = watched.watch;
    const auto step = [&] { watched.Step(); };
    const auto press = [&](int copy, uint32_t point) { watched.Press(copy, point); };
    const auto until = [&](auto done, const char* what) {
        const uint64_t from = group.Ticks();
        while (!done()) {
            if (group.Ticks() >= from + kServedWithinTicks)
                return ::testing::AssertionFailure() << what << "\n" << group.Describe(1) << group.Describe(2);
            step();
        }
        return ::testing::AssertionSuccess();
    };
    const auto opensAndCloses = [&](int copy, int floor) {
        const auto opened = until([&] { return DoorOpenAt(group.View(copy), floor); }, "the car opens");
        return opened ? until([&] { return AllDoorsClosed(group.View(copy)); }, "the car closes") : opened;
    };
    press(1, group_copy::CarCallButton(kTop, DOOR_SIDE_MAIN));
    ASSERT_TRUE(opensAndCloses(1, kTop));
    // Car 2, leaving the floor below, is stopped on its way: out of service.
    press(2, group_copy::CarCallButton(kTop, DOOR_SIDE_MAIN));
    ASSERT_TRUE(until(
        [&] {
            const CGroupCopyView& car = group.View(2);
            return car.carFloor == kFloor - 1 && !CarState_isDoorZone(car.carZone) &&
                   car.carDirection != CAR_DIRECTION_STANDING;
        },
        "car 2 leaves the floor below"));
    group.Click(2, group_copy::kInCarEmergencyStop, 0);
    ASSERT_TRUE(until([&] { return !group.View(2).inService; }, "car 2 leaves service"));
    // The only car in service takes the press of copy 1's panel and drives down to it, stopping on its way.
    const size_t node = NodeOf(group.View(1), kFloor, DOOR_SIDE_MAIN);
    ASSERT_GT(node, 0u);
    press(1, static_cast<uint32_t>(IN_CALL_UP_NODE) + static_cast<uint32_t>(node));
    ASSERT_TRUE(until([&] { return group.View(1).carDirection != CAR_DIRECTION_STANDING; }, "car 1 starts"));
    press(1, group_copy::CarCallButton(kTop - 1, DOOR_SIDE_MAIN));  // a stop on its way
    // Released, car 2 opens there for a car call (the count starts with that press) and closes.
    group.Click(2, group_copy::kInCarEmergencyStop, 1);
    step();
    press(2, group_copy::CarCallButton(kFloor, DOOR_SIDE_MAIN));
    ASSERT_TRUE(opensAndCloses(2, kFloor));
    ASSERT_NE(group.View(1).carDirection, CAR_DIRECTION_STANDING) << "car 1 still drives to the call";
    group.Click(1, group_copy::kInCarEmergencyStop, 0);
    ASSERT_TRUE(until([&] { return DoorOpenAt(group.View(2), kFloor); }, "car 2 opens for the handed call"));
    for (int i = 0; i < 20; ++i) step();
    EXPECT_EQ(watch.Count(EGroupFault::RepeatedOpening), 0u) << watch.FirstFault(EGroupFault::RepeatedOpening);
}

// Car 1 stands with a car call as its in-car stop opens, and stays in group service: it refuses its starts
// until it gives the order up and drops the call, its lamp put out with no door opening. The watch, told
// nothing of the stop here, takes that drop for a cancelled car call, as it takes a car leaving service.
TEST(GroupEmergencyStopPress, ACarCallDroppedAsTheStoppedCarGivesItsOrderUpIsNoLampOutUnserved) {
    constexpr int kCallFloor = 3;
    constexpr uint64_t kGiveUpWithinTicks = 120 * kTicksPerSecond;
    CWatchedGroup watched(2);
    CGroupHarness& group = watched.group;
    const CGroupServiceWatch& watch = watched.watch;
    const auto step = [&] { watched.Step(); };
    ASSERT_TRUE(StandsAt(group.View(1), 1)) << group.Describe(1);
    const uint32_t button = group_copy::CarCallButton(kCallFloor, DOOR_SIDE_MAIN);
    group.Click(1, group_copy::kInCarEmergencyStop, 0);  // the stop opens in the tick of the press
    watched.Press(1, button);
    const auto lamp = [&] { return group.View(1).carCallLamp[kCallFloor][DOOR_SIDE_MAIN]; };
    ASSERT_NE(lamp(), 0) << "the car call is registered";
    const uint64_t stop = group.Ticks();
    while (lamp() != 0) {
        ASSERT_LT(group.Ticks(), stop + kGiveUpWithinTicks) << group.Describe(1);
        step();
    }
    ASSERT_TRUE(group.View(1).orderGivenUp) << group.Describe(1);
    ASSERT_TRUE(group.View(1).inService) << "the stopped car standing stays in group service";
    ASSERT_TRUE(StandsAt(group.View(1), 1)) << group.Describe(1);
    group.Click(1, group_copy::kInCarEmergencyStop, 1);
    for (int i = 0; i < 100; ++i) step();
    EXPECT_EQ(watch.Count(EGroupFault::LampOutUnserved), 0u) << watch.FirstFault(EGroupFault::LampOutUnserved);
    EXPECT_EQ(watch.FaultCount(), 0u) << (watch.Faults().empty() ? std::string() : watch.Faults().front());
}

// Car 2 gave its order up after refused starts (its in-car stop open) and stands at a floor, in group service
// but not available to the group: its records show no door. A press there reaches both copies; car 1 takes the
// call, car 2 registers it for itself and opens there heading its way. Car 1 cannot see that opening and still
// serves the call: its lamp stays lit at car 2's panel until car 1 opens there, and goes out then.
TEST(GroupEmergencyStopPress, ACallTheUnavailableCarServesAtItsFloorStaysLitWhileThePeerStillHoldsIt) {
    constexpr int kFloor = 2;
    constexpr int kSide = DOOR_SIDE_SECONDARY;
    constexpr int kPeerFloor = 5;
    constexpr uint64_t kGiveUpWithinTicks = 120 * kTicksPerSecond;
    constexpr uint64_t kSettleTicks = 10 * kTicksPerSecond;
    constexpr uint64_t kWithinTicks = 100 * kTicksPerSecond;
    for (const bool downCall : {true, false}) {
        SCOPED_TRACE(downCall ? "down call" : "up call");
        CWatchedGroup watched(2);
        CGroupHarness& group = watched.group;
        const CGroupServiceWatch& watch = watched.watch;
        const auto step = [&] { watched.Step(); };
        const auto parkFloor = [&](int copy) { return copy == 2 ? kFloor : kPeerFloor; };
        ASSERT_TRUE(ParkCars(group, parkFloor, kServedWithinTicks, kSettleTicks));

        // Car 2's stop opens with a car call: it refuses its starts until it gives the order up.
        const uint32_t button = group_copy::CarCallButton(4, DOOR_SIDE_MAIN);
        group.Click(2, group_copy::kInCarEmergencyStop, 0);
        PressFor1Tick(group, 2, button);
        ASSERT_TRUE(StepUntil(
            group, [&] { return group.View(2).orderGivenUp; }, kGiveUpWithinTicks, "car 2 gives its order up"));
        group.Click(2, group_copy::kInCarEmergencyStop, 1);
        StepFor(group, kSettleTicks);
        ASSERT_TRUE(group.View(2).inService && StandsAt(group.View(2), kFloor) && AllDoorsClosed(group.View(2)))
            << group.Describe(2);

        const size_t node = NodeOf(group.View(2), kFloor, kSide);
        ASSERT_GT(node, 0u);
        const auto call =
            static_cast<uint32_t>(downCall ? IN_CALL_DOWN_NODE : IN_CALL_UP_NODE) + static_cast<uint32_t>(node);
        const int kind = group_copy::CallKind(kSide, downCall);
        const auto lamp = [&] { return downCall ? group.View(2).ackDown[node] : group.View(2).ackUp[node]; };
        watched.Press(2, call);
        ASSERT_TRUE(StepUntil(
            group, [&] { return DoorOpenAt(group.View(2), kFloor, kSide); }, kWithinTicks,
            "car 2 opens for the press"));
        ASSERT_GE(group.View(1).callState[kFloor][kind], GROUPCONTROL_CALL_GIVEN) << "car 1 took the call too\n"
                                                                                  << group.Describe(1);
        std::string log;
        const uint64_t pressed = group.Ticks();
        while (group.View(1).callState[kFloor][kind] != 0 && group.Ticks() < pressed + kServedWithinTicks) {
            step();
            if (group.View(1).callState[kFloor][kind] != 0 && lamp() == 0 && log.empty())
                log = "tick " + std::to_string(group.Ticks()) +
                      ": the lamp is dark at car 2's panel, car 1 holds the call\n";
        }
        EXPECT_TRUE(log.empty()) << log << group.Describe(1) << group.Describe(2);
        EXPECT_EQ(group.View(1).callState[kFloor][kind], 0) << "car 1 serves the call\n" << group.Describe(1);
        ASSERT_TRUE(StepUntil(
            group, [&] { return lamp() == 0; }, kWithinTicks, "the lamp goes out as car 1 opens"));
        EXPECT_TRUE(DoorOpenAt(group.View(1), kFloor, kSide)) << group.Describe(1);
        EXPECT_EQ(watch.FaultCount(), 0u) << (watch.Faults().empty() ? std::string() : watch.Faults().front());
    }
}

}  // namespace
