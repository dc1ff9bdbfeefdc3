// SpecialInputs: the input functions no other region serves: call blocking, the "PB Time" timer, cabin
// disable, the car-panel contact, disabled lift, fan and light, load, evacuation and emergency power, the
// emergency lowering button, the hidden door contact, priority and parking with open doors, "Open Door"
// and the free output.
#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/car/ElevatorControl.h"
#include "controller/supervision/ErrorState.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceHooks.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/IoInterfaceInputInternal.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/IoInterfaceServiceRegions.h"
#include "controller/system/IoInterfaceStatechart.h"
#include "controller/system/IoInterfaceStatus.h"
#include "controller/system/IoInterfaceStatusLevels.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

using namespace io_special;

namespace {

// spec1 is in minutes, so a value of 3 gives 1800 units, which is 180 s.
constexpr int32_t UNITS_PER_MINUTE = 600;          // interval-timer units of 100 ms
constexpr int32_t EMERGENCY_LOWERING_BUTTON = 56;  // the main-side car-call button of floor 1
constexpr int32_t HIDDEN_CONTACT_STOP_CAUSE = 90;

void sendEc(IoInterface* me, void* event) { controller::send(me->itsElevatorControl, event); }
void openDoor(IoInterface* me, int32_t side, int32_t reason) { sendEc(me, evOpenDoor_create(side, reason)); }
// The event goes to the I/O interface itself, not to car control, so the light is switched by
// whatever handles the event and not within this call.
void cabinLightOn(IoInterface* me) { controller::send(me, evCabinLightOn_create()); }

// An EvFlr of 0 sets no particular floor, so every floor passes. With EvFlr 2 the test holds only
// while carFloor is 2.
bool isAtEvacuationFloor() { return storeParam.EvFlr == 0 || storeParam.EvFlr == carFloor; }

// "Priority" and "Park Op.Door": the doors that are not closed reopen and stay, out of group service.
void holdDoors(IoInterface* me, int32_t level, int32_t indication) {
    // Written before the branch, so the indication follows the level both ways and also goes out
    // on release.
    IoInterface_setOutputFunction(me, indication, level);
    if (level == 0) {
        releaseGroup(me);
        return;
    }
    // L is the secondary side and R the main side. A side that is already closed gets no open
    // command and stays shut; one that is still closing is reopened.
    if (ElevatorControl_getDoorStatusL(me->itsElevatorControl) != DOOR_STATUS_CLOSED)
        openDoor(me, DOOR_SIDE_SECONDARY, OPEN_REASON_AUTOMATIC);
    if (ElevatorControl_getDoorStatusR(me->itsElevatorControl) != DOOR_STATUS_CLOSED)
        openDoor(me, DOOR_SIDE_MAIN, OPEN_REASON_AUTOMATIC);
    disableGroup(me);
}

// "Disable OpDo" and "Disable  Lift": out of group service, the doors open at the evacuation floor.
void disableLift(IoInterface* me, int32_t function, int32_t level) {
    // Sent on both levels, before the branch, so releasing the input switches the light on as
    // well.
    cabinLightOn(me);
    if (level == 0) {
        releaseGroup(me);
        return;
    }
    disableGroup(me);
    sendEc(me, evRefresh_create());
    // Car control gets the side even when the test below keeps the doors shut.
    ElevatorControl_setEvacDoorSide(me->itsElevatorControl, me->lastInputSide);
    // "Disable OpDo" ignores the floor of its input, while "Disable Lift" must come from the car's
    // floor. With the car at 3, EvFlr 0 and the input at floor 2, the first opens the doors and
    // the second does not.
    if ((me->lastInputFloor == carFloor || function == INFN_DISABLE_OPDO) && isAtEvacuationFloor()) {
        openDoor(me, me->lastInputSide, OPEN_REASON_AUTOMATIC);
    }
}

void emergencyPower(IoInterface* me, int32_t level) {
    if (level == 1) {
        disableGroup(me);
        IoInterface_setOutputFunction(me, OUTFN_EMPOWER_IND, 1);
        sendEc(me, evRefresh_create());
        // Doors open without a request here, so the floor, the door zone and the parameter
        // kpDrOpEv must all agree.
        if (isAtEvacuationFloor() && CarState_isDoorZone(carZone) && storeParam.kpDrOpEv == 1) {
            openDoor(me, DOOR_SIDE_BOTH, OPEN_REASON_AUTOMATIC);
        }
        return;
    }
    // Only the indication depends on this test; the group release and the clearing of the
    // evacuation request below happen in any case.
    if (io_status::isInactive(me, INFN_EMRGPOW_DSBL)) IoInterface_setOutputFunction(me, OUTFN_EMPOWER_IND, 0);
    releaseGroup(me);
    me->evacuationRequest = 0;
}

// Works from the lastInput fields, not from the event, so they must hold the current input before
// this runs. The simulation and the hooks come before the switch and therefore also see functions
// that have no case here.
void handleInput(IoInterface* me) {
    const int32_t f = me->lastInputFunction;
    const int32_t level = me->lastInputLevel;
    const bool on = level == 1;
    IoInterface_applySimulatedIo(me, 0, 0, 0);
    IoInterface_terminal247Hook(me, IO_HOOK_INPUT_FUNCTION, f, level);
    if (on) IoInterface_lowTopPitHook(me, IO_HOOK_INPUT_FUNCTION, f);
    switch (f) {
    // Drives the output only at the nodes with the input's floor and side; the next case drives
    // every terminal assigned to the same output function.
    case INFN_DISABLE_CALL_FL:
        IoInterface_setFloorOutputFunction(me, OUTFN_CALL_BLOCKED, level, me->lastInputFloor, me->lastInputSide);
        break;
    case INFN_DISABLE_FL_CALL:
        IoInterface_setOutputFunction(me, OUTFN_CALL_BLOCKED, level);
        break;
    case INFN_CABINDISABLE:
    case INFN_CABINDBL_FLR:
        IoInterface_setOutputFunction(me, OUTFN_CABINDBL_IND, level);
        break;
    case INFN_PB_TIME:
        if (!on) break;
        // Stored before the start event is sent, so that the handler of the event finds the new
        // interval.
        me->time1Interval = storeParam.spec1 * UNITS_PER_MINUTE;
        controller::send(me, evStartTime1_create());
        break;
    case INFN_CONTCARPANEL:
        // Opening the contact only returns the car to the group; the error set on closing is not
        // reset here.
        if (!on) {
            releaseGroup(me);
            break;
        }
        actualError = ERR_V2;
        Supervision_registerError(me->itsSupervision, ERR_V2, CHECK_PHASE_IDLE);
        disableGroup(me);
        break;
    case INFN_DISABLE_OPDO:
    case INFN_DISABLE_LIFT:
        disableLift(me, f, level);
        break;
    case INFN_DISABLE_FAN:
    case INFN_ENABLE_LIGHT:
        cabinLightOn(me);
        break;
    // The indication is shared with the car's own IN_MAX_LOAD input, so when the external signal
    // ends it goes out only if that input reads 0 too.
    case INFN_OVERLOAD_EXT:
        if (on) {
            IoInterface_setOutputFunction(me, OUTFN_OVERLOAD_IND, 1);
            openDoor(me, DOOR_SIDE_BOTH, OPEN_REASON_AUTOMATIC);
        } else if (IoInterface_readInput(me, IN_MAX_LOAD) == 0) {
            IoInterface_setOutputFunction(me, OUTFN_OVERLOAD_IND, 0);
        }
        break;
    case INFN_FULLOAD_EXT:
        controller::io::applyFullLoad(me, level);
        break;
    case INFN_MINLOAD_EXT:
        if (on) ElevatorControl_clearCalls(me->itsElevatorControl, CLEAR_ALL_CALLS);
        break;
    case INFN_EVAC_TRAVEL:
        if (!on) break;
        sendEc(me, evRefresh_create());
        // Tested once, when the input comes on; a car that reaches the evacuation floor later does
        // not set the output through this case.
        if (isAtEvacuationFloor() && CarState_isDoorZone(carZone))
            IoInterface_setOutputFunction(me, OUTFN_EVAC_FINISH, 1);
        break;
    case INFN_EMRGPOW_DSBL:
        emergencyPower(me, level);
        break;
    case INFN_EMRGPOW_REL:
        // The release acts when its input drops to 0, and only while "EMRGPOW_DSBL" is active. The
        // request it sets lasts until emergencyPower handles the end of that input.
        if (on || !io_status::isActive(me, INFN_EMRGPOW_DSBL)) break;
        disableGroup(me);
        me->evacuationRequest = 1;
        break;
    case INFN_EMRG_LOW_PB:
        if (on) sendEc(me, evCarButton_create(EMERGENCY_LOWERING_BUTTON, 1));
        break;
    case INFN_HID_DOCONT:
        // Level 0 is the open contact. It stops the car only while car control reports the door
        // closed; with the door open it has no effect.
        if (!on && ElevatorControl_isDoorClosed(me->itsElevatorControl)) {
            ControlFunction_emergencyStop(me->itsControlFunction, HIDDEN_CONTACT_STOP_CAUSE);
        }
        break;
    case INFN_PRIORITY:
        holdDoors(me, level, OUTFN_PRIORITY_IND);
        break;
    case INFN_PARK_OP_DOOR:
        holdDoors(me, level, OUTFN_PARKOPDO_IND);
        break;
    case INFN_OPEN_DOOR:
        // An input without a floor (0) counts at every floor; one for floor 2 is ignored while the
        // car is at 3.
        if (!on || (me->lastInputFloor != 0 && me->lastInputFloor != carFloor)) break;
        // During a fire recall the button must not reopen the doors. An input without a side opens
        // both.
        if (me->fireRecallState == FIRE_RECALL_NONE) {
            openDoor(me, me->lastInputSide == DOOR_SIDE_NONE ? DOOR_SIDE_BOTH : me->lastInputSide,
                     OPEN_REASON_REVERSAL);
        }
        break;
    case INFN_SET_OUTPUT:
        IoInterface_setOutputFunction(me, OUTFN_OUTPUT, level);
        break;
    default:
        break;
    }
}

// Hands the shared dispatcher this region's two state fields, its idle and taken states and the
// handler to run, so the region needs no transition code of its own.
constexpr InputRegion REGION = {&IoInterface::SpecialInputs_subState, &IoInterface::SpecialInputs_active,
                                IoInterface_SpecialIdle, IoInterface_SpecialTaken, handleInput};

}  // namespace

void IoInterface_SpecialInputsEntry(IoInterface* me) {
    controller::enterState(me->SpecialInputs_subState, me->SpecialInputs_active, IoInterface_SpecialIdle);
}

int IoInterface_SpecialInputsDispatch(IoInterface* me, int16_t id) {
    switch (static_cast<IoInterfaceOperatingInputsState>(me->SpecialInputs_active)) {
    // SpecialIdle, SpecialTaken: every input function is taken and handled; the null step rests again.
    case IoInterface_SpecialIdle:
    case IoInterface_SpecialTaken:
        return dispatchInputRegion(me, id, REGION);
    }
    // Reached only when the active field holds neither state; 0 reports the event as not taken.
    return 0;
}
