// IoInterface's priority service, fire recall and fireman service.
#include <gtest/gtest.h>

#include "controller/car/ElevatorControl.h"
#include "controller/system/ElevatorSystem.h"
#include "controller/system/IoInterfaceStatechart.h"
#include "controller/system/IoInterfaceStatus.h"
#include "controller/system/tests/IoInterfaceServiceRegionsTestFixture.h"

namespace {

// A tick is 0.1 s, so the five-minute priority time below lasts 3000 ticks.
constexpr int TICKS_PER_MINUTE = 600;

// Keeps a pointer to car control, because the tests play its part: they write its pending target
// floor themselves and check the commands IoInterface queues for it.
class FireServiceTest : public IoSpecialServicesTest {
protected:
    void SetUp() override {
        IoSpecialServicesTest::SetUp();
        // Only valid after the base SetUp, which provides the system that ec points into.
        ec = ElevatorSystem_getElevatorControl(sys.system);
    }
    // These tests drive IoInterface's regions and read or set car control's state by hand: the car node
    // stays silent, so node supervision never brings car control's travel and door regions into
    // operation, and they neither run the trips nor report door states of their own.
    void BeforeFirstTick() override { host.SetInput(IN_CAR_NODE_ACTIVE, 0); }
    // Undoes what a test wrote into car control, and does so before the base TearDown, while the
    // system behind ec still exists.
    void TearDown() override {
        ec->doorStatusL = 0;
        ec->doorStatusR = 0;
        ec->setFloor = 0;
        IoSpecialServicesTest::TearDown();
    }
    ElevatorControl* ec = nullptr;
};

// The key input carries no floor, so no door command may follow, yet the service starts and its
// indicator lights. The time of 0 is replaced by 5 in storeParam itself, not just for this run.
TEST_F(FireServiceTest, PriorityKeyWithoutFloorAndClosedDoorsLastsTheSetTime) {
    watchOutput(1, OUTFN_PRIORITY_IND);
    storeParam.prioTm = 0;  // read as 5 minutes
    const Events events = input(INFN_PRIO_ONE_TR, 1);
    EXPECT_EQ(only(events, "EC evOpenDoor"), Events{});
    EXPECT_EQ(sys.io->priorityState, 1);
    EXPECT_EQ(output(1), 1);
    EXPECT_EQ(storeParam.prioTm, 5);
    // Checks both sides of the limit: after 2999 ticks the service still runs, and tick 3000 ends
    // it and resets the side to 3.
    fw.tick(5 * TICKS_PER_MINUTE - 1);
    EXPECT_EQ(output(1), 1);
    fw.tick();
    EXPECT_EQ(output(1), 0);
    EXPECT_EQ(sys.io->priorityState, 0);
    EXPECT_EQ(sys.io->prioritySide, 3);
}

// The key gives floor 2, where the car stands, and side 1, so the door on that side opens at once
// and no trip is needed.
TEST_F(FireServiceTest, PriorityAtTheCarsFloorOpensThenThePassengersTripEndsIt) {
    placeCar(2, CAR_ZONE_INFLOOR);
    storeParam.prioTm = 1;
    EXPECT_EQ(only(input(INFN_PRIO_ONE_TR, 1, 2, 1), "EC"), Events{"EC evOpenDoor(1,3)"});
    EXPECT_EQ(sys.io->priorityState, 1);
    EXPECT_EQ(sys.io->prioritySide, 1);
    // The passenger's trip is still pending when the time is up: another period.
    ec->setFloor = 4;
    // This is the full set time of one minute. With a target floor still pending, the timer starts
    // another period instead of ending the service.
    fw.tick(TICKS_PER_MINUTE);
    EXPECT_EQ(sys.io->PriorityService_active, IoInterface_PriorityRunning);
    // Car control's end notice ends the service.
    input(79, 4);
    EXPECT_EQ(sys.io->PriorityService_active, IoInterface_PriorityIdle);
    EXPECT_EQ(sys.io->priorityState, 0);
}

// What is sent depends on whether the floor still lies ahead. A moving car gets the floor itself
// if it can still reach it, or 23, the next stop, if it has passed it. A standing car gets no
// command from here, although the service state is the same 13.
TEST_F(FireServiceTest, PriorityAwayFromTheFloor) {
    struct Row {
        const char* name;
        uint32_t direction;
        int8_t carAt;
        uint8_t floor;
        Events commands;
        int8_t state;
    };
    const Row rows[] = {
        {"standing: car control orders the trip", CAR_DIRECTION_STANDING, 1, 3, {}, 13},
        {"moving up below the floor: the floor", CAR_DIRECTION_UP, 2, 3, {"EC evTravelCommand(3)"}, 13},
        {"moving up past the floor: the next stop", CAR_DIRECTION_UP, 4, 3, {"EC evTravelCommand(23)"}, 13},
        {"moving down above the floor: the floor", CAR_DIRECTION_DOWN, 4, 3, {"EC evTravelCommand(3)"}, 13},
        {"a floor above the top floor: no service", CAR_DIRECTION_UP, 2, 9, {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        placeCar(row.carAt, CAR_ZONE_UNDER, row.direction);
        EXPECT_EQ(only(input(INFN_PRIO_ONE_TR, 1, row.floor, 1), "EC evTravelCommand"), row.commands);
        EXPECT_EQ(sys.io->priorityState, row.state);
        // The second turn also leaves the service idle for the next row. It is skipped where
        // nothing was started, because there it would count as a first turn and start a service
        // without a floor.
        if (row.state != 0) input(INFN_PRIO_ONE_TR, 1);  // turned again: the service ends
        EXPECT_EQ(sys.io->priorityState, 0);
    }
}

// Follows fireRecallState through a whole recall: 1 while the car is on its way, 3 once the door
// is ordered open at the recall floor, and 0 after the release. Floor 1 is ahead of a car moving
// down from floor 3, so the command names the floor and not 23.
TEST_F(FireServiceTest, FireRecallFromFloorThreeToFloorOneWithItsDoors) {
    watchOutput(1, OUTFN_FIRE_IND);
    watchOutput(2, OUTFN_EVAC_FINISH);
    storeParam.FrSrvcFlr = 1;
    storeParam.kpRDrOpFi = 1;
    placeCar(3, CAR_ZONE_OVER, CAR_DIRECTION_DOWN);
    const Events events = setInput(1, INFN_FIRE_RECALL_1, 1);
    EXPECT_EQ(only(events, "EC evTravelCommand"), Events{"EC evTravelCommand(1)"});
    EXPECT_EQ(only(events, "Grp"), Events{"Grp evElevatorDisable"});
    EXPECT_EQ(sys.io->fireRecallState, 1);
    EXPECT_EQ(output(1), 1);
    // At floor 1 a repeated recall input finds the car there: the main door opens.
    placeCar(1, CAR_ZONE_INFLOOR);
    // The car was placed by hand and no arrival was reported, so the recall input is given again
    // to make IoInterface look at the position.
    EXPECT_EQ(only(input(INFN_FIRE_RECALL_1, 1), "EC evOpenDoor"), Events{"EC evOpenDoor(1,3)"});
    EXPECT_EQ(sys.io->fireRecallState, 3);
    EXPECT_EQ(output(2), 1);
    // Released, the recall ends.
    setInput(1, INFN_FIRE_RECALL_1, 0);
    EXPECT_EQ(sys.io->fireRecallState, 0);
    EXPECT_EQ(output(1), 0);
}

// The two fire floors lie on opposite sides of the car: moving up from floor 2 it has floor 4
// ahead and floor 1 behind, so a command for 4 can only come from the second setting.
TEST_F(FireServiceTest, ActiveSecondRecallSendsTheCarToTheSecondFireFloor) {
    storeParam.FrSrvcFlr = 1;
    storeParam.FrSrvcFlr2 = 4;
    placeCar(2, CAR_ZONE_UNDER, CAR_DIRECTION_UP);
    EXPECT_EQ(only(setInput(2, INFN_FIRE_RECALL_2, 1), "EC evTravelCommand"), Events{"EC evTravelCommand(4)"});
    EXPECT_EQ(IoInterface_queryOperatingMode(sys.io, IO_QUERY_TARGET_FLOOR), 4U);
}

// Floor 9 would be ahead of the car, so there is nothing to stop for and no command goes out. The
// recall itself is active all the same.
TEST_F(FireServiceTest, RecallFloorWithoutServiceTravelGivesNoCommand) {
    storeParam.FrSrvcFlr = 9;  // above the top floor
    placeCar(2, CAR_ZONE_UNDER, CAR_DIRECTION_UP);
    EXPECT_EQ(only(setInput(1, INFN_FIRE_RECALL_1, 1), "EC evTravelCommand"), Events{});
    EXPECT_EQ(sys.io->fireRecallState, 1);
}

// A car moving away from such a floor still stops at the next floor.
TEST_F(FireServiceTest, RecallFloorWithoutServiceTravelBehindTheCarStopsItAtTheNextFloor) {
    storeParam.FrSrvcFlr = 9;
    placeCar(4, CAR_ZONE_OVER, CAR_DIRECTION_DOWN);
    EXPECT_EQ(only(setInput(1, INFN_FIRE_RECALL_1, 1), "EC evTravelCommand"), Events{"EC evTravelCommand(23)"});
}

// Two recall inputs are active, and releasing the first must not end the recall while the second
// remains.
TEST_F(FireServiceTest, ReleaseKeepsTheRecallWhileAnotherRecallOrTheResetInputExists) {
    setInput(1, INFN_FIRE_RECALL_1, 1);
    setInput(2, INFN_BR1_FIRE, 1);
    ASSERT_NE(sys.io->fireRecallState, 0);
    setInput(1, INFN_FIRE_RECALL_1, 0);
    EXPECT_NE(sys.io->fireRecallState, 0);

    // With "FireMan.Reset" assigned only the reset input ends it, and not while "BR1  Fire" is active.
    assignInput(3, INFN_FIREMAN_RESET, 0);
    // Now no recall input is active, which would end the recall if the reset input were not
    // assigned.
    setInput(2, INFN_BR1_FIRE, 0);
    EXPECT_NE(sys.io->fireRecallState, 0);
    setInput(2, INFN_BR1_FIRE, 1);
    setInput(3, INFN_FIREMAN_RESET, 1);
    EXPECT_NE(sys.io->fireRecallState, 0);
    // With this input inactive, the reset is given a second time; the first one was refused and is
    // not remembered.
    assignInput(2, INFN_BR1_FIRE, 0);
    setInput(3, INFN_FIREMAN_RESET, 1);
    EXPECT_EQ(sys.io->fireRecallState, 0);
}

// The car already stands at the floor the input names, so firemanState goes straight to 2 instead
// of 1, the state of a car still on its way. The first argument of evOpenDoor is the side: 0 comes
// from the input, and 2 stands for both doors at the release.
TEST_F(FireServiceTest, FiremanServiceAtTheFiremanFloorOpensTheInputsSide) {
    watchOutput(1, OUTFN_FIRECTRL_IND);
    placeCar(2, CAR_ZONE_INFLOOR);
    const Events events = input(INFN_FIREMAN_V1, 1, 2, 0);
    EXPECT_EQ(sys.io->firemanState, 2);
    EXPECT_EQ(sys.io->firemanFloor, 2);
    EXPECT_EQ(only(events, "EC evOpenDoor"), Events{"EC evOpenDoor(0,8)"});
    EXPECT_EQ(only(events, "Grp"), Events{"Grp evElevatorDisable"});
    EXPECT_EQ(output(1), 1);
    // Released at the floor, the service ends with both doors open.
    EXPECT_EQ(only(input(INFN_FIREMAN_V1, 0, 2, 0), "EC evOpenDoor"), Events{"EC evOpenDoor(2,3)"});
    EXPECT_EQ(sys.io->firemanState, 0);
    EXPECT_EQ(output(1), 0);
}

// The same choice as for the priority key: the floor if it is ahead, otherwise 23. At floor 2 and
// moving down, the car has floor 3 behind it and gets 23.
TEST_F(FireServiceTest, FiremanServiceSendsAMovingCarToTheFiremanFloor) {
    struct Row {
        const char* name;
        uint32_t direction;
        int8_t carAt;
        Events commands;
    };
    storeParam.FrSrvcFlr = 3;  // the input has no floor
    const Row rows[] = {
        {"up below it", CAR_DIRECTION_UP, 2, {"EC evTravelCommand(3)"}},
        {"up past it", CAR_DIRECTION_UP, 4, {"EC evTravelCommand(23)"}},
        {"down below it", CAR_DIRECTION_DOWN, 2, {"EC evTravelCommand(23)"}},
        {"down above it: the floor, as the fire recall", CAR_DIRECTION_DOWN, 5, {"EC evTravelCommand(3)"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        placeCar(row.carAt, CAR_ZONE_UNDER, row.direction);
        EXPECT_EQ(only(input(INFN_FIREMAN_V2, 1), "EC evTravelCommand"), row.commands);
        EXPECT_EQ(sys.io->firemanState, 1);
        // Written directly, so that the next row begins without a fireman service and no release
        // commands are queued in between.
        sys.io->firemanState = FIREMAN_NONE;
    }
}

// The button does not start the service itself. IoInterface turns it into an evInputFunction event
// to itself, whose second argument follows the button, 1 when pressed and 0 when released;
// handling that event sets firemanState.
TEST_F(FireServiceTest, ExternalFiremanButtonStartsFiremanServiceAtTheRecallFloor) {
    sys.io->fireRecallState = FIRE_RECALL_DOOR_OPENED;
    EXPECT_EQ(only(input(INFN_FIREMAN_EXT_PB, 1), "Io"), Events{"Io evInputFunction(47,1,0,3)"});
    EXPECT_EQ(sys.io->firemanState, 3);
    EXPECT_EQ(only(input(INFN_FIREMAN_EXT_PB, 0), "Io"), Events{"Io evInputFunction(47,0,0,3)"});
    // The recall was set by hand and no input belongs to it, so it is also taken back by hand.
    sys.io->fireRecallState = FIRE_RECALL_NONE;
}

// The same key input starts the service when no recall is active; here the priority region has to
// stay idle.
TEST_F(FireServiceTest, PriorityKeyIsIgnoredDuringAFireRecall) {
    sys.io->fireRecallState = FIRE_RECALL_RUNNING;
    input(INFN_PRIO_ONE_TR, 1);
    EXPECT_EQ(sys.io->PriorityService_active, IoInterface_PriorityIdle);
    sys.io->fireRecallState = FIRE_RECALL_NONE;
}

}  // namespace
