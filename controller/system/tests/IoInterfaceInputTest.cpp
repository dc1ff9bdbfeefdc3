// The input entry and dispatch of IoInterface on a whole system: the routing of input changes, the
// dispatch table, the chain order of the safety-circuit points, the programmable terminals on the way,
// the swing-door tracker and the start-up gate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "controller/car/CarState.h"
#include "controller/car/DoorTypes.h"
#include "controller/car/ElevatorControl.h"
#include "controller/system/ElevatorSystem.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoPoints.h"
#include "testsupport/CarDoorDriver.h"
#include "controller/system/params/ParameterRecords.h"
#include "controller/system/tests/IoInterfaceQueuedEvents.h"
#include "testsupport/ManualFramework.h"

using Events = std::vector<std::string>;

namespace {

// The simulated installation's nodes: node 9 is floor 1 on the main side, first in the chain; node 3 is
// floor 3 on the secondary side, fourth in the chain.
constexpr int32_t NODE_FLOOR_1_MAIN = 9;
// The side differs from node 9 on purpose, so that side 0 and side 1 both appear in the expected
// events.
constexpr int32_t NODE_FLOOR_3_SEC = 3;
constexpr int32_t NODE_SPARE = 16;  // not in the simulated installation

// Side is 1 for main and 0 for secondary, and order is the position in the safety chain, where 1
// to 16 are valid. The value is stored unchecked, which lets tests pass positions outside that
// range.
void setNode(int32_t node, int8_t floor, int8_t side, int8_t order) {
    storeParam.floorNodeTable[node] = {floor, side, order};
}

class IoInterfaceInputTest : public IoInterfaceFixture {
protected:
    // Feeds one change in as this elevator's own and returns the events it queued. Callers compare
    // the result with the events of that single change, so it must be called once per change and
    // in sequence.
    Events change(int32_t point, int32_t raw) {
        IoInterface_inputChanged(sys.io, point, raw);
        return sent();
    }
};

// Checks who acts on a change that reaches several elevators. The result depends on the elevator
// the change came from, on which one owns the landing buttons and on whether floor extra inputs
// are shared.
TEST_F(IoInterfaceInputTest, RoutesEachInputClassBySourceAndOwner) {
    const int32_t callUpNode9 = IN_CALL_UP_NODE + NODE_FLOOR_1_MAIN;
    const int32_t callDownNode16 = IN_CALL_DOWN_NODE + NODE_SPARE;
    const int32_t extraInputNode9 = IN_FLOOR_EXTRA_BASE + 2 * NODE_FLOOR_1_MAIN - 1;
    struct Row {
        const char* name;
        uint8_t own;
        // Number of the elevator that owns the landing buttons.
        int8_t locCB;
        uint8_t grpEXIN1;
        uint8_t source;
        int32_t point;
        Events expected;
        int8_t identity = 0;  // chosen in the menu after the host passed `own`; 0 for none
    };
    // The two call events number the direction differently: evLandingCall has 0 for up and 1 for
    // down, evGroupLandingCall has 2 and 3. That is why the same button at node 9 gives (1,1,0,1)
    // when dispatched locally and (1,1,2,1) when it goes through the group.
    const Row rows[] = {
        {"owner's own landing call is dispatched", 1, 1, 0, 1, callUpNode9, {"Grp evLandingCall(1,1,0,1)"}},
        {"owner receives a call from elevator 2", 1, 1, 0, 2, callUpNode9, {"Grp evGroupLandingCall(1,1,2,1)"}},
        {"elevator 3 drops the owner's call", 3, 1, 0, 1, callUpNode9, {}},
        // Elevator 4 is outside the group of three: it serves its own landing calls, and no other car does.
        {"elevator 4's own landing call is dispatched", 4, 1, 0, 4, callUpNode9, {"Grp evLandingCall(1,1,0,1)"}},
        {"elevator 4 drops the owner's call", 4, 1, 0, 1, callUpNode9, {}},
        {"the owner drops elevator 4's call", 1, 1, 0, 4, callUpNode9, {}},
        {"elevator 2 drops elevator 4's call", 2, 1, 0, 4, callUpNode9, {}},
        {"non-owner's own call goes to its group control",
         2,
         1,
         0,
         2,
         callUpNode9,
         {"Grp evGroupLandingCall(1,1,2,1)"}},
        {"call down at node 16 carries node 16", 2, 1, 0, 2, callDownNode16, {"Grp evGroupLandingCall(7,0,3,1)"}},
        {"non-owner's other own input is dispatched", 2, 1, 0, 2, IN_CAR_ALARM_BUTTON, {"EC evAlarmButton(1)"}},
        {"shared floor extra input of another elevator", 2, 1, 1, 1, extraInputNode9, {"Io evInputFunction(20,1,1,1)"}},
        {"unshared floor extra input of another elevator", 2, 1, 0, 1, extraInputNode9, {}},
        {"another elevator's other input", 2, 1, 1, 1, IN_CAR_ALARM_BUTTON, {}},
        // After an identity change the host's own changes still come under its number and count as the
        // identity's; the other copies' are checked against the identity.
        {"own input after an identity change", 1, 1, 0, 1, IN_CAR_ALARM_BUTTON, {"EC evAlarmButton(1)"}, 2},
        {"own landing call, the identity owns the buttons", 1, 2, 0, 1, callUpNode9, {"Grp evLandingCall(1,1,0,1)"}, 2},
        {"own landing call, another elevator owns them",
         1,
         3,
         0,
         1,
         callUpNode9,
         {"Grp evGroupLandingCall(1,1,2,1)"},
         2},
        {"a copy numbered as the identity", 1, 1, 0, 2, IN_CAR_ALARM_BUTTON, {"EC evAlarmButton(1)"}, 2},
        {"another copy's input after an identity change", 1, 1, 1, 3, IN_CAR_ALARM_BUTTON, {}, 2},
    };
    // Floor 7 and side 0 come back in the call-down row as evGroupLandingCall(7,0,3,1), which
    // proves that the place is looked up in the node table.
    setNode(NODE_SPARE, 7, 0, 0);
    // Index 17 is the first extra input of node 9. Its code 20 returns in the event together with
    // the level, floor 1 and side 1.
    storeParam.EXINFlr[2 * NODE_FLOOR_1_MAIN - 1] = 20;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        IoInterface_setElevatorNumber(sys.io, row.own);
        // Written after the host's number has been set, so the two differ as they do once the menu
        // has chosen another identity. The menu's number then decides ownership, while the host's
        // number still marks its own changes.
        if (row.identity != 0) storeParam.elevid = row.identity;
        storeParam.locCB = row.locCB;
        storeParam.grpEXIN1 = row.grpEXIN1;
        IoInterface_guiInput(sys.io, row.source, row.point, 1);
        EXPECT_EQ(sent(), row.expected);
    }
}

// The system is built but never started. An input arriving in that phase must queue nothing, and a
// null interface must be accepted and ignored.
TEST(IoInterfaceEntry, IgnoresInputUntilItsBehaviourHasStarted) {
    SystemHarness sys;
    sys.Build();
    sys.io->startupSeconds = 1;  // the gate of the start-up region alone would not hold
    IoInterface_guiInput(sys.io, 1, IN_CAR_ALARM_BUTTON, 1);
    IoInterface_guiInput(nullptr, 1, IN_CAR_ALARM_BUTTON, 1);
    EXPECT_EQ(queuedEvents(sys), Events{});
}

// Init must leave the links empty, because they are filled in later when the whole system is put
// together.
TEST(IoInterfaceFrame, InitLeavesTheDispatcherIdleAndUnlinked) {
    ManualFramework fw;
    IoInterface io;
    IoInterface_init(&io, fw.mainTask());
    EXPECT_EQ(io.redirectSlot, 0);
    EXPECT_EQ(io.lowTopSide, 3);
    // 100 lies beyond all 16 chain positions, so the first swing door that opens counts as nearer
    // to the start and is taken.
    EXPECT_EQ(io.openSwgOrder, 100);
    const void* links[] = {io.itsBattery, io.itsElevatorControl, io.itsCarDoorSimulator, io.itsControlFunction,
                           io.itsLcdMenu, io.itsSupervision,     io.itsGroupControl};
    for (const void* link : links) EXPECT_EQ(link, nullptr);
    // Both states are moved away from 0 first, so the expectations below show that
    // IoInterface_initStates resets them and does not merely find them at 0.
    io.rootState_subState = 1;
    io.StartUp_active = 2;
    IoInterface_initStates(&io);
    EXPECT_EQ(io.rootState_subState, 0);
    EXPECT_EQ(io.StartUp_active, 0);
    // Init tied the interface to the framework's main task. It is cleaned up while the framework
    // still exists, and since it was declared later it is also destroyed first.
    IoInterface_cleanup(&io);
}

// After the start, changes are dropped until startupSeconds reaches 1. Even an open power supply
// contact is ignored in that time, and the changes are lost, not kept for later.
TEST(IoInterfaceEntry, DropsEveryChangeDuringTheFirstSecond) {
    SystemHarness sys;
    sys.Build();
    sys.Start();
    // The first half of the test means something only while the gate is still closed, so the test
    // stops here if the first second has already passed.
    ASSERT_EQ(sys.io->startupSeconds, 0);
    IoInterface_inputChanged(sys.io, IN_POWER_SUPPLY, 0);
    IoInterface_inputChanged(sys.io, IN_CAR_ALARM_BUTTON, 1);
    EXPECT_EQ(queuedEvents(sys), Events{});

    // Time is advanced by hand for at most 50 ticks. Without reaching the first second the alarm
    // below would be dropped as well, so the test ends here if the limit is hit.
    ASSERT_GE(sys.fw.ticksUntil([&] { return sys.io->startupSeconds >= 1; }, 50), 0);
    IoInterface_inputChanged(sys.io, IN_CAR_ALARM_BUTTON, 1);
    EXPECT_EQ(queuedEvents(sys), Events{"EC evAlarmButton(1)"});
    sys.fw.runUntilIdle();
}

// Sends one change per row and compares the complete event list, including its order and the empty
// lists for points that must stay silent.
TEST_F(IoInterfaceInputTest, DispatchesEachRowOfTheTable) {
    struct Row {
        const char* name;
        int32_t point;
        int32_t raw;
        Events expected;
        // Door type of the main side, written before the change because the same contact means
        // different things for different types. The contact 83, for example, reports a door only
        // for type 4 and nothing for type 1.
        int8_t doorMain = 1;
        int8_t doorSecondary = 1;
    };
    // A point of the safety chain tells the menu about every change but tells supervision
    // evSafetyCircuitOpen only when it opens, and these come before the point's own events. Point
    // 231 informs the menu too, yet opening it sends no evSafetyCircuitOpen to supervision.
    const Row rows[] = {
        {"power supply open",
         1,
         0,
         {"Sup evSafetyCircuitOpen(1)", "Menu evSafetyCircuitOpen(0)", "Battery evInputSignal(1,0)",
          "Sup evInputSignal(1,0)"}},
        {"emergency stop closed", 2, 1, {"Menu evSafetyCircuitOpen(0)", "Sup evInputSignal(2,1)"}},
        {"safety point without a row", 4, 0, {"Sup evSafetyCircuitOpen(4)", "Menu evSafetyCircuitOpen(0)"}},
        {"main car door closed", 16, 1, {"Menu evSafetyCircuitOpen(0)", "EC evRightDoorClosed"}},
        {"main car door of a swing door", 16, 1, {"Menu evSafetyCircuitOpen(0)"}, 2},
        {"main car door opens, inspection off", 16, 0, {"Sup evSafetyCircuitOpen(16)", "Menu evSafetyCircuitOpen(0)"}},
        {"secondary car door closed",
         17,
         1,
         {"Menu evSafetyCircuitOpen(0)", "EC evInputSignal(17,1)", "EC evLeftDoorClosed", "EC evRightDoorClosed"}},
        {"secondary car door closed, main only",
         17,
         1,
         {"Menu evSafetyCircuitOpen(0)", "EC evInputSignal(17,1)", "EC evRightDoorClosed"},
         1,
         0},
        {"landing swing door closed", 34, 1, {"Menu evSafetyCircuitOpen(0)", "EC evSwingDoorClosed"}},
        {"landing swing door opened",
         34,
         0,
         {"Sup evSafetyCircuitOpen(34)", "Menu evSafetyCircuitOpen(0)", "EC evSwingDoorOpened"}},
        {"main lock closed", 35, 1, {"Menu evSafetyCircuitOpen(0)", "EC evRightDoorClosed", "Sup evInputSignal(35,1)"}},
        {"secondary lock closed",
         36,
         1,
         {"Menu evSafetyCircuitOpen(0)", "EC evLeftDoorClosed", "EC evRightDoorClosed", "Sup evInputSignal(36,1)"}},
        {"secondary lock opened",
         36,
         0,
         {"Sup evSafetyCircuitOpen(36)", "Menu evSafetyCircuitOpen(0)", "Sup evInputSignal(36,0)"}},
        {"safety circuit ok", 53, 1, {"Menu evSafetyCircuitOpen(0)", "Sup evInputSignal(53,1)"}},
        {"first car button", 56, 1, {"EC evCarButton(56,1)"}},
        {"last car button released", 71, 0, {"EC evCarButton(71,0)"}},
        {"door button", 75, 1, {"EC evDoorButton(75,1)"}},
        {"overbridge relay", 81, 1, {"Sup evInputSignal(81,1)", "EC evInputSignal(81,1)"}},
        {"main door open", 82, 1, {"EC evRightDoorOpened"}},
        {"main door no longer open", 82, 0, {}},
        {"secondary door open", 85, 1, {"EC evLeftDoorOpened"}},
        {"main car door closed (type 4)", 83, 1, {"EC evRightDoorClosed"}, DOOR_TYPE_SWING_CAR_DOOR},
        {"main car door opened (type 4)", 83, 0, {"EC evOpenDoor(1,5)"}, DOOR_TYPE_SWING_CAR_DOOR},
        {"main car door contact (type 1)", 83, 0, {}},
        {"secondary car door opened (type 4)", 86, 0, {"EC evOpenDoor(0,5)"}, 1, DOOR_TYPE_SWING_CAR_DOOR},
        {"main reversal, door type 4 unlocked",
         84,
         1,
         {"Sup evStopTravel", "EC evOpenDoor(1,4)"},
         DOOR_TYPE_SWING_CAR_DOOR},
        {"secondary reversal, door type 1", 87, 1, {"EC evOpenDoor(0,4)"}},
        {"reversal released", 87, 0, {}},
        {"alarm button", 89, 1, {"EC evAlarmButton(1)"}},
        {"cabin extra input 1", 90, 1, {"Io evInputFunction(26,1,0,3)", "Sup evInputFunction(26,1,0,3)"}},
        {"inspection switch", 98, 0, {"Sup evInputSignal(98,0)"}},
        {"landing call up at node 9", IN_CALL_UP_NODE + NODE_FLOOR_1_MAIN, 1, {"Grp evLandingCall(1,1,0,1)"}},
        {"landing call down at node 3", IN_CALL_DOWN_NODE + NODE_FLOOR_3_SEC, 0, {"Grp evLandingCall(3,0,1,0)"}},
        {"floor extra input 2 of node 3",
         IN_FLOOR_EXTRA_BASE + 2 * NODE_FLOOR_3_SEC,
         1,
         {"Io evInputFunction(22,1,3,0)"}},
        {"recall safety circuit open", 231, 0, {"Menu evSafetyCircuitOpen(0)", "Sup evInputSignal(231,0)"}},
        {"control extra input 1", 238, 1, {"Io evInputFunction(52,1,0,3)", "Sup evInputFunction(52,1,0,3)"}},
        {"control extra input 5", 250, 0, {"Io evInputFunction(53,0,0,3)", "Sup evInputFunction(53,0,0,3)"}},
        {"mains power lost", 241, 0, {"Battery evBatteryOff"}},
        {"mains power back", 241, 1, {}},
        {"minimum load", 244, 1, {"Grp evElevatorDisable", "Sup evInputSignal(244,1)"}},
        {"recall switch", 245, 1, {"Sup evInputSignal(245,1)"}},
        {"phase control", 263, 1, {"Sup evInputSignal(263,1)"}},
        {"oil temperature", 273, 1, {"Sup evInputSignal(273,1)", "Grp evElevatorDisable"}},
        {"point without a row", 88, 1, {}},
        {"motor temperature", 271, 1, {"Grp evElevatorDisable"}},
        {"point 0", 0, 1, {}},
        {"point 274", 274, 1, {}},
        {"negative point", -3, 1, {}},
        {"point outside the image", 400, 1, {}},
    };
    // Each extra input gets its own code, so an event shows which field it was read from. Index 6
    // is the second extra input of node 3 and gives code 22 with floor 3 and side 0.
    storeParam.EXINCab[1] = 26;
    storeParam.EXINCtrl[1] = 52;
    storeParam.EXINCtrl[5] = 53;
    storeParam.EXINFlr[2 * NODE_FLOOR_3_SEC] = 22;
    // The inspection handle off and both car doors unlocked.
    storeInput(IN_INSPECTION_HANDLE, 0);
    storeInput(IN_CAR_DOOR_MAIN_LOCKED, 0);
    storeInput(IN_CAR_DOOR_SEC_LOCKED, 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        storeParam.DrR = row.doorMain;
        storeParam.DrL = row.doorSecondary;
        EXPECT_EQ(change(row.point, row.raw), row.expected);
    }
}

// Opening a car door contact reports evCarDoorContactChanged only if its companion contact is at
// 1: the main door looks at point 15, the secondary door at point 16.
TEST_F(IoInterfaceInputTest, CarDoorContactChangesOnlyWithTheOtherContactClosed) {
    struct Row {
        const char* name;
        int32_t point;
        int32_t otherContact;
        int32_t otherValue;
        Events expected;
    };
    const Row rows[] = {
        {"main door, inspection handle on",
         16,
         15,
         1,
         {"Sup evSafetyCircuitOpen(16)", "Menu evSafetyCircuitOpen(0)", "EC evCarDoorContactChanged"}},
        {"main door, inspection handle off", 16, 15, 0, {"Sup evSafetyCircuitOpen(16)", "Menu evSafetyCircuitOpen(0)"}},
        {"secondary door, main door closed",
         17,
         16,
         1,
         {"Sup evSafetyCircuitOpen(17)", "Menu evSafetyCircuitOpen(0)", "EC evInputSignal(17,0)",
          "EC evCarDoorContactChanged"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The companion is written straight into the stored inputs and not sent as a change, so it
        // adds no events of its own to the row.
        storeInput(row.otherContact, row.otherValue);
        EXPECT_EQ(change(row.point, 0), row.expected);
    }
}

// A reversal always asks for the door to open, but only with a door that is already open does it
// also restart the open time. The table test above shows the closed case, with the open command
// alone.
TEST_F(IoInterfaceInputTest, ReversalRestartsTheOpenTimeOfAnOpenDoor) {
    car_doors::bringIntoService(sys);
    // Asserted, because with the door still shut the second event would be missing for a reason
    // that has nothing to do with the reversal.
    ASSERT_TRUE(car_doors::openDoor(sys, 1));
    EXPECT_EQ(change(IN_DOOR_MAIN_REVERSE, 1), (Events{"EC evOpenDoor(1,4)", "EC evRestartDoorOpenTime"}));
    // This global outlives the system built for the test, so it is cleared here to keep an active
    // car node from reaching later tests.
    carNodeActive = 0;
}

// A press sends the event of the key first and the general evKeyPressed after it. A release is the
// same event for the keys in the list, and the toggle key is the exception because its release
// sends nothing.
TEST_F(IoInterfaceInputTest, PanelKeysReachTheMenu) {
    struct Row {
        int32_t point;
        const char* pressed;
    };
    const Row keys[] = {{252, "evKeyDown"},       {253, "evKeyEsc"}, {254, "evKeyTravelUp"},
                        {255, "evKeyTravelDown"}, {258, "evKeyOk"},  {259, "evKeyUp"}};
    for (const Row& key : keys) {
        SCOPED_TRACE(key.pressed);
        EXPECT_EQ(change(key.point, 1), (Events{std::string("Menu ") + key.pressed, "Menu evKeyPressed"}));
        EXPECT_EQ(change(key.point, 0), Events{"Menu evKeyReleased"});
    }
    EXPECT_EQ(change(IN_KEY_TOGGLE, 1), (Events{"Menu evKeyCallLock", "Menu evKeyPressed"}));
    EXPECT_EQ(change(IN_KEY_TOGGLE, 0), Events{});
}

// Full load stretches the door open time of both sides to five times the setting: 5 s becomes
// 25000 ms. Releasing the input brings back the plain 5000 ms and switches the indicator off.
TEST_F(IoInterfaceInputTest, FullLoadSetsTheDoorOpenTimesAndItsIndicator) {
    ElevatorControl* ec = ElevatorSystem_getElevatorControl(sys.system);
    storeParam.AutTmOpn = 5;
    // Places the full load indicator on control extra output 1, the output read back below.
    storeParam.EXOUTCtr[1] = OUTFN_FULLOAD_IND;
    EXPECT_EQ(change(IN_FULL_LOAD, 1),
              (Events{"EC evPosSetFloorChanged", "EC evRestartDoorOpenTime", "EC evRestartDoorOpenTime"}));
    EXPECT_EQ(ec->rightDoorOpenTime, 25000);
    EXPECT_EQ(ec->leftDoorOpenTime, 25000);
    EXPECT_EQ(host.Output(OUT_CTRL_EXTRA_BASE + 1), 1);

    change(IN_FULL_LOAD, 0);
    EXPECT_EQ(ec->rightDoorOpenTime, 5000);
    EXPECT_EQ(host.Output(OUT_CTRL_EXTRA_BASE + 1), 0);

    // An open time from a setup file that does not fit in milliseconds is held at the largest.
    storeParam.AutTmOpn = 1000000;
    change(IN_FULL_LOAD, 1);
    EXPECT_EQ(ec->rightDoorOpenTime, INT32_MAX);
}

// Supervision gets a position along the whole chain and not the point number. Fixed points keep
// their number, shaft doors follow as 17 plus the node's order, and their locks as 36 plus it.
// Node 9 with order 1 gives 18, node 3 with order 4 gives 40.
TEST_F(IoInterfaceInputTest, ReportsTheChainOrderOfAnOpenedSafetyPoint) {
    struct Row {
        const char* name;
        int32_t point;
        int32_t order;
    };
    setNode(NODE_SPARE, 7, 0, 20);  // a chain position beyond the chain's 16
    // A negative order must not be added to the base, as 17 - 2 would name position 15, which
    // belongs to a fixed point. Such nodes, like those with order 0 or above 16, report 54, one
    // past the last position.
    setNode(15, 6, 0, -2);
    const Row rows[] = {
        {"fixed point 1", 1, 1},
        {"fixed point 17", 17, 17},
        {"swing door", 34, 34},
        {"fixed point 36", 36, 36},
        {"last point", 53, 53},
        {"shaft door of node 9, first in the chain", IN_SHAFT_DOOR_NODE + NODE_FLOOR_1_MAIN, 18},
        {"shaft door lock of node 3, fourth", IN_SHAFT_DOOR_LOCK_NODE + NODE_FLOOR_3_SEC, 40},
        {"shaft door of a node not in the chain", IN_SHAFT_DOOR_NODE + 1, 54},
        {"shaft door of a node before the chain", IN_SHAFT_DOOR_NODE + 15, 54},
        {"shaft door lock of a node beyond the chain", IN_SHAFT_DOOR_LOCK_NODE + NODE_SPARE, 54},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Events events = change(row.point, 0);
        // events.front() on an empty vector is undefined behaviour, so the test must stop here if
        // nothing was sent.
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front(), "Sup evSafetyCircuitOpen(" + std::to_string(row.order) + ")");
    }
}

// Follows a change through the slots before it is dispatched. A function code turns it into
// evInputFunction and suppresses the terminal's standard meaning, while 78 plus a point dispatches
// it as that point.
TEST_F(IoInterfaceInputTest, ProgrammableTerminalsChangeWhatAChangeMeans) {
    constexpr int32_t TERMINAL = 260;
    storeParam3.StdInp[0] = 261;  // slot 0 in use opens the slots
    storeParam3.ExInp[0] = 5;
    struct Row {
        const char* name;
        int32_t point;
        uint32_t slot2Terminal;
        uint32_t slot2Code;
        Events expected;
    };
    // In the fourth row the alarm button lives on terminal 260, so its own terminal stays silent
    // and one press cannot raise two alarms. In the last row terminal 400 is outside the image, so
    // the slot moves nothing and the button keeps its meaning.
    const Row rows[] = {
        {"a function terminal reports its function only",
         TERMINAL,
         TERMINAL,
         30,
         {"Io evInputFunction(30,1,0,3)", "Sup evInputFunction(30,1,0,3)"}},
        {"the alarm button's terminal with a function sends no alarm",
         IN_CAR_ALARM_BUTTON,
         IN_CAR_ALARM_BUTTON,
         30,
         {"Io evInputFunction(30,1,0,3)", "Sup evInputFunction(30,1,0,3)"}},
        {"a terminal carrying the alarm button", TERMINAL, TERMINAL, 78 + IN_CAR_ALARM_BUTTON, {"EC evAlarmButton(1)"}},
        {"the alarm button's own terminal, moved away", IN_CAR_ALARM_BUTTON, TERMINAL, 78 + IN_CAR_ALARM_BUTTON, {}},
        {"a terminal carrying a point outside the image", TERMINAL, TERMINAL, 78 + 400, {}},
        {"a slot whose terminal is outside the image is free",
         IN_CAR_ALARM_BUTTON,
         400,
         78 + IN_CAR_ALARM_BUTTON,
         {"EC evAlarmButton(1)"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        storeParam3.StdInp[2] = row.slot2Terminal;
        storeParam3.ExInp[2] = row.slot2Code;
        EXPECT_EQ(change(row.point, 1), row.expected);
    }
    // Without slot 0 the other slots are not consulted.
    storeParam3.StdInp[0] = 0;
    storeParam3.StdInp[2] = TERMINAL;
    storeParam3.ExInp[2] = 30;
    EXPECT_EQ(change(TERMINAL, 1), Events{});
}

// The tracker keeps one door, the one nearest the chain start, as floor times ten plus side: floor
// 2 on the main side is 21, floor 3 on the secondary side is 30.
TEST_F(IoInterfaceInputTest, TracksTheOpenSwingDoorNearestTheChainStart) {
    const auto contact = [](int32_t node) { return IN_SHAFT_DOOR_NODE + node; };
    struct Step {
        const char* name;
        int32_t point;
        int32_t raw;
        int8_t openSwgAt;
        int32_t openSwgOrder;
    };
    // Chain positions of the simulated installation: 1 node 9 (floor 1 main), 2 node 10 (floor 2 main),
    // 3 node 2 (floor 2 secondary), 4 node 3 (floor 3 secondary), 5 node 12 (floor 4 main).
    const Step steps[] = {
        {"door of position 4 opens", contact(3), 0, 30, 4},
        {"door of position 2 opens", contact(10), 0, 21, 2},
        {"door of position 4 opens again: not nearer", contact(3), 0, 21, 2},
        {"door of position 2 closes: the next position", contact(10), 1, 20, 3},
        {"door of position 4 closes", contact(3), 1, 41, 5},
        {"door of position 1 closes: too far before", contact(9), 1, 41, 5},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        change(step.point, step.raw);
        EXPECT_EQ(openSwgAt, step.openSwgAt);
        EXPECT_EQ(sys.io->openSwgOrder, step.openSwgOrder);
    }
}

TEST_F(IoInterfaceInputTest, SwingDoorTrackerStaysInsideTheChainTable) {
    struct Row {
        const char* name;
        int8_t order;
    };
    // Closing the door looks up the node at the next chain position, which lies outside the table.
    const Row rows[] = {{"the last chain position", 16}, {"a position before the chain", -5}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The value from the previous row would otherwise take part in the comparison. 100 makes
        // the door opened next the nearest one in both rows.
        sys.io->openSwgOrder = 100;
        setNode(NODE_SPARE, 7, 0, row.order);
        change(IN_SHAFT_DOOR_NODE + NODE_SPARE, 0);
        // Floor 7 on side 0 gives 70, even though the order is at or outside the limits of the
        // chain.
        EXPECT_EQ(openSwgAt, 70);
        change(IN_SHAFT_DOOR_NODE + NODE_SPARE, 1);
        // The next position is 17 or -4 and no node can be looked up there, so the place becomes 0
        // while the order still moves on by one.
        EXPECT_EQ(openSwgAt, 0);
        EXPECT_EQ(sys.io->openSwgOrder, row.order + 1);
    }
}

// The closed limit of the main door operator reaches car control only for a car door that follows its swing door:
// reached it reports the door closed, left it reports the door found open.
TEST_F(IoInterfaceInputTest, TheClosedLimitCountsForCarDoorsThatFollowTheirSwingDoor) {
    // The stored lock contact is held at 0 for all rows, so the door type is the only thing that
    // varies between them.
    storeInput(IN_CAR_DOOR_MAIN_LOCKED, 0);
    for (const DoorTypeRow& row : DOOR_TYPE_ROWS) {
        SCOPED_TRACE(static_cast<int>(row.type));
        storeParam.DrR = row.type;
        // The expectation comes from the same predicate over the door type table, so a type added
        // to that table is covered here without a new row.
        const bool follows = DoorType_carDoorFollowsSwingDoor(row.type);
        EXPECT_EQ(change(IN_DOOR_MAIN_CLOSED, 1), follows ? Events{"EC evRightDoorClosed"} : Events{});
        EXPECT_EQ(change(IN_DOOR_MAIN_CLOSED, 0), follows ? Events{"EC evOpenDoor(1,5)"} : Events{});
    }
}

// With the menu's debug level at 3, a change of the main lock contact leaves a trace line made of
// the point number and the raw value, here point 35 and 1.
TEST_F(IoInterfaceInputTest, TracesTheCarDoorContacts) {
    sys.system->lcdMenu.debugLevel = 3;
    change(IN_CAR_DOOR_MAIN_LOCKED, 1);
    const std::vector<std::string> lines = host.DebugLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Id=35=1"), lines.end());
}

}  // namespace
