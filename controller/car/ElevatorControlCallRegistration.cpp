// Region CallRegistration of ElevatorControl: car calls are taken into the call arrays with their lamps and
// acknowledged while the elevator is in group service (DestEnable), blocked for a while after an emergency
// stop (EmStopBlockCall), and only taken by the special services while the elevator is out of service
// (CallsBlocked).
#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/car/ElevatorControlCalls.h"
#include "controller/car/ElevatorControlTravel.h"
#include "controller/car/GroupControl.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceHooks.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/IoInterfaceStatus.h"
#include "controller/system/events/Events.h"

namespace {

constexpr uint32_t CALL_ACK_PULSE_MS = 400;
// Length of one block round; the block itself lasts until evEmStopRelease, since each expiry
// starts a new round.
constexpr uint32_t EM_STOP_BLOCK_MS = 2000;
constexpr int32_t HOOK_EM_STOP = 43;
constexpr int32_t SELECTIVE_MAIN_CALL = 56;  // situation of the selective-door rule: a main-side car call
constexpr int8_t PRIORITY_TRAVEL = 11;       // priority states from 11 on: a priority travel runs
constexpr int8_t PRIORITY_WAITING = 1;

bool isActive(ElevatorControl* me, int32_t function) {
    return IoInterface_isInputFunction(me->itsIoInterface, function, 1);
}

// Call models 3 (direct) and 0 (queue) acknowledge only: the command sub-region registers the call.
bool isAckOnlyModel() { return storeParam.ctrlstm == 3 || storeParam.ctrlstm == 0; }

bool isPriorityOrNoButtons(ElevatorControl* me) {
    return isActive(me, INFN_PRIORITY) || LcdMenu_isInNoCallButtons(me->itsLcdMenu);
}

// Sets only the inner state, so the return from BlockedCallTaken does not repeat the entry actions
// of enterCallsBlocked.
void enterBlockedCallIdle(ElevatorControl* me) {
    me->CallsBlocked_subState = ElevatorControl_BlockedCallIdle;
    me->callRegistration_active = ElevatorControl_BlockedCallIdle;
}

// Also the region's initial state. Sending evElevatorEnable to the group control changes nothing
// here by itself: normal call intake starts only when this region is dispatched an
// evElevatorEnable.
void enterCallsBlocked(ElevatorControl* me) {
    me->callRegistration_subState = ElevatorControl_CallsBlocked;
    if (!Supervision_isReadyForNormalTravel(me->itsSupervision)) ectravel::sendSelf(me, evCarTravelDisable_create());
    // Calls are kept while the car moves, from fireman state FIREMAN_V1 on and in the
    // no-call-buttons mode, because calls may still be in use there.
    if (ectravel::isStanding() && IoInterface_getFiremanState(me->itsIoInterface) < FIREMAN_V1 &&
        !LcdMenu_isInNoCallButtons(me->itsLcdMenu))
        ElevatorControl_clearCalls(me, 4);
    if (Supervision_canEnableElevator(me->itsSupervision))
        controller::send(me->itsGroupControl, evElevatorEnable_create());
    enterBlockedCallIdle(me);
}

// The call arrays are not touched here, only the lamps, which the ways out of a round switch on
// again with setCallLamps(me, 1). The group control is told to disable the elevator in every
// round.
void enterEmStopBlockCall(ElevatorControl* me) {
    controller::enterState(me->callRegistration_subState, me->callRegistration_active, ElevatorControl_EmStopBlockCall);
    controller::send(me->itsGroupControl, evElevatorDisable_create());
    ElevatorControl_setCallLamps(me, 0);
    IoInterface_applySimulatedIo(me->itsIoInterface, HOOK_EM_STOP, 1, 0);
    IoInterface_photocellIndicatorHook(me->itsIoInterface, HOOK_EM_STOP, 1);
    LcdMenu_trace(me->itsLcdMenu, "EmStop block call", ELEVATORCONTROL_TRACE);
    controller::scheduleTimeout(me, EM_STOP_BLOCK_MS, ElevatorControl_EM_STOP_BLOCK_CALL_TIMEOUT);
}

void enterCarCallIdle(ElevatorControl* me) {
    controller::enterState(me->callIntake_subState, me->callIntake_active, ElevatorControl_CarCallIdle);
}
void enterCallAckIdle(ElevatorControl* me) {
    controller::enterState(me->callAck_subState, me->callAck_active, ElevatorControl_CallAckIdle);
}

// Intake and acknowledgement run side by side, each with its own sub-state, so a new call can be
// taken while the pulse of the previous one still sounds.
void enterDestEnable(ElevatorControl* me) {
    me->callRegistration_subState = ElevatorControl_DestEnable;
    me->callRegistration_active = ElevatorControl_DestEnable;
    LcdMenu_trace(me->itsLcdMenu, "DestEnable", ELEVATORCONTROL_TRACE);
    enterCarCallIdle(me);
    enterCallAckIdle(me);
}

// The acknowledge outputs of a pulse: 72 always, 69 too outside the acknowledge-only models.
void setAckOutputs(ElevatorControl* me, int32_t value) {
    IoInterface_setOutputFunction(me->itsIoInterface, OUTFN_SOUND_ACKNOW, value);
    if (!isAckOnlyModel()) IoInterface_setOutputFunction(me->itsIoInterface, OUTFN_SOUND_SUMC, value);
}

// A pulse cut short must be ended here: its timeout is cancelled, so nothing else would switch the
// acknowledge outputs off.
void exitDestEnable(ElevatorControl* me) {
    if (me->callAck_subState == ElevatorControl_CallAckPulse) {
        controller::cancelTimeout(me, ElevatorControl_CALL_ACK_PULSE_TIMEOUT);
        setAckOutputs(me, 0);
    }
    me->callAck_subState = me->callAck_active = 0;
    // Clearing the intake state also withdraws a null step still pending from CarCallTaken, as
    // nullOwners reads this field.
    me->callIntake_subState = me->callIntake_active = 0;
}

// Leaves the active state of the region with its exit actions.
void exitActive(ElevatorControl* me) {
    // Callers run this before entering the next state. The order matters, because the fields that
    // select the exit action are overwritten or zeroed afterwards.
    switch (static_cast<ElevatorControlCallRegistrationState>(me->callRegistration_subState)) {
    case ElevatorControl_DestEnable:
        exitDestEnable(me);
        break;
    case ElevatorControl_EmStopBlockCall:
        controller::cancelTimeout(me, ElevatorControl_EM_STOP_BLOCK_CALL_TIMEOUT);
        break;
    case ElevatorControl_CallsBlocked:
        me->CallsBlocked_subState = 0;
        break;
    }
    me->callRegistration_subState = me->callRegistration_active = 0;
}

// BlockedCallIdle on evCarCall: only battery travel, priority, the no-call-buttons mode and the fireman take
// a call while the elevator is out of service.
void takeBlockedCall(ElevatorControl* me, int32_t floor, int32_t side) {
    IoInterface* io = me->itsIoInterface;
    const FiremanState fireman = IoInterface_getFiremanState(io);
    if (!isActive(me, INFN_PARK_OP_DOOR) && fireman == FIREMAN_NONE) {
        // Battery travel uses the call only as a trigger: the called floor is ignored and the car
        // is lowered to a level. If the car is not under or over the zone, nothing happens, and
        // the priority branch is not tried either.
        if (Supervision_getBatteryTravelMode(me->itsSupervision) == 1 && me->travelReason == TRAVEL_REASON_NONE) {
            if (carZone == CAR_ZONE_UNDER || carZone == CAR_ZONE_OVER) {
                ectravel::command(me, TRAVEL_COMMAND_LOWER_TO_LEVEL);
                IoInterface_setOutputFunction(io, OUTFN_BATTRAV_IND, 1);
            }
        } else if (isPriorityOrNoButtons(me)) {
            // Only the event is sent and no call is marked. The acknowledge part of this region
            // does not react to it, being active in DestEnable alone.
            ectravel::sendSelf(me, evCarCallAck_create(static_cast<uint8_t>(floor), side));
        }
    }
    // From here on only the fireman's call is handled, which needs at least FIREMAN_V1 and the
    // external button function not reading 0.
    if (fireman < FIREMAN_V1 || IoInterface_isInputFunction(io, INFN_FIREMAN_EXT_PB, 0)) return;
    // Earlier calls are cleared before the new one is marked, so the new destination replaces
    // them; clearing later could remove it too.
    ElevatorControl_clearCalls(me, 4);
    me->travelReason = TRAVEL_REASON_CAR_CALL;
    if (!ectravel::markCall(me, floor, side)) {
        LcdMenu_trace(me->itsLcdMenu, "Fireman call %d side %d has no call entry: refused", ELEVATORCONTROL_TRACE,
                      floor, side);
        return;
    }
    // A lamp number of 0 means there is no lamp output for this floor and side, and the write is
    // skipped.
    if (int32_t lamp = ElevatorControl_getCallLampOutput(floor, side)) IoInterface_writeOutput(io, lamp, 1);
    if (noNextFloor == 0) {
        // A call is behind the car when it lies on the wrong side of posSetFloor for the direction
        // of travel. Going up with posSetFloor 4, a call to 2 is behind and the car is told to
        // stop next, while a call to 4 or 6 sends evDestB. A standing car is never behind and also
        // gets evDestB.
        const bool behindUp = carDirection == CAR_DIRECTION_UP && floor < me->posSetFloor;
        const bool behindDown = carDirection == CAR_DIRECTION_DOWN && floor > me->posSetFloor;
        if (behindUp || behindDown) {
            ectravel::command(me, TRAVEL_COMMAND_STOP_NEXT);
        } else {
            ectravel::sendSelf(me, evDestB_create());
        }
    }
    ectravel::resetAutomaticDoorOpenTimes(me);
}

// CarCallIdle on evCarCall: the call is registered with its lamps and acknowledged.
void takeCall(ElevatorControl* me, int32_t floor, int32_t side) {
    const int8_t priority = IoInterface_getPriorityState(me->itsIoInterface);
    // Priority state 11 or higher drops the call without a sound. State 1 only acknowledges it
    // below, and the remaining states are treated as ordinary operation.
    if (priority >= PRIORITY_TRAVEL) return;
    if (isAckOnlyModel() || priority == PRIORITY_WAITING) {
        ectravel::sendSelf(me, evCarCallAck_create(static_cast<uint8_t>(floor), side));
        return;
    }
    // With grpPckp = 1 one call is taken at a time and only while standing; a further call is
    // dropped with neither lamp nor acknowledgement.
    if (storeParam.grpPckp == 1 && (me->carCallAccepted == 1 || !ectravel::isStanding())) return;
    // Marking comes before lamp and acknowledgement, so a refused call never looks accepted to the
    // passenger.
    if (!ectravel::markCall(me, floor, side)) {
        LcdMenu_trace(me->itsLcdMenu, "Car call %d side %d has no call entry: refused", ELEVATORCONTROL_TRACE, floor,
                      side);
        return;
    }
    if (side == DOOR_SIDE_MAIN) LcdMenu_applySelectiveDoorRule(me->itsLcdMenu, SELECTIVE_MAIN_CALL, floor);
    ectravel::lightCall(me, floor, side);
    if (!ectravel::isStanding()) ectravel::sendSelf(me, evDestB_create());
    ectravel::sendSelf(me, evCarCallAck_create(static_cast<uint8_t>(floor), side));
    LcdMenu_trace(me->itsLcdMenu, "L\xE4gger DB i k\xF6", ELEVATORCONTROL_TRACE);
}

bool isCalledAt(const ElevatorControl* me, int32_t floor) {
    return ElevatorControl_getCalledSides(me, floor) != DOOR_SIDE_NONE;
}

// The pulse always runs its full time, even when no output is switched on. An evCarCallAck
// arriving during it is not taken and does not lengthen it.
void startAckPulse(ElevatorControl* me) {
    controller::enterState(me->callAck_subState, me->callAck_active, ElevatorControl_CallAckPulse);
    // The acknowledge-only models sound unless a car call is the travel reason and the pressed
    // button's floor holds no call. The floor comes from carButtonId, not from the event.
    if (!isAckOnlyModel()) {
        setAckOutputs(me, 1);
    } else if (me->travelReason != TRAVEL_REASON_CAR_CALL ||
               isCalledAt(me, ElevatorControl_getButtonFloor(me->carButtonId))) {
        IoInterface_setOutputFunction(me->itsIoInterface, OUTFN_SOUND_ACKNOW, 1);
    }
    controller::scheduleTimeout(me, CALL_ACK_PULSE_MS, ElevatorControl_CALL_ACK_PULSE_TIMEOUT);
}

int callIntakeDispatch(ElevatorControl* me, int16_t id) {
    switch (static_cast<ElevatorControlCallIntakeState>(me->callIntake_subState)) {
    // CarCallIdle: evCarCall registers the call.
    case ElevatorControl_CarCallIdle: {
        if (id != evCarCall_id) return 0;
        const evCarCall* call = controller::currentEvent<evCarCall>(me);
        // The state changes before the call is handled, and a further evCarCall is not taken until
        // the null step has led back to CarCallIdle.
        controller::enterState(me->callIntake_subState, me->callIntake_active, ElevatorControl_CarCallTaken);
        takeCall(me, call->floor, call->side);
        return 1;
    }
    // CarCallTaken: the null step leads back to CarCallIdle.
    case ElevatorControl_CarCallTaken:
        if (id != RiC_NULL_EVENT_ID) return 0;
        enterCarCallIdle(me);
        return 1;
    }
    return 0;
}

int callAckDispatch(ElevatorControl* me, int16_t id) {
    switch (static_cast<ElevatorControlCallAckState>(me->callAck_subState)) {
    // CallAckIdle: evCarCallAck starts the pulse.
    case ElevatorControl_CallAckIdle:
        if (id != evCarCallAck_id) return 0;
        startAckPulse(me);
        return 1;
    // CallAckPulse: timeout 11 ends it.
    case ElevatorControl_CallAckPulse:
        if (!controller::isTimeout(me, id, ElevatorControl_CALL_ACK_PULSE_TIMEOUT)) return 0;
        setAckOutputs(me, 0);
        enterCallAckIdle(me);
        return 1;
    }
    return 0;
}

int destEnableDispatch(ElevatorControl* me, int16_t id) {
    // The bitwise | is deliberate in effect: both parts see every event, whereas || would hide it
    // from the acknowledge part once the intake had taken it. The transitions below run only if
    // neither part took it.
    const int result = callIntakeDispatch(me, id) | callAckDispatch(me, id);
    if (result != 0) return result;
    if (id == evEmStop_id) {
        exitActive(me);
        enterEmStopBlockCall(me);
        return 1;
    }
    if (id != evElevatorDisable_id) return 0;
    // With either disable input active the calls survive this step, but enterCallsBlocked can
    // still clear them if the car is standing.
    if (!isActive(me, INFN_DISABLE_LIFT) && !isActive(me, INFN_DISABLE_OPDO)) ElevatorControl_clearCalls(me, 4);
    exitActive(me);
    enterCallsBlocked(me);
    return 1;
}

int callsBlockedDispatch(ElevatorControl* me, int16_t id) {
    switch (static_cast<ElevatorControlCallsBlockedState>(me->CallsBlocked_subState)) {
    // BlockedCallIdle: evCarCall is taken only by the special services.
    case ElevatorControl_BlockedCallIdle:
        // Other events leave the switch and reach the common transitions below.
        if (id != evCarCall_id) break;
        {
            const evCarCall* call = controller::currentEvent<evCarCall>(me);
            me->CallsBlocked_subState = ElevatorControl_BlockedCallTaken;
            me->callRegistration_active = ElevatorControl_BlockedCallTaken;
            takeBlockedCall(me, call->floor, call->side);
        }
        return 1;
    // BlockedCallTaken: the null step leads back to BlockedCallIdle.
    case ElevatorControl_BlockedCallTaken:
        // Until the null step has run, no other event is taken, so the transitions below start
        // from BlockedCallIdle.
        if (id != RiC_NULL_EVENT_ID) return 0;
        enterBlockedCallIdle(me);
        return 1;
    }
    if (id == evEmStop_id) {
        exitActive(me);
        enterEmStopBlockCall(me);
        return 1;
    }
    // Leaving and re-entering the same state repeats its entry actions: the readiness check, the
    // clearing of calls and the enable request to the group control.
    if (id == evEvacuationDone_id) {
        exitActive(me);
        enterCallsBlocked(me);
        return 1;
    }
    if (id != evElevatorEnable_id) return 0;
    exitActive(me);
    enterDestEnable(me);
    return 1;
}

int callRegistrationDispatch(ElevatorControl* me, int16_t id) {
    switch (static_cast<ElevatorControlCallRegistrationState>(me->callRegistration_subState)) {
    // DestEnable: calls are taken and acknowledged; evEmStop and evElevatorDisable leave it.
    case ElevatorControl_DestEnable:
        return destEnableDispatch(me, id);
    // EmStopBlockCall: timeout 12 repeats the block, evEmStopRelease ends it.
    case ElevatorControl_EmStopBlockCall:
        // The re-entry switches the lamps off again and schedules the next 2000 ms, so the block
        // has no end of its own.
        if (controller::isTimeout(me, id, ElevatorControl_EM_STOP_BLOCK_CALL_TIMEOUT)) {
            ElevatorControl_setCallLamps(me, 1);
            enterEmStopBlockCall(me);
            return 1;
        }
        if (id != evEmStopRelease_id) return 0;
        exitActive(me);
        // The lamps are handled before CallsBlocked is entered, because that entry may clear the
        // calls they belong to.
        ElevatorControl_setCallLamps(me, 1);
        enterCallsBlocked(me);
        return 1;
    // CallsBlocked: out of group service.
    case ElevatorControl_CallsBlocked:
        return callsBlockedDispatch(me, id);
    }
    return 0;
}

// The two states cannot be active together, since leaving DestEnable or CallsBlocked zeroes its
// inner state; the result is therefore 0 or 1.
int nullOwners(const ElevatorControl* me) {
    return me->callIntake_subState == ElevatorControl_CarCallTaken ||
                   me->CallsBlocked_subState == ElevatorControl_BlockedCallTaken
               ? 1
               : 0;
}

}  // namespace

// CallsBlocked starts without a null step, so no adjustment is needed here.
void ElevatorControl_callRegistrationEntry(ElevatorControl* me) { enterCallsBlocked(me); }

int ElevatorControl_callRegistrationDispatch(ElevatorControl* me, int16_t id) {
    // The transitions do not count null steps themselves; the values before and after the dispatch
    // are compared instead. An evCarCall in CarCallIdle gives 0 then 1, the null step 1 then 0,
    // and an evElevatorDisable during CarCallTaken also 1 then 0. A new state with a null step
    // must be added to nullOwners.
    const int before = nullOwners(me);
    const int result = callRegistrationDispatch(me, id);
    ectravel::adjustNullSteps(me, before, nullOwners(me));
    return result;
}

bool ElevatorControl_callRegistrationMayTakeNullStep(const ElevatorControl* me) { return nullOwners(me) != 0; }

bool ElevatorControl_isInEmStopBlockCall(const ElevatorControl* me) {
    return me->callRegistration_subState == ElevatorControl_EmStopBlockCall;
}
