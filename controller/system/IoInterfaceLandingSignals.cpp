// LandingSignals: the here lamps of floors 1..5 and the inputs that send the car or open and close the
// doors from a landing ("Send to 1".."Send to 3", "Open/Cl Floor", "OpenSwg+Emst", "Close swg Door",
// "Open Door"). Out of group service the region rests in SignalsDisabled and serves none of them.
#include "controller/car/CarState.h"
#include "controller/car/ElevatorControl.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/IoInterfaceServiceRegions.h"
#include "controller/system/IoInterfaceStatechart.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

using namespace io_special;

namespace {

constexpr int8_t HERE_LAMP_FLOORS = 5;       // "HereLamp 1".."HereLamp 5"
constexpr int32_t OPEN_SWING_LANDING = 2;    // reason of evOpenSwingDoor from a landing input
// Added to the floor number to form the button of the car call, so sending to floor 2 presses
// button 55 + 2 = 57.
constexpr int32_t SEND_TO_BUTTON_BASE = 55;  // + floor: the main-side car-call button
constexpr int32_t DOORS_STAY = 2;            // doorMoveAccept
constexpr int32_t PHOTOCELL_NORMAL_RELEASED = INFN_PHCELL_NORM;

void sendEc(IoInterface* me, void* event) { controller::send(me->itsElevatorControl, event); }

// The input's floor is the car's floor (or no floor).
bool isAtFloor(const IoInterface* me) { return me->lastInputFloor == 0 || me->lastInputFloor == carFloor; }

// While the car moves and hereLampHold is not 1, all five lamps are cleared. Otherwise the lamp of
// the car's floor is lit, but only inside a door zone and for floors 1 to 5. That branch only adds
// a lamp, so lamps of other floors go out only through the clearing branch.
void updateHereLamps(IoInterface* me) {
    if (carDirection != CAR_DIRECTION_STANDING && hereLampHold != 1) {
        for (int8_t floor = 1; floor <= HERE_LAMP_FLOORS; ++floor) {
            IoInterface_setOutputFunction(me, OUTFN_HERELAMP_1 - 1 + floor, 0);
        }
    } else if (CarState_isDoorZone(carZone) && carFloor >= 1 && carFloor <= HERE_LAMP_FLOORS) {
        IoInterface_setOutputFunction(me, OUTFN_HERELAMP_1 - 1 + carFloor, 1);
    }
}

// Works by simulating a car call, so the car travels as if the button had been pressed inside it.
void sendTo(IoInterface* me, int32_t floor) {
    const int32_t reason = ElevatorControl_getTravelReason(me->itsElevatorControl);
    // Only a rising input on a standing car counts. A travel reason other than none or a landing
    // call blocks the request, as does a car already at the target floor or an input belonging to
    // another floor.
    if (me->lastInputLevel != 1 || (reason != TRAVEL_REASON_NONE && reason != TRAVEL_REASON_LANDING_CALL) ||
        carDirection != CAR_DIRECTION_STANDING || carFloor == floor || !isAtFloor(me)) {
        return;
    }
    sendEc(me, evCarButton_create(SEND_TO_BUTTON_BASE + floor, 1));
    IoInterface_setOutputFunction(me, OUTFN_ACKN_SEND_1 - 1 + floor, 1);
    // Marks the travel as a send-to; the reason check above then refuses further send-to inputs
    // until the reason is none or a landing call again.
    ElevatorControl_setTravelReason(me->itsElevatorControl, TRAVEL_REASON_SEND_TO);
    if (storeParam.SwgDrOpn == 1) ElevatorControl_setDoorMoveAccept(me->itsElevatorControl, DOORS_STAY);
}

// Opens the car door and the landing swing door of the input's side and lets that swing door close again.
void openAndClose(IoInterface* me) {
    if (me->lastInputLevel != 1 || !isAtFloor(me) ||
        ElevatorControl_mayOpenDoor(me->itsElevatorControl, me->lastInputSide) != 1) {
        return;
    }
    // Only the secondary side selects door 2; every other side value is treated as the main side.
    const bool second = me->lastInputSide == DOOR_SIDE_SECONDARY;
    const int32_t side = second ? DOOR_SIDE_SECONDARY : DOOR_SIDE_MAIN;
    sendEc(me, evOpenDoor_create(side, OPEN_REASON_AUTOMATIC));
    sendEc(me, evOpenSwingDoor_create(side, OPEN_SWING_LANDING));
    if (second) {
        sendEc(me, evCloseSwingDoorSide2_create());
    } else {
        sendEc(me, evCloseSwingDoorSide1_create());
    }
}

// Acts when the input drops to 0, unlike the other landing inputs, which act on 1, and does not
// compare floors.
void openSwingWithEmergencyStop(IoInterface* me) {
    if (me->lastInputLevel != 0) return;
    if (!ElevatorControl_isDoorClosed(me->itsElevatorControl)) {
        sendEc(me, evOpenSwingDoor_create(DOOR_SIDE_MAIN, OPEN_SWING_LANDING));
        sendEc(me, evOpenDoor_create(DOOR_SIDE_MAIN, OPEN_REASON_REVERSAL));
        sendEc(me, evOpenDoor_create(DOOR_SIDE_SECONDARY, OPEN_REASON_REVERSAL));
    }
    // Sent even when the door is closed: supervision gets the normal photocell function with level
    // 0 and no side.
    controller::send(me->itsSupervision, evInputFunction_create(PHOTOCELL_NORMAL_RELEASED, 0, 0, DOOR_SIDE_NONE));
}

// Each test excludes the opposite side, so an input with neither the main nor the secondary side
// closes both swing doors.
void closeSwingDoor(IoInterface* me) {
    if (me->lastInputLevel != 1 || !isAtFloor(me)) return;
    if (me->lastInputSide != DOOR_SIDE_MAIN) sendEc(me, evCloseSwingDoorSide2_create());
    if (me->lastInputSide != DOOR_SIDE_SECONDARY) sendEc(me, evCloseSwingDoorSide1_create());
}

void handleInput(IoInterface* me) {
    const int32_t f = me->lastInputFunction;
    if (f >= INFN_SEND_TO_1 && f <= INFN_SEND_TO_3) {
        // The three codes are consecutive, so the offset from the first one gives the floor:
        // INFN_SEND_TO_1 + 1 becomes floor 2.
        sendTo(me, f - INFN_SEND_TO_1 + 1);
        return;
    }
    switch (f) {
    case INFN_OPEN_CL_FLOOR:
        openAndClose(me);
        break;
    case INFN_OPENSWG_PLUS_EMST:
        openSwingWithEmergencyStop(me);
        break;
    case INFN_CLOSE_SWG_DOOR:
        closeSwingDoor(me);
        break;
    case INFN_OPEN_DOOR:
        if (me->lastInputLevel == 1 && isAtFloor(me)) {
            // Opens only the swing door, with the input's side passed on unchanged.
            sendEc(me, evOpenSwingDoor_create(me->lastInputSide, OPEN_SWING_LANDING));
        }
        break;
    default:
        break;
    }
}

constexpr InputRegion SEND_TO = {&IoInterface::SendToInputs_subState, &IoInterface::SendToInputs_active,
                                 IoInterface_SendToIdle, IoInterface_SendToTaken, handleInput};

void enterEnabled(IoInterface* me) {
    controller::enterState(me->LandingSignals_subState, me->LandingSignals_active, IoInterface_SignalsEnabled);
    controller::enterState(me->SendToInputs_subState, me->SendToInputs_active, IoInterface_SendToIdle);
    controller::enterState(me->HereLamps_subState, me->HereLamps_active, IoInterface_HereLamps);
    // Sets the lamp at once, without waiting for the next position change.
    updateHereLamps(me);
}

void exitEnabled(IoInterface* me) {
    // The taken state holds one null-step count. Leaving the region here means its null step will
    // not run, so the count is given back now; otherwise it would stay raised.
    if (me->SendToInputs_active == IoInterface_SendToTaken) RiCReactive_decNullConfigs(&me->ric_reactive);
    controller::enterState(me->SendToInputs_subState, me->SendToInputs_active, 0);
    controller::enterState(me->HereLamps_subState, me->HereLamps_active, 0);
}

}  // namespace

void IoInterface_LandingSignalsEntry(IoInterface* me) { enterEnabled(me); }

int IoInterface_LandingSignalsDispatch(IoInterface* me, int16_t id) {
    switch (static_cast<IoInterfaceLandingSignalsState>(me->LandingSignals_active)) {
    // SignalsEnabled: the send-to inputs first, then the here lamps; else out of group service.
    case IoInterface_SignalsEnabled:
        // An event taken by the send-to inputs ends the dispatch, so the lamps and the disable
        // check see only what those inputs leave.
        if (dispatchInputRegion(me, id, SEND_TO)) return 1;
        if (id == evCarPositionChanged_id) {
            updateHereLamps(me);
            return 1;
        }
        if (id != evElevatorDisable_id) return 0;
        // The sub-regions are left before the parent state changes, as the exit still reads the
        // send-to state.
        exitEnabled(me);
        controller::enterState(me->LandingSignals_subState, me->LandingSignals_active, IoInterface_SignalsDisabled);
        IoInterface_setOutputFunction(me, OUTFN_ARRIVALFLOOR, 0);
        return 1;
    // SignalsDisabled: back in group service.
    case IoInterface_SignalsDisabled:
        if (id != evElevatorEnable_id) return 0;
        enterEnabled(me);
        return 1;
    // These states live in the sub-regions' own fields; this region sets LandingSignals_active
    // only to SignalsEnabled or SignalsDisabled.
    case IoInterface_HereLamps:
    case IoInterface_SendToIdle:
    case IoInterface_SendToTaken:
        return 0;
    }
    return 0;
}
