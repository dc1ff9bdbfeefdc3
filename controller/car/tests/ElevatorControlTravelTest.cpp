#include <algorithm>

#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/car/ElevatorControlCalls.h"
#include "controller/car/ElevatorControlStates.h"
#include "controller/car/ElevatorControlTravel.h"
#include "controller/car/tests/ElevatorControlFixture.h"
#include "controller/menu/LcdMenu.h"
#include "controller/system/ElevatorSystem.h"
#include "controller/system/IoInterface.h"
#include "controller/system/events/Events.h"

namespace {

constexpr int MAIN = DOOR_SIDE_MAIN;

class TravelControl : public ElevatorControlFixture {
protected:
    void SetUp() override {
        ElevatorControlFixture::SetUp();
        storeParam.ctrlstm = 2;
        fw.tick(2);  // the first target choice is made
        host.ClearRecords();
    }
    void TearDown() override {
        topFloor = 5;
        hereLampHold = 0;
        IoInterface_setPriorityState(sys.io, 0);
        ElevatorControlFixture::TearDown();
    }
    bool inState(int32_t state) const { return ec->travelControl_subState == state; }
    // The car travels to the target of the order it was given, as Supervision and the drive would do it.
    void serveOrder() {
        ASSERT_TRUE(inState(ElevatorControl_StartTravel));
        travel(ec->setFloor, ec->travelMode);
    }
    // Lets an idle order start: the doors are closed and the target is chosen.
    void startOrder() {
        ASSERT_GE(fw.ticksUntil([this] { return inState(ElevatorControl_StartTravel); }, 30), 0);
    }
    // Counts the arbitration runs and checks that each tick leaves the queue empty.
    int arbitrationsOver(int ticks) {
        host.ClearRecords();
        for (int t = 0; t < ticks; ++t) {
            fw.tick();
            EXPECT_TRUE(queuedEvents(sys).empty()) << "tick " << t;
        }
        return traced("IdleSettravel");
    }
};

// A car call for floor 3 pressed at floor 1: the order goes up, the car travels and arrives; the call and its
// lamps are cancelled, the doors of the call's side are asked to open, and the region is idle again.
TEST_F(TravelControl, CarCallServedFromOrderToArrival) {
    carCall(3, MAIN);
    startOrder();
    EXPECT_EQ(ec->setFloor, 3);
    EXPECT_EQ(ec->travelMode, TRAVEL_UP);
    EXPECT_EQ(ec->nextD, ELEVATORCONTROL_DIR_UP);
    EXPECT_EQ(ec->travelling, 1);
    EXPECT_EQ(traced("Start Travel"), 1);
    // Supervision runs the supervised travel; the arrival part follows the stop at floor 3.
    ASSERT_GE(fw.ticksUntil([this] { return ElevatorControl_isInSetNextDir(ec); }, 600), 0);
    EXPECT_EQ(carFloor, 3);
    ASSERT_GE(fw.ticksUntil([this] { return inState(ElevatorControl_Operating); }, 20), 0);
    EXPECT_TRUE(inState(ElevatorControl_Operating));
    EXPECT_EQ(ec->idleDoor_subState, ElevatorControl_DoorOpenPhase);
    EXPECT_EQ(ec->carCallR[3], 0);
    EXPECT_EQ(host.Output(ElevatorControl_getCallLampOutput(3, MAIN)), 0);
    EXPECT_EQ(traced("D\xF6rr\xF6ppning   me->sourceSide=1   me->doorMoveAccept=1"), 1);
    EXPECT_EQ(ec->setFloor, 0);
    EXPECT_EQ(ec->travelReason, 0);
    EXPECT_EQ(ec->travelMode, TRAVEL_NONE);
    // The doors stand open after the arrival: the phase checks them until they have closed again, and only
    // then does the arbitration run again.
    fw.tick(31);
    EXPECT_EQ(ec->DoorOpenPhase_subState, ElevatorControl_DoorOpenCheck);
    EXPECT_FALSE(ElevatorControl_isInIdleSettravel(ec));
    ASSERT_GE(fw.ticksUntil([this] { return ElevatorControl_isInIdleSettravel(ec); }, 100), 0);
    EXPECT_TRUE(ElevatorControl_areAllDoorsClosed(ec));
}

TEST_F(TravelControl, OrderToTheFloorWhereTheCarStandsEndsAtOnce) {
    ASSERT_EQ(carFloor, 1);
    carCall(1, MAIN);
    ASSERT_GE(fw.ticksUntil([this] { return ec->idleDoor_subState == ElevatorControl_DoorOpenPhase; }, 40), 0);
    EXPECT_EQ(traced("Start Travel"), 1);
    EXPECT_EQ(ec->travelling, 0);
    EXPECT_EQ(ec->carCallR[1], 0);
}

TEST_F(TravelControl, StartRequestIgnoredWhileTheHereLampHolds) {
    hereLampHold = 1;
    ec->setFloor = 4;
    post(evRefresh_create());
    ASSERT_EQ(ec->idleDoor_subState, ElevatorControl_WaitDoorClosed);
    deliver(evStartTravelRequest_create());
    EXPECT_TRUE(inState(ElevatorControl_Operating));
    hereLampHold = 0;
    deliver(evStartTravelRequest_create());
    EXPECT_TRUE(inState(ElevatorControl_StartTravel));
}

// Command 21 while travelling up to the top floor stops at the next floor; command 23 too.
TEST_F(TravelControl, CommandsRetargetARunningTravel) {
    for (int code : {TRAVEL_COMMAND_UP, TRAVEL_COMMAND_STOP_NEXT}) {
        SCOPED_TRACE(code);
        carCall(topFloor, MAIN);
        startOrder();
        ControlFunction_startTravel(cf, static_cast<uint8_t>(topFloor), TRAVEL_UP, 0);
        ASSERT_GE(fw.ticksUntil([this] { return ec->posSetFloor >= 2; }, 100), 0);
        const int8_t stop = ec->posSetFloor;
        deliver(evTravelCommand_create(code));
        EXPECT_EQ(ec->setFloor, stop);
        EXPECT_EQ(ec->travelReason, TRAVEL_REASON_COMMAND);
        ASSERT_GE(fw.ticksUntil([] { return carDirection == CAR_DIRECTION_STANDING; }, 200), 0);
        EXPECT_EQ(carFloor, stop);
        post(evCarStopped_create());
        fw.tick(40);
        clearOrder();
        // Back at floor 1 for the next row.
        carCall(1, MAIN);
        startOrder();
        serveOrder();
        fw.tick(40);
    }
}

// On the final approach no stop floor is reported: a new destination is not searched from floor 0, where it
// could lie behind the car.
TEST_F(TravelControl, NoRetargetOnTheFinalApproach) {
    carCall(4, MAIN);
    startOrder();
    ControlFunction_startTravel(cf, 4, TRAVEL_UP, 0);
    fw.tick(30);
    ASSERT_EQ(carDirection, CAR_DIRECTION_UP);
    ec->posSetFloor = 0;
    ElevatorControl_setCarCall(ec, 2, MAIN);
    ElevatorControl_setCarCall(ec, 3, MAIN);
    deliver(evDestB_create());
    EXPECT_EQ(ec->setFloor, 4);
}

// The relevel of a car that sank below its floor level: an up-relevel order through the door wait, whose
// travel keeps its own floor whatever stop floor the drive reports.
TEST_F(TravelControl, RelevelOrdersAnUpRelevelAndKeepsItsFloor) {
    carZone = CAR_ZONE_INUNDER;
    post(evCarPositionChanged_create());
    EXPECT_EQ(traced("Relevel"), 2);  // "IDLE Relevel" is left with "Relevel"
    startOrder();
    EXPECT_EQ(ec->setFloor, 1);
    EXPECT_EQ(ec->travelMode, TRAVEL_UP_RELEVEL);
    ec->posSetFloor = 2;
    deliver(evPosSetFloorChanged_create());
    deliver(evTravelCommand_create(TRAVEL_COMMAND_UP));
    ElevatorControl_setCarCall(ec, 3, MAIN);
    deliver(evDestB_create());
    EXPECT_EQ(ec->travelTarget_subState, ElevatorControl_TravelIdle);
    EXPECT_EQ(ec->setFloor, 1);
    carZone = CAR_ZONE_INFLOOR;
    post(evCarStopped_create());
    fw.tick(3);
    EXPECT_TRUE(inState(ElevatorControl_Operating));
    EXPECT_EQ(ec->travelMode, TRAVEL_NONE);
}

// A travel that ends away from a floor makes no door decision; the direct model clears its calls then.
TEST_F(TravelControl, TravelEndingOffTheFloorOpensNoDoor) {
    storeParam.ctrlstm = 3;
    carCall(3, MAIN);
    startOrder();
    ElevatorControl_setCarCall(ec, 5, MAIN);
    carZone = CAR_ZONE_OVER;
    post(evTravelEnded_create());
    fw.tick(5);
    EXPECT_TRUE(inState(ElevatorControl_Operating));
    EXPECT_EQ(traced("SetNextDir"), 0);
    EXPECT_EQ(ec->carCallR[5], 0);
    carZone = CAR_ZONE_INFLOOR;
}

// An open landing door at the floor leads to the door check; after 60 s the elevator leaves the group.
TEST_F(TravelControl, OpenLandingDoorRemovesTheElevatorFromTheGroup) {
    // Below the simulation's user level the check leaves the simulated shaft-door contacts alone.
    LcdMenu_setUserLevel(ElevatorSystem_getLcdMenu(sys.system), 1);
    // The landing door open, and the doors not all closed while it is (until the door regions answer that).
    ec->doorClosed = 0;
    ec->doorStatusL = 2;
    post(evDoorClosed_create());
    EXPECT_EQ(ec->DoorOpenPhase_subState, ElevatorControl_DoorOpenCheck);
    EXPECT_EQ(traced("Door open check"), 1);
    fw.tick(599);
    EXPECT_FALSE(ElevatorControl_isInRemoveFromGroup(ec));
    fw.tick(1);
    EXPECT_TRUE(ElevatorControl_isInRemoveFromGroup(ec));
    ec->doorClosed = 1;
    ec->doorStatusL = 0;
    post(evDoorClosed_create());
    EXPECT_TRUE(ElevatorControl_isInIdleSettravel(ec));
    openSwgAt = 0;
}

TEST_F(TravelControl, CarTravelDisabledUntilSupervisionIsReady) {
    post(evCarTravelDisable_create());
    EXPECT_EQ(traced("CarTravelDisable "), 1);
    EXPECT_EQ(traced("CarTravelEnable "), 1);
    EXPECT_TRUE(ElevatorControl_isInIdleSettravel(ec));
}

// After an emergency stop a car call orders its travel at once; a floor outside the shaft is refused.
TEST_F(TravelControl, EmergencyStopStateTakesCallsWithinTheShaft) {
    post(evEmStop_create());
    ASSERT_TRUE(inState(ElevatorControl_EmStopState));
    for (int floor : {topFloor + 1, 11, 200}) {
        SCOPED_TRACE(floor);
        carCall(floor, MAIN);
        EXPECT_TRUE(inState(ElevatorControl_EmStopState));
        EXPECT_EQ(ec->setFloor, 0);
    }
    EXPECT_EQ(traced("refused"), 3);
    carCall(4, MAIN);
    EXPECT_TRUE(inState(ElevatorControl_StartTravel));
    EXPECT_EQ(ec->setFloor, 4);
    EXPECT_EQ(ec->travelMode, TRAVEL_UP);
    EXPECT_EQ(ec->carCallR[4], 1);
}

// A command that creates no order does not make the arbitration run again at once: over 100 ticks it runs
// only on its own timeout, and every tick ends with an empty queue.
TEST_F(TravelControl, CommandsWithoutOrderLeaveTheArbitrationToItsTimeout) {
    fw.tick(40);
    for (int code : {0, 9, 10, 31, TRAVEL_COMMAND_STOP_NEXT}) {
        SCOPED_TRACE(code);
        post(evTravelCommand_create(code));
        EXPECT_EQ(ec->travelReason, 0);
        EXPECT_LE(arbitrationsOver(100), 4);
    }
    // A service travel without target holds its reason: later commands are ignored for it.
    ec->travelReason = TRAVEL_REASON_SERVICE;
    post(evTravelCommand_create(3));
    EXPECT_EQ(ec->setFloor, 0);
    EXPECT_LE(arbitrationsOver(100), 4);
    ec->travelReason = TRAVEL_REASON_NONE;
}

// A priority travel to floor 9 cannot be commanded (service codes reach floors 1..8): no command is sent.
TEST_F(TravelControl, PriorityFloorBeyondTheServiceCodesOrdersNothing) {
    topFloor = 10;
    IoInterface_setPriorityState(sys.io, 19);
    EXPECT_LE(arbitrationsOver(100), 4);
    EXPECT_EQ(traced("SBDest"), 0);
    EXPECT_EQ(ec->setFloor, 0);
}

}  // namespace
