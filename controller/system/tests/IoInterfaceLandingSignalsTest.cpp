// IoInterface's call inputs, landing signals (here lamps, "Send to" and door inputs) and special inputs.
#include <gtest/gtest.h>

#include "controller/car/ElevatorControl.h"
#include "controller/system/ElevatorSystem.h"
#include "controller/system/IoInterfaceStatechart.h"
#include "controller/system/tests/IoInterfaceServiceRegionsTestFixture.h"

namespace {

// Car control's travelReason and doorClosed are state that outlives a single input, so the fixture
// sets them back by hand after each test; a test may write through ec without cleaning up itself.
class LandingSignalsTest : public IoSpecialServicesTest {
protected:
    void SetUp() override {
        IoSpecialServicesTest::SetUp();
        // The elevator control is looked up only after the base SetUp has run, because the lookup
        // goes through sys.system.
        ec = ElevatorSystem_getElevatorControl(sys.system);
    }
    // These tests drive IoInterface's regions and read or set car control's state by hand: the car node
    // stays silent, so node supervision never brings car control's travel and door regions into
    // operation, and they neither run the trips nor report door states of their own.
    void BeforeFirstTick() override { host.SetInput(IN_CAR_NODE_ACTIVE, 0); }
    void TearDown() override {
        // The reset comes before the base TearDown, while ec is still in use by this fixture.
        ec->travelReason = TRAVEL_REASON_NONE;
        ec->doorClosed = 1;
        IoSpecialServicesTest::TearDown();
    }
    ElevatorControl* ec = nullptr;
};

TEST_F(LandingSignalsTest, CallInputsBecomeLandingCalls) {
    // floorDoorSides is shared beyond this test, so the entry is saved here and put back below.
    // EXPECT_EQ does not leave the test on failure, so the restoring line is reached even when a
    // check fails.
    const uint8_t saved = floorDoorSides[3];
    floorDoorSides[3] = 2;
    // The event carries floor, side, kind of call and input level. With 2 in floorDoorSides the
    // main-side call of floor 3 goes out with side 1; with 0, as in the next check, the same input
    // yields side 0.
    EXPECT_EQ(only(input(INFN_CALL_FLOOR_3, 1), "Grp"), Events{"Grp evLandingCall(3,1,1,1)"});
    floorDoorSides[3] = 0;
    EXPECT_EQ(only(input(INFN_CALL_FLOOR_3, 0), "Grp"), Events{"Grp evLandingCall(3,0,1,0)"});
    floorDoorSides[3] = saved;
    // For this function and the key switch, floor and side come from the input's own arguments: 4
    // and 0 here, 2 and 1 below. The third number tells the calls apart, 1 for a plain call and 9
    // for the key switch.
    EXPECT_EQ(only(input(INFN_CALL_ON_FLOORND, 1, 4, 0), "Grp"), Events{"Grp evLandingCall(4,0,1,1)"});
    EXPECT_EQ(only(input(INFN_CALL_W_KEYSW, 1, 2, 1), "Grp"), Events{"Grp evLandingCall(2,1,9,1)"});
}

TEST_F(LandingSignalsTest, HereLampOfTheCarsFloorLightsAndGoesOutWithTheTravel) {
    watchOutput(1, OUTFN_HERELAMP_2);
    watchOutput(2, OUTFN_HERELAMP_5);
    placeCar(2, CAR_ZONE_INUNDER);
    // The lamp follows the position event, so placeCar alone is not enough. Being in the zone just
    // under the floor already counts as being at floor 2.
    take(evCarPositionChanged_create());
    EXPECT_EQ(output(1), 1);
    // Holding the car at its floor keeps it; the travel switches all off.
    placeCar(2, CAR_ZONE_INFLOOR, CAR_DIRECTION_UP);
    hereLampHold = 1;
    take(evCarPositionChanged_create());
    EXPECT_EQ(output(1), 1);
    hereLampHold = 0;
    // Position and direction are the same as in the step before; the cleared hold alone makes the
    // lamp go out.
    take(evCarPositionChanged_create());
    EXPECT_EQ(output(1), 0);
    placeCar(5, CAR_ZONE_INFLOOR);
    take(evCarPositionChanged_create());
    EXPECT_EQ(output(2), 1);
    EXPECT_EQ(output(1), 0);
}

// Three refusals come first, each with one condition changed: the car is already at floor 2, the
// car is moving, or a travel reason is set. The last press meets none of them and places the call.
TEST_F(LandingSignalsTest, SendToPlacesACarCallOnlyFromAnotherFloorAtRest) {
    watchOutput(1, OUTFN_ACKN_SEND_2);
    placeCar(2, CAR_ZONE_INFLOOR);
    EXPECT_EQ(only(input(INFN_SEND_TO_2, 1), "EC"), Events{});
    placeCar(1, CAR_ZONE_INFLOOR, CAR_DIRECTION_UP);
    EXPECT_EQ(only(input(INFN_SEND_TO_2, 1), "EC"), Events{});
    placeCar(1, CAR_ZONE_INFLOOR);
    ec->travelReason = TRAVEL_REASON_CAR_CALL;
    EXPECT_EQ(only(input(INFN_SEND_TO_2, 1), "EC"), Events{});
    ec->travelReason = TRAVEL_REASON_NONE;
    EXPECT_EQ(only(input(INFN_SEND_TO_2, 1), "EC"), Events{"EC evCarButton(57,1)"});
    EXPECT_EQ(output(1), 1);
    // Placing the call moves travelReason from none to 5, which TearDown sets back.
    EXPECT_EQ(ec->travelReason, 5);
}

TEST_F(LandingSignalsTest, DoorInputsOpenAndCloseTheDoorsOfTheirSide) {
    struct Row {
        const char* name;
        int32_t function;
        int32_t level;
        int32_t side;
        Events events;
    };
    // Side 0 maps to the door event of side 2, and side 3 means no side given and so addresses
    // both doors. The order inside each list is checked too, because whole vectors are compared.
    const Row rows[] = {
        {"Close swg Door, side 0", INFN_CLOSE_SWG_DOOR, 1, 0, {"EC evCloseSwingDoorSide2"}},
        {"Close swg Door, no side: both, side 2 first",
         INFN_CLOSE_SWG_DOOR,
         1,
         3,
         {"EC evCloseSwingDoorSide2", "EC evCloseSwingDoorSide1"}},
        // "Open Door": the car door first (special inputs), then the landing swing door; side 3 is both.
        {"Open Door, no side", INFN_OPEN_DOOR, 1, 3, {"EC evOpenDoor(2,4)", "EC evOpenSwingDoor(3,2)"}},
        {"OpenSwg+Emst released with the swing door closed", INFN_OPENSWG_PLUS_EMST, 0, 3, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(only(input(row.function, row.level, 0, row.side), "EC"), row.events);
    }
    // Released, the input also ends Supervision's photocell watch.
    EXPECT_EQ(only(input(INFN_OPENSWG_PLUS_EMST, 0), "Sup"), Events{"Sup evInputFunction(55,0,0,3)"});
}

TEST_F(LandingSignalsTest, OutOfGroupServiceTheSignalsRest) {
    watchOutput(1, OUTFN_ACKN_SEND_2);
    // The disable event moves the region into its disabled state, where "Send to" places no car
    // call. The enable event brings the answer back without any other step, so the same input then
    // yields the call.
    take(evElevatorDisable_create());
    EXPECT_EQ(sys.io->LandingSignals_active, IoInterface_SignalsDisabled);
    EXPECT_EQ(only(input(INFN_SEND_TO_2, 1), "EC evCarButton"), Events{});
    take(evElevatorEnable_create());
    EXPECT_EQ(only(input(INFN_SEND_TO_2, 1), "EC evCarButton"), Events{"EC evCarButton(57,1)"});
}

// The steps share one running system, so each starts from the state the one before has left.
TEST_F(LandingSignalsTest, SpecialInputs) {
    watchOutput(1, OUTFN_OVERLOAD_IND);
    watchOutput(2, OUTFN_OUTPUT);
    EXPECT_EQ(only(input(INFN_OVERLOAD_EXT, 1), "EC"), Events{"EC evOpenDoor(2,3)"});
    EXPECT_EQ(output(1), 1);
    storeInput(IN_MAX_LOAD, 1);  // still at maximum load: the indication stays
    input(INFN_OVERLOAD_EXT, 0);
    EXPECT_EQ(output(1), 1);
    // With maximum load gone as well, releasing the external input again is what puts the
    // indication out.
    storeInput(IN_MAX_LOAD, 0);
    input(INFN_OVERLOAD_EXT, 0);
    EXPECT_EQ(output(1), 0);

    input(INFN_SET_OUTPUT, 1);
    EXPECT_EQ(output(2), 1);
    EXPECT_EQ(only(input(INFN_EMRG_LOW_PB, 1), "EC"), Events{"EC evCarButton(56,1)"});
    input(INFN_CONTCARPANEL, 1);
    EXPECT_EQ(actualError, ERR_V2);

    // "Fulload Ext" sets the open times as input 242 does, held at the largest for a setup-file time that
    // does not fit in milliseconds.
    storeParam.AutTmOpn = 1000000;
    EXPECT_EQ(only(input(INFN_FULLOAD_EXT, 1), "EC"),
              (Events{"EC evPosSetFloorChanged", "EC evRestartDoorOpenTime", "EC evRestartDoorOpenTime"}));
    EXPECT_EQ(ec->rightDoorOpenTime, INT32_MAX);
    EXPECT_EQ(ec->leftDoorOpenTime, INT32_MAX);
    // The release of the input sets the open time anew from the parameter, converted to
    // milliseconds: 5 becomes 5000.
    storeParam.AutTmOpn = 5;
    input(INFN_FULLOAD_EXT, 0);
    EXPECT_EQ(ec->rightDoorOpenTime, 5000);
}

TEST_F(LandingSignalsTest, HiddenDoorContactStopsTheCarWithTheLandingDoorClosed) {
    // The contact acts on level 0, when it opens; closing it again sends the car simulator
    // nothing.
    EXPECT_EQ(only(input(INFN_HID_DOCONT, 0), "CarSim"), Events{"CarSim evSimStop"});
    EXPECT_EQ(only(input(INFN_HID_DOCONT, 1), "CarSim"), Events{});
}

TEST_F(LandingSignalsTest, DisableEvacuationAndPriorityInputs) {
    // The evacuation floor is set to the floor the car stands at, so the disabling inputs can open
    // the door there at once.
    storeParam.EvFlr = 1;
    storeParam.kpDrOpEv = 1;
    placeCar(1, CAR_ZONE_INFLOOR);
    struct Row {
        const char* name;
        int32_t function;
        int32_t level;
        int32_t side;
        Events events;  // to car control and group control
    };
    // Where doors are opened, the first number of evOpenDoor follows the side of the input: side 0
    // stays 0, and side 3, no side, becomes 2. "Disable  Lift" comes from floor 4 while the car is
    // at floor 1, so that row expects no door event.
    const Row rows[] = {
        {"Disable OpDo at the evacuation floor",
         INFN_DISABLE_OPDO,
         1,
         0,
         {"Grp evElevatorDisable", "EC evRefresh", "EC evOpenDoor(0,3)"}},
        {"Disable  Lift from another floor's node", INFN_DISABLE_LIFT, 1, 1, {"Grp evElevatorDisable", "EC evRefresh"}},
        {"EmrgPow Dsbl at the evacuation floor",
         INFN_EMRGPOW_DSBL,
         1,
         3,
         {"Grp evElevatorDisable", "EC evRefresh", "EC evOpenDoor(2,3)"}},
        {"Priority with closed doors", INFN_PRIORITY, 1, 3, {"Grp evElevatorDisable"}},
        {"Emrg.Low PB", INFN_EMRG_LOW_PB, 1, 3, {"EC evCarButton(56,1)"}},
        {"Minload Ext released", INFN_MINLOAD_EXT, 0, 3, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const uint8_t floor = row.function == INFN_DISABLE_LIFT ? 4 : 0;
        Events events = input(row.function, row.level, floor, row.side);
        Events kept;
        // Events to car control and to group control are kept in one list, so their order relative
        // to each other is compared as well.
        for (const std::string& e : events) {
            if (e.rfind("EC", 0) == 0 || e.rfind("Grp", 0) == 0) kept.push_back(e);
        }
        EXPECT_EQ(kept, row.events);
    }
    EXPECT_EQ(ec->evacDoorSide, 1);
}

}  // namespace
