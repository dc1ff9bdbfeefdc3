// Region AutReturn: the return after the idle time, the group choice of the return floor, parking off the
// floor, the periodic return to floor 1 and the return that falls due out of group service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controller/car/ElevatorControlAutReturn.h"
#include "controller/car/tests/ElevatorControlPeripheryTestFixture.h"
#include "controller/system/params/ParameterRecords.h"

using Texts = std::vector<std::string>;

namespace {

constexpr int TICKS_PER_SECOND = 10;
// At 100 ms a tick 771428 ms are 7714.28 ticks, so the wait is complete on tick 7715.
constexpr int FLOOR_ONE_WAIT_TICKS = 7715;  // 771428 ms

class AutReturnTest : public ElevatorControlPeripheryTest {
protected:
    // The idle timing starts again from zero, as after a stop.
    void restartTiming() {
        toEc(evAutReturnRestart_create());
        // Reading the received events also takes them out, so a later check sees only what came
        // after the restart. The traces are cleared for the same reason.
        received();
        host.ClearRecords();
    }
};

TEST_F(AutReturnTest, ReturnsAfterTheScaledIdleTime) {
    storeParam.autReturnTime = 70;  // threshold 60 one-second ticks, counted from 1
    storeParam.aRtFlr = 3;
    restartTiming();
    // The count starts at 1 and so reaches 60 after 59 s: 589 ticks bring nothing, the 590th sends
    // the command.
    fw.tick(59 * TICKS_PER_SECOND - 1);
    EXPECT_EQ(received("evTravelCommand"), Texts{});
    fw.tick();
    // The return to floor 3 is sent as code 13, and the one to floor 1 further down as 11.
    EXPECT_EQ(received("evTravelCommand"), Texts{"evTravelCommand(13)"});
    EXPECT_TRUE(traced("DestToFloor-3"));
    EXPECT_EQ(ec->doorMoveAccept, 2);
}

TEST_F(AutReturnTest, CarAtItsReturnFloorStays) {
    storeParam.autReturnTime = 7;
    storeParam.aRtFlr = 1;
    restartTiming();
    fw.tick(6 * TICKS_PER_SECOND);
    EXPECT_EQ(received("evTravelCommand"), Texts{});
    // The trace shows that the return did fall due and chose floor 1; the command is missing
    // because the car is already there, not because the time was too short.
    EXPECT_TRUE(traced("DestToFloor-1"));
}

TEST_F(AutReturnTest, OrderRunningOrLandingDoorOpenDefersTheReturn) {
    storeParam.autReturnTime = 7;
    storeParam.aRtFlr = 3;
    ec->travelReason = TRAVEL_REASON_CAR_CALL;
    restartTiming();
    fw.tick(6 * TICKS_PER_SECOND);
    EXPECT_EQ(received("evTravelCommand"), Texts{});
    // The order is removed before the door is opened, so each wait tests a single obstacle. 6 s
    // are enough each time, as a time of 7 scales to a threshold of 6 counted from 1.
    ec->travelReason = TRAVEL_REASON_NONE;
    ec->doorClosed = 0;
    fw.tick(6 * TICKS_PER_SECOND);
    EXPECT_EQ(received("evTravelCommand"), Texts{});
    ec->doorClosed = 1;
    fw.tick(6 * TICKS_PER_SECOND);
    EXPECT_EQ(received("evTravelCommand"), Texts{"evTravelCommand(13)"});
}

TEST_F(AutReturnTest, GroupChoosesTheReturnFloorNoOtherElevatorHolds) {
    struct Row {
        const char* name;
        AutReturnGroup group;
        AutReturnPeer peers[2];
        int32_t code;
    };
    // The code is the chosen floor times ten, 0 when there is none. In the second row this
    // elevator's floor 1 is held by an idle peer reporting 10, so it takes floor 3 and the result
    // is 30. With status 2 the peer is moving, holds nothing, and the result is 10. A peer's third
    // value holds a floor even with status 0, as the 20 in the "held by both" row shows. With
    // locFlr 2 a peer's 20 counts as floor 3 here.
    const Row rows[] = {
        {"alone: own floor", {1, 2, 0, 0, 0}, {{0, 0, 0}, {0, 0, 0}}, 20},
        {"elevator 2 idle at floor 1: floor 3", {1, 1, 3, 0, 0}, {{1, 10, 0}, {0, 0, 0}}, 30},
        {"a moving elevator holds no floor", {1, 1, 3, 0, 0}, {{2, 10, 0}, {0, 0, 0}}, 10},
        {"parked (status 4) holds its floor", {1, 1, 3, 0, 0}, {{4, 10, 0}, {0, 0, 0}}, 30},
        {"1 and 2 held, 3 by this elevator", {3, 3, 1, 2, 0}, {{1, 10, 0}, {0, 0, 20}}, 30},
        {"same floor as B, held by one", {1, 2, 2, 0, 0}, {{1, 20, 0}, {0, 0, 0}}, 20},
        {"same floor as B, held by both", {1, 2, 2, 0, 0}, {{1, 20, 0}, {0, 0, 20}}, 0},
        {"own floor from locFlr on: peer at group floor 2 is floor 3", {1, 3, 0, 0, 2}, {{1, 20, 0}, {0, 0, 0}}, 0},
        {"without locFlr the peer's floor 2 is not floor 3", {1, 3, 0, 0, 0}, {{1, 20, 0}, {0, 0, 0}}, 30},
        {"elevator 4 takes no part", {4, 3, 0, 0, 0}, {{0, 0, 0}, {0, 0, 0}}, 0},
        {"no return floor of elevator 1 hides no held floor", {2, 3, 0, 5, 0}, {{1, 30, 0}, {1, 10, 0}}, 50},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ElevatorControl_chooseGroupReturnCode(row.group, row.peers), row.code);
    }
}

TEST_F(AutReturnTest, ParkOffTheFloorStopsTheCarOutsideTheFloorZone) {
    // The park-off-floor travel is stopped at the next position report outside the floor zone, or 5 s
    // after the car left the floor zone.
    for (const bool byReport : {true, false}) {
        SCOPED_TRACE(byReport ? "by position report" : "by the 5 s timeout");
        storeParam.autReturnTime = 7;
        // A return floor one above the top floor selects parking off the floor, which is ordered
        // as code 28.
        storeParam.aRtFlr = static_cast<uint8_t>(topFloor + 1);
        // Also clears the traces, so the second round cannot find the stop text of the first.
        restartTiming();
        fw.tick(6 * TICKS_PER_SECOND);
        EXPECT_EQ(received("evTravelCommand"), Texts{"evTravelCommand(28)"});
        EXPECT_EQ(ec->autReturnActive, 1);
        ec->travelMode = 12;
        // The first report outside the floor zone only marks the departure; the stop needs either
        // a second such report or 50 ticks without one.
        moveCar(1, CAR_ZONE_OVER, CAR_DIRECTION_UP);
        EXPECT_FALSE(traced("ORSAKADES AV 1"));
        if (byReport) {
            moveCar(1, CAR_ZONE_OVER, CAR_DIRECTION_UP);
        } else {
            fw.tick(5 * TICKS_PER_SECOND - 1);
            EXPECT_FALSE(traced("ORSAKADES AV 1"));
            fw.tick();
        }
        EXPECT_TRUE(traced("ORSAKADES AV 1"));
        // Standing again, the idle timing starts over.
        moveCar(1, CAR_ZONE_INUNDER, CAR_DIRECTION_STANDING);
        EXPECT_EQ(ec->autReturn_active, ElevatorControl_ReturnTiming);
        // Reset by hand so that the second round starts without a parking travel in progress.
        ec->autReturnActive = 0;
    }
}

TEST_F(AutReturnTest, LongIdleTimeAwayFromFloorOneReturnsThere) {
    storeParam.autReturnTime = 900;
    moveCar(3, CAR_ZONE_OVER, CAR_DIRECTION_UP);
    // The stop at floor 3 starts the wait, so the tick count below runs from here.
    moveCar(3, CAR_ZONE_INFLOOR, CAR_DIRECTION_STANDING);
    received();
    fw.tick(FLOOR_ONE_WAIT_TICKS - 1);
    EXPECT_EQ(received("evTravelCommand"), Texts{});
    fw.tick();
    EXPECT_EQ(received("evTravelCommand"), Texts{"evTravelCommand(11)"});
    EXPECT_EQ(ec->returnToFloorOne, 1);
    // Tried again every 30 s while the car stays.
    fw.tick(30 * TICKS_PER_SECOND);
    EXPECT_EQ(received("evTravelCommand"), Texts{"evTravelCommand(11)"});
    // The travel to floor 1 runs, and reaching floor 1 keeps floor 1 as the return floor.
    moveCar(2, CAR_ZONE_UNDER, CAR_DIRECTION_DOWN);
    // The value is 1 once the return is ordered, 2 while the car travels, and 1 again on arrival
    // at floor 1.
    EXPECT_EQ(ec->returnToFloorOne, 2);
    moveCar(1, CAR_ZONE_INFLOOR, CAR_DIRECTION_STANDING);
    EXPECT_EQ(ec->returnToFloorOne, 1);
}

TEST_F(AutReturnTest, AtFloorOneThePeriodicReturnNeverStarts) {
    storeParam.autReturnTime = 900;
    // Leaving and re-entering floor 1 goes through the same departure and stop as the test above,
    // so only the floor differs. The wait includes one 30 s retry period.
    moveCar(1, CAR_ZONE_OVER, CAR_DIRECTION_UP);
    moveCar(1, CAR_ZONE_INFLOOR, CAR_DIRECTION_STANDING);
    fw.tick(FLOOR_ONE_WAIT_TICKS + 30 * TICKS_PER_SECOND);
    EXPECT_EQ(received("evTravelCommand"), Texts{});
    EXPECT_EQ(ec->returnToFloorOne, 0);
}

TEST_F(AutReturnTest, OutOfGroupServiceAReturnToFloorOneFallsDue) {
    selfTestError = static_cast<ErrorNumber>(160);  // keeps Supervision from letting the elevator back in
    moveCar(3, CAR_ZONE_INFLOOR, CAR_DIRECTION_STANDING);
    toEc(evElevatorDisable_create());
    // The state must hold off until the last tick of the wait, as the return in service does.
    fw.tick(FLOOR_ONE_WAIT_TICKS - 1);
    EXPECT_FALSE(ElevatorControl_isInReturnDisable(ec));
    fw.tick();
    EXPECT_TRUE(ElevatorControl_isInReturnDisable(ec));
    EXPECT_TRUE(traced("Return Disable"));
    // A departure to another floor than 1 waits again.
    ec->setFloor = 2;
    moveCar(3, CAR_ZONE_UNDER, CAR_DIRECTION_DOWN);
    EXPECT_FALSE(ElevatorControl_isInReturnDisable(ec));
    // The error has to go before the enable event, since it is what keeps the elevator out of
    // service.
    selfTestError = ERR_NONE;
    toEc(evElevatorEnable_create());
    EXPECT_EQ(ec->autReturn_subState, ElevatorControl_AutReturnEnabled);
    EXPECT_EQ(ec->autReturn_active, ElevatorControl_ReturnTiming);
}

TEST_F(AutReturnTest, OutOfGroupServiceAtFloorOneNothingFallsDue) {
    selfTestError = static_cast<ErrorNumber>(160);
    toEc(evElevatorDisable_create());
    // Twice the wait passes and the region stays in its plain disabled state, because the car
    // already stands at floor 1.
    fw.tick(2 * FLOOR_ONE_WAIT_TICKS);
    EXPECT_EQ(ec->autReturn_subState, ElevatorControl_AutReturnDisabled);
    EXPECT_FALSE(ElevatorControl_isInReturnDisable(ec));
    selfTestError = ERR_NONE;
}

}  // namespace
