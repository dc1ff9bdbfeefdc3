// TravelControl, StartTravel's target part: while the car travels, travel commands (CommandRetarget), group
// allocations (GroupSetFloor) and new calls (NewDestination) may move its stop to another floor.
#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/car/ElevatorControlCalls.h"
#include "controller/car/ElevatorControlTravel.h"
#include "controller/car/GroupControl.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/IoInterface.h"
#include "controller/system/events/Events.h"

namespace {

// Retry interval for a stored command whose stop floor is not yet known. With a known stop floor
// the null step leaves CommandRetarget before this time has run out.
constexpr uint32_t COMMAND_RETARGET_MS = 200;

bool isMoving() { return carDirection == CAR_DIRECTION_UP || carDirection == CAR_DIRECTION_DOWN; }
bool isRelevel(const ElevatorControl* me) {
    return me->travelMode == TRAVEL_UP_RELEVEL || me->travelMode == TRAVEL_DOWN_RELEVEL;
}

void trace(const ElevatorControl* me, const char* text) {
    LcdMenu_trace(me->itsLcdMenu, "%s", ELEVATORCONTROL_TRACE, text);
}

// A new stop for the running travel when the drive takes it: only a floor of the shaft is asked for.
bool retarget(ElevatorControl* me, int32_t target) {
    // Rejected targets, 0 included, return false before the narrowing to int8_t. The callers
    // change setFloor and travelReason after a true result, so the order kept here does not move
    // to a floor the drive refused.
    if (!ectravel::isTargetFloor(target)) return false;
    return ControlFunction_setTargetFloor(me->itsControlFunction, static_cast<int8_t>(target));
}

void enterTravelIdle(ElevatorControl* me) {
    controller::enterState(me->travelTarget_subState, me->travelTarget_active, ElevatorControl_TravelIdle);
}

// ---- GroupSetFloor ----

void enterGroupSetFloor(ElevatorControl* me) {
    // Entry runs one group check from the current stop floor and then starts the allocation wait.
    // groupCallState carries the result: 1 means settled and lets the null step go on to
    // NewDestination, 0 keeps the state waiting. Without the collective branch groupCallState
    // keeps its earlier value.
    me->travelTarget_subState = ElevatorControl_GroupSetFloor;
    const bool collective = storeParam.ctrlstm == 1 || storeParam.ctrlstm == 2;
    if (collective && (me->posSetFloor != 0 || noNextFloor != 0)) {
        me->groupCallState = 0;
        // The search starts at the next floor the car can stop at. If none is reported, the
        // travel's target takes its place.
        const int32_t from = me->posSetFloor != 0 ? me->posSetFloor : me->setFloor;
        // A car that is not moving has no direction to search in, so it gets 0 and takes the
        // branch that settles at once.
        const int32_t g = isMoving() ? ElevatorControl_pickGroupCall(me, from, static_cast<int32_t>(carDirection)) : 0;
        if (g > 0) {
            me->autReturnActive = 0;
            if (GroupControl_allocateCall(me->itsGroupControl, g, me->groupCallState) == 1) {
                GroupControl_takeCall(me->itsGroupControl, g, me->groupCallState);
                me->groupCallState = 1;
                trace(me, "FLOOR_OK RUN");
            } else {
                // The allocation was not granted, so the floor is remembered and groupCallState is
                // not set to 1 here. The pending call is looked at again when the allocation wait
                // runs out.
                me->groupCallFloor = static_cast<uint8_t>(g);
                trace(me, "CHECK FLOOR RUN");
            }
        } else {
            me->groupCallState = 1;
            me->groupCallFloor = 0;
            trace(me, "NO CHECK FLOOR RUN");
        }
    }
    controller::send(me->itsGroupControl, evCheckDoorsClosed_create());
    trace(me, "GroupSetFloor TRAVEL");
    me->allocationDelay = ElevatorControl_allocationDelayFor(storeParam.elevid);
    // The inner state and the active leaf must change together, because exit and dispatch test
    // GroupSetFloor_subState to decide whether the timeout still belongs to this state.
    me->GroupSetFloor_subState = me->travelTarget_active = ElevatorControl_AllocationWait;
    controller::scheduleTimeout(me, static_cast<uint32_t>(me->allocationDelay),
                                ElevatorControl_ALLOCATION_WAIT_TIMEOUT);
}

// Leaves either inner state. The timeout is pending only in AllocationWait; in AllocationDone it
// has already fired. Afterwards the group is told to release opposite calls at the target,
// provided that target is a floor.
void exitGroupSetFloor(ElevatorControl* me) {
    if (me->GroupSetFloor_subState == ElevatorControl_AllocationWait)
        controller::cancelTimeout(me, ElevatorControl_ALLOCATION_WAIT_TIMEOUT);
    me->GroupSetFloor_subState = 0;
    if (ectravel::isTargetFloor(me->setFloor))
        GroupControl_releaseOppositeCalls(me->itsGroupControl, me->setFloor, static_cast<int32_t>(carDirection));
}

// ---- NewDestination ----

struct Destination {
    // 0 means that no destination was found, and the caller then leaves the running target alone.
    int32_t floor = 0;
    TravelReason reason = TRAVEL_REASON_NONE;
    // 1 when the car is to turn round at this floor, which makes the caller set nextD against the
    // travel direction.
    uint8_t reversal = 0;
};

// Picks the nearer of the two calls ahead; a value of 0 or less means no such call. Travelling up
// with car call 4 and landing call 6 gives 4, travelling down with 5 and 3 gives 5. On a tie the
// car call wins. The reverse call counts only when neither of the others exists.
Destination chooseDestination(ElevatorControl* me, int32_t carCall, int32_t landingCall, int32_t reverse) {
    const bool up = carDirection == CAR_DIRECTION_UP;
    if (carCall <= 0 && landingCall <= 0) {
        if (reverse < 1) return {};
        return {reverse, TRAVEL_REASON_LANDING_CALL, 1};
    }
    Destination d;
    if (landingCall <= 0 || (carCall > 0 && (up ? carCall <= landingCall : carCall >= landingCall))) {
        d = {carCall, TRAVEL_REASON_CAR_CALL, 0};
    } else {
        d = {landingCall, TRAVEL_REASON_LANDING_CALL, 0};
    }
    // The car already stops at the chosen floor next, so no nearer stop is possible. Clearing
    // retargetAllowed closes the ordinary call path of evaluateNewDestination for later rounds;
    // the fireman and no-call-buttons path stays open.
    if (d.floor == me->posSetFloor) me->retargetAllowed = 0;
    return d;
}

void evaluateNewDestination(ElevatorControl* me) {
    // Two conditions must both hold: a reason to retarget (byCall or special), and a travel that
    // may be changed (an automatic return or a normal travel). Relevel and other travel modes
    // therefore pass only with autReturnActive set.
    const bool byCall = me->posSetFloor >= 1 && storeParam.ctrlstm >= 1 && me->retargetAllowed == 1 &&
                        me->travelReason != TRAVEL_REASON_SEND_TO;
    const bool special =
        IoInterface_getFiremanState(me->itsIoInterface) >= FIREMAN_V1 || LcdMenu_isInNoCallButtons(me->itsLcdMenu);
    const bool normalTravel = isMoving() && (me->travelMode == TRAVEL_UP || me->travelMode == TRAVEL_DOWN);
    // On the final approach (no stop floor reported) the searches would start behind the car.
    if (!(byCall || special) || !(me->autReturnActive == 1 || normalTravel) || me->posSetFloor < 1) return;
    const int32_t dir = static_cast<int32_t>(carDirection);
    const int32_t carCall = ElevatorControl_findCarCall(me, dir, me->posSetFloor);
    const int32_t landingCall = GroupControl_findCallFloor(me->itsGroupControl, dir, me->posSetFloor);
    const int32_t reverse = GroupControl_findReverseCall(me->itsGroupControl, dir, me->posSetFloor);
    const Destination d = chooseDestination(me, carCall, landingCall, reverse);
    // The order fields change together and only once the drive has accepted the floor. Without a
    // destination, or after a refusal, the travel keeps its target, reason and nextD.
    if (d.floor > 0 && retarget(me, d.floor)) {
        me->setFloor = static_cast<int8_t>(d.floor);
        me->travelReason = d.reason;
        me->reversalTarget = d.reversal;
        me->autReturnActive = 0;
        // The direction after the stop: unchanged for a call ahead, turned for a reverse call.
        // Travelling up to a reverse call at floor 7 leaves nextD at down.
        me->nextD = d.reversal == 0
                        ? dir
                        : (carDirection == CAR_DIRECTION_UP ? ELEVATORCONTROL_DIR_DOWN : ELEVATORCONTROL_DIR_UP);
        controller::send(me->itsLcdMenu, evTravelStatusChanged_create());
    }
    LcdMenu_trace(me->itsLcdMenu, "setFloor=%d Dest=%d Call=%d", ELEVATORCONTROL_TRACE, me->setFloor, carCall,
                  landingCall);
}

void enterNewDestination(ElevatorControl* me) {
    controller::enterState(me->travelTarget_subState, me->travelTarget_active, ElevatorControl_NewDestination);
    evaluateNewDestination(me);
}

// ---- CommandRetarget ----

void enterCommandRetarget(ElevatorControl* me) {
    controller::enterState(me->travelTarget_subState, me->travelTarget_active, ElevatorControl_CommandRetarget);
    controller::scheduleTimeout(me, COMMAND_RETARGET_MS, ElevatorControl_COMMAND_RETARGET_TIMEOUT);
}

// The stored command applied to the running travel.
void applyRetargetCommand(ElevatorControl* me) {
    const int32_t stop = me->posSetFloor;
    // Without a reported stop floor the command cannot be placed, so it stays stored in
    // travelCommand for the next attempt.
    if (ectravel::isStanding() || stop <= 0) return;
    const bool up = carDirection == CAR_DIRECTION_UP;
    const int32_t target = me->setFloor;
    const int32_t code = me->travelCommand;
    int32_t t = 0;
    if (code == TRAVEL_COMMAND_UP) {
        // Up moves the target one floor higher. Travelling up to 5 with top floor 8 gives 6; a
        // target already at 8 falls back to the next stop. Travelling down with stop 5 and target
        // 2 gives 3, but a target equal to the stop stays, as the car could not stop above it.
        if (up && target == topFloor) t = stop;
        if (up && target < topFloor) t = target + 1;
        if (!up && target >= 1 && target < stop) t = target + 1;
        controller::send(me->itsLcdMenu, evTravelStatusChanged_create());
    } else if (code == TRAVEL_COMMAND_DOWN) {
        // Mirror image of the up command. Travelling down to 1 gives the next stop; travelling up
        // with stop 3 and target 5 gives 4.
        if (!up && target == 1) t = stop;
        if (!up && target > 1) t = target - 1;
        if (up && stop < target && target <= topFloor) t = target - 1;
        controller::send(me->itsLcdMenu, evTravelStatusChanged_create());
    } else if (code == TRAVEL_COMMAND_STOP_NEXT) {
        t = stop;
    } else if (code >= 1 && code <= TRAVEL_COMMAND_SERVICE_LAST) {
        // A floor command is limited to what the car can still reach. Travelling up with stop 4,
        // command 6 gives 6 and command 2 gives 4.
        t = up ? (code >= stop ? code : stop) : (code <= stop ? code : stop);
    }
    if (t > 0 && retarget(me, t)) {
        me->setFloor = static_cast<int8_t>(t);
        me->travelReason = TRAVEL_REASON_COMMAND;
    }
}

// Runs the exit action of the current state and then clears the region. Leaving CommandRetarget is
// what applies the stored command, also when the whole region is left, so the state must still be
// set when the switch reads it.
void exitActive(ElevatorControl* me) {
    switch (static_cast<ElevatorControlTravelTargetState>(me->travelTarget_subState)) {
    case ElevatorControl_CommandRetarget:
        controller::cancelTimeout(me, ElevatorControl_COMMAND_RETARGET_TIMEOUT);
        applyRetargetCommand(me);
        break;
    case ElevatorControl_GroupSetFloor:
        exitGroupSetFloor(me);
        break;
    // no exit action
    case ElevatorControl_TravelIdle:
    case ElevatorControl_NewDestination:
        break;
    }
    me->travelTarget_subState = me->travelTarget_active = 0;
}

// Calls acknowledged while travelling are registered here, in every state of the target part: the command
// sub-region, which registers them between travels, does not run now.
void registerAcknowledgedCall(ElevatorControl* me) {
    const evCarCallAck* ack = controller::currentEvent<evCarCallAck>(me);
    // The lamp is lit only for a call that was really registered.
    if (ectravel::registerCall(me, ack->floor, ack->side)) ectravel::lightCall(me, ack->floor, ack->side);
}

// TravelIdle: the events that change a running travel's target. A relevel keeps its own floor as the stop.
int travelIdleDispatch(ElevatorControl* me, int16_t id) {
    if (isRelevel(me)) return 0;
    if (id == evTravelCommand_id) {
        // The code is copied out of the event because it is applied later, on the timeout or on
        // exit, when another event is current.
        me->travelCommand = controller::currentEvent<evTravelCommand>(me)->code;
        enterCommandRetarget(me);
        return 1;
    }
    // From here on, a grpPckp other than 0 ignores stop-floor changes and new destinations. Travel
    // commands are handled above and still work.
    if (storeParam.grpPckp != 0) return 0;
    if (id == evPosSetFloorChanged_id) {
        enterGroupSetFloor(me);
        return 1;
    }
    if (id != evDestB_id) return 0;
    enterNewDestination(me);
    return 1;
}

}  // namespace

// Gives up a target floor that has lost its door. A standing car drops the order; a moving one is
// sent to the first floor with a door on its way.
void ElevatorControl_leaveFloorWithoutDoor(ElevatorControl* me) {
    const int32_t target = me->setFloor;
    // The special targets beyond the floors are no floors of the nodes.
    if (!ElevatorControl_isCallFloor(target) || CarState_hasDoor(target)) return;
    LcdMenu_trace(me->itsLcdMenu, "Floor %d has no door any more: its order is given up", ELEVATORCONTROL_TRACE,
                  target);
    if (!isMoving()) {
        // The travel has been started although the car does not move yet, so supervision is asked
        // to stop it before the order is cleared.
        if (me->travelControl_subState == ElevatorControl_StartTravel)
            controller::send(me->itsSupervision, evStopTravel_create());
        ElevatorControl_clearOrder(me);
        me->nextD = ELEVATORCONTROL_DIR_NONE;
        ectravel::sendSelf(me, evDestB_create());
        return;
    }
    // On the final approach no stop floor is reported and the car stops where it is going.
    const int32_t step = carDirection == CAR_DIRECTION_UP ? 1 : -1;
    // Travelling up with stop floor 3 and no door there, floor 4 is tried next, and so on to the
    // end of the shaft. A floor the drive refuses is skipped too. With stop floor 0 the loop does
    // not run and the order stays as it is.
    for (int32_t floor = me->posSetFloor; floor >= 1 && floor <= topFloor; floor += step) {
        if (!CarState_hasDoor(floor) || !retarget(me, floor)) continue;
        me->setFloor = static_cast<int8_t>(floor);
        me->travelReason = TRAVEL_REASON_COMMAND;
        me->reversalTarget = 0;
        controller::send(me->itsLcdMenu, evTravelStatusChanged_create());
        ectravel::sendSelf(me, evDestB_create());
        return;
    }
}

void ElevatorControl_travelTargetEntry(ElevatorControl* me) { enterTravelIdle(me); }

void ElevatorControl_travelTargetExit(ElevatorControl* me) { exitActive(me); }

// Returns 1 when the event was consumed and 0 otherwise. The null-event branches below must match
// ElevatorControl_travelTargetNullOwners, which counts CommandRetarget, GroupSetFloor and
// NewDestination as owners of a null step.
int ElevatorControl_travelTargetDispatch(ElevatorControl* me, int16_t id) {
    // Handled ahead of the switch so that an acknowledged call is not lost in any active state and
    // changes no state.
    if (id == evCarCallAck_id && me->travelTarget_subState != 0) {
        registerAcknowledgedCall(me);
        return 1;
    }
    switch (static_cast<ElevatorControlTravelTargetState>(me->travelTarget_subState)) {
    // TravelIdle: commands, stop-floor changes and new destinations.
    case ElevatorControl_TravelIdle:
        return travelIdleDispatch(me, id);
    // CommandRetarget: applied once the stop floor is known, polled every 200 ms.
    case ElevatorControl_CommandRetarget:
        if (controller::isTimeout(me, id, ElevatorControl_COMMAND_RETARGET_TIMEOUT)) {
            applyRetargetCommand(me);
            enterCommandRetarget(me);
            return 1;
        }
        if (id != RiC_NULL_EVENT_ID || me->posSetFloor < 1) return 0;
        // exitActive applies the command, so it has to come before TravelIdle is entered.
        exitActive(me);
        enterTravelIdle(me);
        return 1;
    // GroupSetFloor: a new stop floor checks again; a settled allocation looks for a new destination.
    case ElevatorControl_GroupSetFloor:
        if (me->GroupSetFloor_subState == ElevatorControl_AllocationWait &&
            controller::isTimeout(me, id, ElevatorControl_ALLOCATION_WAIT_TIMEOUT)) {
            me->GroupSetFloor_subState = me->travelTarget_active = ElevatorControl_AllocationDone;
            // The state remains GroupSetFloor after this. The null step leaves it once
            // groupCallState is 1.
            ElevatorControl_confirmPendingGroupCall(me);
            return 1;
        }
        if (id == evPosSetFloorChanged_id) {
            // Exit first cancels the wait that is still running; entry then starts a new one for
            // the new stop floor.
            exitActive(me);
            enterGroupSetFloor(me);
            return 1;
        }
        // This also holds during AllocationWait: a call allocated at once, or no call at all, ends
        // the wait early, and the exit cancels its timeout.
        if (id != RiC_NULL_EVENT_ID || me->groupCallState != 1) return 0;
        exitActive(me);
        enterNewDestination(me);
        return 1;
    // NewDestination: the null step leads back to TravelIdle.
    case ElevatorControl_NewDestination:
        if (id == evPosSetFloorChanged_id) {
            exitActive(me);
            enterGroupSetFloor(me);
            return 1;
        }
        if (id != RiC_NULL_EVENT_ID) return 0;
        enterTravelIdle(me);
        return 1;
    }
    return 0;
}
