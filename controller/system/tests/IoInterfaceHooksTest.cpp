// The special-function hooks, each at its hook points.
#include "controller/car/CarState.h"
#include "controller/supervision/ErrorLog.h"
#include "controller/system/IoInterfaceHooks.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/tests/IoInterfaceStatechartTestFixture.h"

namespace {

// Calls the special-function hooks of IoInterface directly, without waiting for the statecharts to
// reach the places that call them. A hook gets a point code and sometimes values, and answers by
// its return value, an output, or a shared global such as actualError, upTravelBlockError or
// ucmArmed. Most depend on a function being assigned, so the tests first bind it to an extra input
// or output with controlInput() or controlOutput(). Counters and globals keep their values between
// calls, so the order of calls within a test matters.
constexpr int INPUT = 1;   // control extra input used for the function under test
constexpr int OUTPUT = 1;  // control extra output used for the function under test

class IoInterfaceHooks : public IoStateFixture {
protected:
    // Ticks until Supervision rests in its idle state with no order.
    void waitForSupervisionIdle() {
        const Supervision* supervision = &system()->supervision;
        const int ticks = fw().ticksUntil(
            [&] { return Supervision_isInIdle(supervision) && Supervision_isInWaitOrder(supervision); }, 600);
        // A negative result means that the state was not reached within 600 ticks. ASSERT_GE needs
        // a void function and leaves just this helper, not the calling test.
        ASSERT_GE(ticks, 0) << "Supervision never rests idle";
    }
};

// Another system of the same process starts from zero, not from what this one left behind.
TEST_F(IoInterfaceHooks, GlobalsStartFromZeroInEveryNewSystem) {
    // Values other than zero, so that a variable the restart misses is noticed.
    swgLockTicks = 7;
    oilLevelCount = 3;
    lowTopRelayOn = 1;
    lowTopRelaySteps = 4;
    ucmArmed = 1;
    ucmRefDistance = 0.5f;
    setupLineCount = 9;
    restart();
    EXPECT_EQ(swgLockTicks, 0u);
    EXPECT_EQ(oilLevelCount, 0u);
    EXPECT_EQ(lowTopRelayOn, 0);
    EXPECT_EQ(lowTopRelaySteps, 0u);
    EXPECT_EQ(ucmArmed, 0);
    EXPECT_EQ(ucmRefDistance, 0.0f);
    EXPECT_EQ(setupLineCount, 0u);
}

TEST_F(IoInterfaceHooks, PhaseFailAnswersOnlyWhileItsFunctionIsAssigned) {
    // The same call answers 150 in the first row below; the difference is the assigned input
    // function, not its level.
    EXPECT_EQ(IoInterface_phaseFailHook(io(), IO_HOOK_ERROR_NUMBER, 2), 0u);

    struct Row {
        const char* name;
        int32_t level;
        int32_t point;
        int32_t value;
        uint32_t expected;
    };
    // The error number is replaced at level 0 too, so there the assignment alone counts. Power
    // check, error scan and start check also need the level at 1.
    const Row rows[] = {
        {"start signal error 2 becomes 150", 0, IO_HOOK_ERROR_NUMBER, 2, 150},
        {"start signal error 22 becomes 150", 0, IO_HOOK_ERROR_NUMBER, 22, 150},
        {"other error numbers stay", 0, IO_HOOK_ERROR_NUMBER, 5, 0},
        {"power check needs the level", 0, IO_HOOK_POWER_CHECK, 0, 0},
        {"power check while active", 1, IO_HOOK_POWER_CHECK, 0, 1},
        {"error scan while active", 1, IO_HOOK_ERROR_SCAN, 6, 5},
        {"error scan while inactive", 0, IO_HOOK_ERROR_SCAN, 6, 0},
        {"start check from travel mode 10", 1, IO_HOOK_START_CHECK, 10, 1},
        {"start check below travel mode 10", 1, IO_HOOK_START_CHECK, 9, 0},
        {"unknown point", 1, 99, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        controlInput(INPUT, INFN_VIDI_PLUS_PHASEFAIL, row.level);
        EXPECT_EQ(IoInterface_phaseFailHook(io(), row.point, row.value), row.expected);
    }

    // The last row left the input assigned at level 1. A pending S2 block now makes the hook
    // answer 1 for error 7, and the call takes the block away.
    upTravelBlockError = ERR_S2;
    EXPECT_EQ(IoInterface_phaseFailHook(io(), IO_HOOK_ERROR_NUMBER, 7), 1u);
    EXPECT_EQ(upTravelBlockError, ERR_NONE);
}

TEST_F(IoInterfaceHooks, OilLevelRaisesItsErrorOnTheFourthActiveCallAndEveryThirdAfter) {
    controlInput(INPUT, INFN_OIL_LEVEL_CNTCT, 1);
    const uint32_t before = errorCounters[ERR_S2].total;
    for (int call = 1; call <= 6; ++call) {
        SCOPED_TRACE(call);
        // Cleared before every call, so a block error seen afterwards was raised by that very
        // call.
        upTravelBlockError = ERR_NONE;
        IoInterface_oilLevelHook(io(), IO_HOOK_SUPERVISION_IDLE);
        EXPECT_EQ(upTravelBlockError, call == 4 ? ERR_S2 : ERR_NONE);
    }
    // Calls 5 and 6 add nothing to the counter, although the input stays active.
    EXPECT_EQ(errorCounters[ERR_S2].total, before + 1);

    // One inactive call starts the count again.
    setControlInput(INPUT, 0);
    IoInterface_oilLevelHook(io(), IO_HOOK_SUPERVISION_IDLE);
    setControlInput(INPUT, 1);
    // After the inactive call three active ones again pass without an error and the fourth raises
    // it, just as from the beginning.
    for (int call = 1; call <= 3; ++call) IoInterface_oilLevelHook(io(), IO_HOOK_SUPERVISION_IDLE);
    EXPECT_EQ(upTravelBlockError, ERR_NONE);
    IoInterface_oilLevelHook(io(), IO_HOOK_SUPERVISION_IDLE);
    EXPECT_EQ(upTravelBlockError, ERR_S2);
}

TEST_F(IoInterfaceHooks, SwingDoorLockIsReleasedAfterItsWaitingCalls) {
    controlOutput(OUTPUT, OUTFN_LOCK_SWGDOOR);
    struct Row {
        const char* name;
        uint32_t zone;
        int32_t firemanFloor;  // the operating mode's target floor; 0 none
        int calls;             // calls of point 69 that keep the lock
    };
    // The wait depends on the zone and on a target floor: 600 calls outside the floor zone, 120
    // inside it while floor 4 is wanted and the car is at 2, and none without a target.
    const Row rows[] = {
        {"outside the floor zone", CAR_ZONE_OVER, 0, 600},
        {"in the floor zone with a target elsewhere", CAR_ZONE_INFLOOR, 4, 120},
        {"in the floor zone without a target", CAR_ZONE_INFLOOR, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        carFloor = 2;
        carZone = row.zone;
        io()->firemanState = row.firemanFloor ? FIREMAN_V1 : FIREMAN_NONE;
        io()->firemanFloor = static_cast<uint8_t>(row.firemanFloor);
        IoInterface_swingDoorLockHook(io(), IO_HOOK_TRAVEL_END);
        // The start order leaves the lock output on, which is the starting point for counting in
        // every row.
        IoInterface_swingDoorLockHook(io(), IO_HOOK_START_ORDER);
        ASSERT_EQ(controlOutputValue(OUTPUT), 1);
        // These calls must leave the lock on and the one after them releases it: in the first row
        // it is still on after call 600 and off after call 601.
        for (int call = 0; call < row.calls; ++call) IoInterface_swingDoorLockHook(io(), IO_HOOK_SUPERVISION_IDLE);
        EXPECT_EQ(controlOutputValue(OUTPUT), 1);
        IoInterface_swingDoorLockHook(io(), IO_HOOK_SUPERVISION_IDLE);
        EXPECT_EQ(controlOutputValue(OUTPUT), 0);
    }

    carZone = CAR_ZONE_INOVER;
    EXPECT_TRUE(IoInterface_swingDoorLockHook(io(), IO_HOOK_SWING_DOOR));
    carZone = CAR_ZONE_INFLOOR;
    EXPECT_FALSE(IoInterface_swingDoorLockHook(io(), IO_HOOK_SWING_DOOR));
    // Without the output function the hook answers false even in the zone that gave true above.
    controlOutput(OUTPUT, OUTFN_NONE);
    carZone = CAR_ZONE_INOVER;
    EXPECT_FALSE(IoInterface_swingDoorLockHook(io(), IO_HOOK_SWING_DOOR));
}

TEST_F(IoInterfaceHooks, PhotocellIndicatorFollowsThePhotocellError) {
    controlOutput(OUTPUT, OUTFN_PH_CELL_IND);
    Supervision& supervision = system()->supervision;
    // The photocell point is checked with error 70 pending; its last argument then switches the
    // indicator on with 1 and off with 0.
    supervision.pendingErrors[0] = 70;
    IoInterface_photocellIndicatorHook(io(), IO_HOOK_DOOR_PHOTOCELL, 1);
    EXPECT_EQ(controlOutputValue(OUTPUT), 1);
    IoInterface_photocellIndicatorHook(io(), IO_HOOK_DOOR_PHOTOCELL, 0);
    EXPECT_EQ(controlOutputValue(OUTPUT), 0);

    // The start phase point leaves the indicator off at a count of 5 and lights it at 6, both
    // times for the value 70.
    supervision.phaseCount = 5;
    IoInterface_photocellIndicatorHook(io(), IO_HOOK_START_PHASE, 70);
    EXPECT_EQ(controlOutputValue(OUTPUT), 0);
    supervision.phaseCount = 6;
    IoInterface_photocellIndicatorHook(io(), IO_HOOK_START_PHASE, 70);
    EXPECT_EQ(controlOutputValue(OUTPUT), 1);
    IoInterface_photocellIndicatorHook(io(), IO_HOOK_TRAVEL_END, 0);
    EXPECT_EQ(controlOutputValue(OUTPUT), 0);
}

TEST_F(IoInterfaceHooks, PhotocellBridgeInTheDoorZoneOfTheFinalApproach) {
    controlOutput(OUTPUT, OUTFN_PHCLL_BRIDGE);
    noNextFloor = 1;
    carZone = CAR_ZONE_INUNDER;
    IoInterface_photocellBridgeHook(io(), IO_HOOK_SIGNAL_OUTPUTS);
    EXPECT_EQ(controlOutputValue(OUTPUT), 1);
    // Once on, the bridge survives leaving the door zone as long as noNextFloor is set.
    carZone = CAR_ZONE_UNDER;
    IoInterface_photocellBridgeHook(io(), IO_HOOK_SIGNAL_OUTPUTS);
    EXPECT_EQ(controlOutputValue(OUTPUT), 1);
    // With noNextFloor cleared the output goes off at the signal output point; the start check
    // point in between leaves it alone.
    noNextFloor = 0;
    IoInterface_photocellBridgeHook(io(), IO_HOOK_START_CHECK);
    EXPECT_EQ(controlOutputValue(OUTPUT), 1);
    IoInterface_photocellBridgeHook(io(), IO_HOOK_SIGNAL_OUTPUTS);
    EXPECT_EQ(controlOutputValue(OUTPUT), 0);
}

// The reset ends with the travel relay off whether or not the error is still there.
TEST_F(IoInterfaceHooks, LowTopResetAlwaysEndsWithTheTravelRelayOff) {
    waitForSupervisionIdle();
    controlOutput(OUTPUT, OUTFN_LOWTP_PIT_IND);
    for (const bool errorStays : {true, false}) {
        SCOPED_TRACE(errorStays ? "error stays" : "error cleared meanwhile");
        // Puts the indicator out before each pass, otherwise the first pass, which ends with it
        // on, would affect the second.
        IoInterface_setOutputFunction(io(), OUTFN_LOWTP_PIT_IND, 0);
        actualError = ERR_V11;
        IoInterface_lowTopPitHook(io(), IO_HOOK_INPUT_FUNCTION, INFN_RESET_LOW_TOP);
        ASSERT_EQ(host().Output(OUT_TRAVEL_RELAY), 1);
        // The error disappears while the relay is on, so the reset has to finish without it.
        if (!errorStays) actualError = ERR_NONE;
        // The relay holds through five idle calls and drops on the sixth. The indicator then tells
        // the two cases apart: on if the error stayed, off if it went.
        for (int call = 0; call < 5; ++call) IoInterface_lowTopPitHook(io(), IO_HOOK_SUPERVISION_IDLE, 0);
        EXPECT_EQ(host().Output(OUT_TRAVEL_RELAY), 1);
        IoInterface_lowTopPitHook(io(), IO_HOOK_SUPERVISION_IDLE, 0);
        EXPECT_EQ(host().Output(OUT_TRAVEL_RELAY), 0);
        EXPECT_EQ(lowTopRelayOn, 0);
        EXPECT_EQ(controlOutputValue(OUTPUT), errorStays ? 1 : 0);
    }
}

TEST_F(IoInterfaceHooks, LowTopResetByTheResetInput) {
    waitForSupervisionIdle();
    controlOutput(OUTPUT, OUTFN_LOWTP_PIT_IND);
    actualError = ERR_V3;
    IoInterface_lowTopPitHook(io(), IO_HOOK_INPUT_FUNCTION, INFN_RESET_LOW_TOP);
    IoInterface_lowTopPitHook(io(), IO_HOOK_SUPERVISION_IDLE, 0);
    ASSERT_EQ(controlOutputValue(OUTPUT), 1);
    // The reset input ends a running reset early: one idle call after its start this clears the
    // error, the indicator and the relay together.
    IoInterface_lowTopPitHook(io(), IO_HOOK_RESET_INPUT, 0);
    EXPECT_EQ(actualError, ERR_NONE);
    EXPECT_EQ(controlOutputValue(OUTPUT), 0);
    EXPECT_EQ(host().Output(OUT_TRAVEL_RELAY), 0);
    EXPECT_EQ(lowTopRelayOn, 0);

    // A closed swing door clears the error at once, without the relay.
    actualError = ERR_V9;
    host().SetInput(IN_SWING_DOOR, 1);
    // The input change has to be worked off before the hook is called, or the hook could still see
    // the old door state.
    fw().runUntilIdle();
    storeParam.DrL = 2;
    IoInterface_lowTopPitHook(io(), IO_HOOK_INPUT_FUNCTION, INFN_RESET_LOW_TOP);
    EXPECT_EQ(actualError, ERR_NONE);
    EXPECT_EQ(lowTopRelayOn, 0);

    // Another function or no low-top error: nothing.
    actualError = ERR_B3;
    // V3, V9 and V11 react to this function above; B3 does not, so the error stays and the relay
    // remains off.
    IoInterface_lowTopPitHook(io(), IO_HOOK_INPUT_FUNCTION, INFN_RESET_LOW_TOP);
    EXPECT_EQ(lowTopRelayOn, 0);
    EXPECT_EQ(actualError, ERR_B3);
}

TEST_F(IoInterfaceHooks, LowTopResetInputIsFoundAmongTheControlInputs) {
    EXPECT_FALSE(IoInterface_lowTopPitHook(io(), IO_HOOK_MENU_RESET_QUERY, 0));
    // Slot 5 is not the one used by the other tests here, so the hook has to search the inputs.
    // The assignment is enough, no level is set.
    storeParam.EXINCtrl[5] = INFN_RESET_LOW_TOP;
    EXPECT_TRUE(IoInterface_lowTopPitHook(io(), IO_HOOK_MENU_RESET_QUERY, 0));
}

TEST_F(IoInterfaceHooks, UcmTestAtFloorOneDetectsASinkingCar) {
    carFloor = 1;
    carZone = CAR_ZONE_INFLOOR;
    floorDistance = 0.002f;
    ucmArmed = 1;
    // The start point stores the present distance as the reference, and the ready point answers 1
    // afterwards.
    IoInterface_ucmHook(io(), IO_HOOK_UCM_START);
    EXPECT_FLOAT_EQ(ucmRefDistance, 0.002f);
    EXPECT_EQ(IoInterface_ucmHook(io(), IO_HOOK_UCM_READY), 1u);

    // Against the reference 0.002 the car has moved 0.014 here, which is accepted; at 0.018 it has
    // moved 0.016, which sets S8.
    floorDistance = 0.016f;
    EXPECT_EQ(IoInterface_ucmHook(io(), IO_HOOK_UCM_SINK_VALVE), 0u);
    EXPECT_EQ(actualError, ERR_NONE);
    floorDistance = 0.018f;
    EXPECT_EQ(IoInterface_ucmHook(io(), IO_HOOK_UCM_SINK_VALVE), 1u);
    EXPECT_EQ(actualError, ERR_S8);
    // The same distance at the stop point gives a different error: H6 replaces S8.
    EXPECT_EQ(IoInterface_ucmHook(io(), IO_HOOK_UCM_SINK_STOP), 1u);
    EXPECT_EQ(actualError, ERR_H6);
}

TEST_F(IoInterfaceHooks, UcmWatchIsDisarmedByItsPoints) {
    struct Row {
        const char* name;
        int32_t point;
        int32_t armedAfter;
    };
    const Row rows[] = {
        {"request ended", IO_HOOK_UCM_REQUEST_END, 0},
        {"menu travel key", IO_HOOK_MENU_TRAVEL_KEY, 0},
        {"start stop without start monitoring", IO_HOOK_UCM_START_STOP, 1},
        {"disarm", IO_HOOK_UCM_DISARM, 0},
        {"unknown point", 99, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Armed again for each row, as most points disarm. Two rows expect 1: the start stop
        // point, because no start monitoring runs, and the unknown point.
        ucmArmed = 1;
        EXPECT_EQ(IoInterface_ucmHook(io(), row.point), 0u);
        EXPECT_EQ(ucmArmed, row.armedAfter);
    }

    // A blocking error at the test floor disarms.
    carFloor = 1;
    carZone = CAR_ZONE_INFLOOR;
    ucmArmed = 1;
    // With this error present the start point disarms where it would otherwise take a reference,
    // and the ready point then answers 0.
    upTravelBlockError = ERR_S2;
    IoInterface_ucmHook(io(), IO_HOOK_UCM_START);
    EXPECT_EQ(ucmArmed, 0);
    EXPECT_EQ(IoInterface_ucmHook(io(), IO_HOOK_UCM_READY), 0u);
}

TEST_F(IoInterfaceHooks, Terminal247OnlyForTheSecondSuperuser) {
    LcdMenu* menu = &system()->lcdMenu;
    storeParam.spec1 = 5;
    EXPECT_FALSE(IoInterface_terminal247Hook(io(), IO_HOOK_OUTPUT_WRITE, OUT_OVERBRIDGE_RELAY, 1));

    // With spec1 at 5 the same write was answered false before; the user level 4 alone turns it to
    // true.
    LcdMenu_setUserLevel(menu, 4);
    EXPECT_TRUE(IoInterface_terminal247Hook(io(), IO_HOOK_OUTPUT_WRITE, OUT_OVERBRIDGE_RELAY, 1));
    // The neighbouring output number is not affected, so the answer is tied to this one relay.
    EXPECT_FALSE(IoInterface_terminal247Hook(io(), IO_HOOK_OUTPUT_WRITE, OUT_OVERBRIDGE_RELAY - 1, 1));
    storeParam.spec1 = 0;
    controlInput(INPUT, INFN_PRGRMMABLE_IN_1, 1);
    // With spec1 at 0 the programmable input decides. It is at level 1, so writing 0 to the relay
    // is answered true and writing 1, which agrees with it, false.
    EXPECT_TRUE(IoInterface_terminal247Hook(io(), IO_HOOK_OUTPUT_WRITE, OUT_OVERBRIDGE_RELAY, 0));
    EXPECT_FALSE(IoInterface_terminal247Hook(io(), IO_HOOK_OUTPUT_WRITE, OUT_OVERBRIDGE_RELAY, 1));

    // A change of the input function is carried straight to the relay, 1 as on and 0 as off.
    IoInterface_terminal247Hook(io(), IO_HOOK_INPUT_FUNCTION, INFN_PRGRMMABLE_IN_1, 1);
    EXPECT_EQ(host().Output(OUT_OVERBRIDGE_RELAY), 1);
    IoInterface_terminal247Hook(io(), IO_HOOK_INPUT_FUNCTION, INFN_PRGRMMABLE_IN_1, 0);
    EXPECT_EQ(host().Output(OUT_OVERBRIDGE_RELAY), 0);
}

TEST_F(IoInterfaceHooks, UcmRelayAnswersAndSwitchesItsOutput) {
    struct Row {
        const char* name;
        int32_t supervisionLevel;  // level of "UCM Relay Supv.", -1 not assigned
        ErrorNumber selfTest;
        int32_t point;
        int32_t value;
        uint32_t expected;
    };
    // The start check answers 1 for value 5 but 0 for 18, although the supervision input is active
    // in both. The error scan depends on level and value together: level 0 with value 2 gives 212,
    // level 1 with value 0 gives 152, and level 0 with value 0 nothing.
    const Row rows[] = {
        {"start check, relay supervised", 1, ERR_NONE, IO_HOOK_START_CHECK, 5, 1},
        {"start check of a relevel", 1, ERR_NONE, IO_HOOK_START_CHECK, 18, 0},
        {"start check, failed self test", -1, ERR_S9, IO_HOOK_START_CHECK, 5, 1},
        {"start check, nothing", 0, ERR_NONE, IO_HOOK_START_CHECK, 5, 0},
        {"error scan, relay inactive", 0, ERR_NONE, IO_HOOK_ERROR_SCAN, 2, 212},
        {"error scan, relay active", 1, ERR_NONE, IO_HOOK_ERROR_SCAN, 0, 152},
        {"error scan, nothing", 0, ERR_NONE, IO_HOOK_ERROR_SCAN, 0, 0},
        {"call registration, failed self test", -1, ERR_S9, IO_HOOK_CALL_REGISTRATION, 0, 1},
        {"landing call, failed self test", -1, ERR_S9, IO_HOOK_LANDING_CALL_BLOCK, 0, 1},
        {"menu travel key, no fault", 1, ERR_NONE, IO_HOOK_MENU_TRAVEL_KEY, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Not assigned differs from assigned at level 0, so -1 takes the function off the input.
        // These rows show that the failed self test is enough by itself.
        if (row.supervisionLevel < 0) {
            storeParam.EXINCtrl[INPUT] = INFN_NONE;
        } else {
            controlInput(INPUT, INFN_UCM_RELAY_SUPV, row.supervisionLevel);
        }
        // Written in every row, so an S9 from one row does not reach the next.
        selfTestError = row.selfTest;
        EXPECT_EQ(IoInterface_ucmRelayHook(io(), row.point, row.value), row.expected);
    }

    controlOutput(OUTPUT, OUTFN_UCM_RELAY);
    IoInterface_setUcmRelay(io(), 1);
    EXPECT_EQ(controlOutputValue(OUTPUT), 1);
    IoInterface_ucmRelayHook(io(), IO_HOOK_START_END, 0);
    EXPECT_EQ(controlOutputValue(OUTPUT), 0);
    // A start order with value 10 leaves the relay output off, while 9 switches it on.
    IoInterface_ucmRelayHook(io(), IO_HOOK_START_ORDER, 10);
    EXPECT_EQ(controlOutputValue(OUTPUT), 0);
    IoInterface_ucmRelayHook(io(), IO_HOOK_START_ORDER, 9);
    EXPECT_EQ(controlOutputValue(OUTPUT), 1);
}

TEST_F(IoInterfaceHooks, OverloadByTheMaximumLoadInputOnly) {
    controlOutput(1, OUTFN_OVERLOAD_IND);
    controlOutput(2, OUTFN_SOUND_SUMC);
    // The external contact alone does not make the hook answer; the maximum load input is still
    // off.
    controlInput(INPUT, INFN_OVERLOAD_EXT, 1);
    EXPECT_EQ(IoInterface_overloadHook(io(), IO_HOOK_OPEN_DOOR), 0);

    host().SetInput(IN_MAX_LOAD, 1);
    fw().runUntilIdle();
    // From here the load input is on. Start check and open door answer 1, while the error scan
    // answers with the number 12.
    EXPECT_EQ(IoInterface_overloadHook(io(), IO_HOOK_START_CHECK), 1);
    EXPECT_EQ(IoInterface_overloadHook(io(), IO_HOOK_OPEN_DOOR), 1);
    EXPECT_EQ(IoInterface_overloadHook(io(), IO_HOOK_ERROR_SCAN), 12);
    // The idle point is where the two outputs are updated, so after each input change below it is
    // called again before they are checked.
    IoInterface_overloadHook(io(), IO_HOOK_SUPERVISION_IDLE);
    EXPECT_EQ(controlOutputValue(1), 1);
    EXPECT_EQ(controlOutputValue(2), 1);

    // While the external contact reports overload the indication stays; without it, it goes.
    host().SetInput(IN_MAX_LOAD, 0);
    fw().runUntilIdle();
    IoInterface_overloadHook(io(), IO_HOOK_SUPERVISION_IDLE);
    EXPECT_EQ(controlOutputValue(1), 1);
    // Both sources are now off, so the next idle call clears the indication and the second output
    // as well.
    setControlInput(INPUT, 0);
    IoInterface_overloadHook(io(), IO_HOOK_SUPERVISION_IDLE);
    EXPECT_EQ(controlOutputValue(1), 0);
    EXPECT_EQ(controlOutputValue(2), 0);
}

}  // namespace
