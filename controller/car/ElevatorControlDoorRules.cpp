// The open and close rules of the car door machines: whether an open request is taken, the open time by
// reason, the open-time region and the closing-block counter of an open door, the close attempt, and the
// parking checks of a closed door.
#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/car/ElevatorControlCalls.h"
#include "controller/car/ElevatorControlDoor.h"
#include "controller/car/GroupControl.h"
#include "controller/car/GroupControl.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceHooks.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/IoInterfaceStatus.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"

namespace {

constexpr int32_t OTHER_OPEN_TIME_MS = 3000;   // open time of the reasons without a parameter of their own
constexpr int32_t FULL_LOAD_FACTOR_MS = 5000;  // AutTmOpn x 5 s with a fully loaded car
constexpr int32_t PRIORITY_MINUTE_MS = 60000;
constexpr int32_t SECOND_PRIORITY_MS = 500;
// Compared with the door's reopenCount in two places: from the tenth reversal on,
// reversalCountCheck makes the door park open, and parkOpenStep closes it with the nudge set.
constexpr uint8_t REVERSALS_PARK_OPEN = 10;
// Compared for equality with a counter that grows by one per CLOSE_BLOCK_STEP_MS, so it is only
// seconds while that step stays at 1000 ms.
constexpr int32_t HOLD_REGISTER_SECONDS = 300;
constexpr uint32_t CLOSE_BLOCK_STEP_MS = 1000;
constexpr uint32_t PARK_OPEN_STEP_MS = 1000;
constexpr uint32_t CLOSE_ATTEMPT_STEP_MS = 1000;
constexpr int32_t GROUP_CALLS_ALL = 4;
constexpr int32_t GROUP_CALLS_ALL_DIRECTIONS = 100;

using door::input;
using door::isIn;
using door::sendSelf;

Supervision* supervision(const ElevatorControl* me) { return me->itsSupervision; }
IoInterface* io(const ElevatorControl* me) { return me->itsIoInterface; }

// Either kind of fire service counts. closeAttempt uses the answer to leave out all the normal
// holds.
bool fireServiceActive(const ElevatorControl* me) {
    return IoInterface_getFireRecallState(io(me)) != FIRE_RECALL_NONE ||
           IoInterface_getFiremanState(io(me)) != FIREMAN_NONE;
}

int32_t seconds(uint32_t value) { return static_cast<int32_t>(value) * MS_PER_SECOND; }

// The open time an accepted request sets, by its reason.
int32_t openTimeFor(const ElevatorControl* me, const CarDoor& d, int32_t reason) {
    switch (reason) {
    case OPEN_REASON_CAR_CALL:
        return seconds(storeParam.drTmDst);
    case OPEN_REASON_LANDING_CALL:
        // During a fire recall a landing call gives no open time, so the OpenTime timer is started
        // with 0 ms.
        return IoInterface_getFireRecallState(io(me)) != FIRE_RECALL_NONE ? 0 : seconds(storeParam.drTmCll);
    case OPEN_REASON_AUTOMATIC:
        return storeParam.AutTmOpn * MS_PER_SECOND;
    case OPEN_REASON_REVERSAL:
        return seconds(storeParam.drTmRtrn);
    case OPEN_REASON_CAR_AND_LANDING_CALL:
        // One opening serves both calls, so the longer time wins: drTmDst 4 and drTmCll 6 give
        // 6000 ms.
        return seconds(storeParam.drTmDst > storeParam.drTmCll ? storeParam.drTmDst : storeParam.drTmCll);
    case OPEN_REASON_KEEP_TIME:
        // Hands back the value already stored, so the assignment in accept leaves the open time as
        // it was.
        return me->*d.openTime;
    default:
        return OTHER_OPEN_TIME_MS;
    }
}

// Step 7 of the open decision: whether the request may open this door.
bool accepts(ElevatorControl* me, const CarDoor& d, int32_t side, int32_t reason) {
    // A reversal only makes sense for a door that is not counted as closed. This also refuses it
    // for a door that parks open, because openTimeExpired sets the closed flag there.
    if (reason == OPEN_REASON_REVERSAL && me->*d.closedFlag == 1) return false;
    if (side == d.side) {
        if (reason == OPEN_REASON_FOUND_OPEN && me->*d.closedFlag == 0) return false;
    } else {
        // A request for the other side reaches this door only at a floor that has only this side.
        if (reason == OPEN_REASON_FOUND_OPEN) return false;
        // At a one-sided floor a reversal asked for the other side reopens this door only if the
        // selective-door rule answers that it reopens too. Other reasons pass on to the common
        // checks below.
        if (reason == OPEN_REASON_REVERSAL &&
            LcdMenu_applySelectiveDoorRule(me->itsLcdMenu, DOOR_RULE_OTHER_SIDE_REOPEN, OPEN_REASON_REVERSAL) !=
                DOOR_RULE_REOPEN_TOO) {
            return false;
        }
    }
    // While the fireman state is active, calls, buttons and reversals cannot open the door; only a
    // request with the fire-service reason gets through.
    if (IoInterface_getFiremanState(io(me)) != FIREMAN_NONE && reason != OPEN_REASON_FIRE_SERVICE) return false;
    if (reason == OPEN_REASON_REFUSED) return false;
    // With DrSelctv 1 the two doors exclude each other: this one stays shut until the other has
    // reached the closed status. A reversal is exempt, as this door is then already on its way.
    if (storeParam.DrSelctv == 1 && me->*otherDoor(d).status != DOOR_STATUS_CLOSED && reason != OPEN_REASON_REVERSAL) {
        return false;
    }
    return true;
}

void accept(ElevatorControl* me, const CarDoor& d, int32_t reason) {
    sendSelf(me, d.makeOpenNow);
    me->*d.openReason = reason;
    // The time must be stored before OpenTime is entered, because openTimeEntry starts its timer
    // from this field.
    me->*d.openTime = openTimeFor(me, d, reason);
    const bool landingArrival = reason == OPEN_REASON_LANDING_CALL || reason == OPEN_REASON_CAR_AND_LANDING_CALL;
    // The arrival signal is tied to a door still counted as closed, so a further landing call at
    // an open door does not signal again.
    if (landingArrival && me->*d.closedFlag == 1) controller::send(me->itsGroupControl, d.makeArrivalSignal());
    if (reason == OPEN_REASON_REVERSAL) ++(me->*d.reopenCount);
    // A full car overrides whatever openTimeFor chose, including the 0 of a fire recall and the
    // kept time. With AutTmOpn 4 the door stays open 20000 ms instead of the 4000 ms of an
    // automatic opening.
    if (fullLoad == 1) me->*d.openTime = storeParam.AutTmOpn * FULL_LOAD_FACTOR_MS;
}

// --- the open-time region: OpenTime, OpenTimeEnd, ParkOpenDoor, CloseAttempt ---

void setOpenTimeState(ElevatorControl* me, const CarDoor& d, int32_t state) {
    controller::enterState(me->*d.openTimeWord, me->*d.openTimeActive, state);
}

// Used both when the door has opened and when evRestartDoorOpenTime arrives. The full stored time
// runs again on a restart; the remaining time is not carried over.
void openTimeEntry(ElevatorControl* me, const CarDoor& d) {
    setOpenTimeState(me, d, d.openTimeState);
    controller::send(me, evEmStopRelease_create());
    LcdMenu_trace(me->itsLcdMenu,
                  d.side == DOOR_SIDE_SECONDARY ? "me->leftDoorOpenTime=%d" : "me->rightDoorOpenTime=%d", 1,
                  static_cast<int>(me->*d.openTime));
    controller::scheduleTimeout(me, static_cast<uint32_t>(me->*d.openTime), d.openTimeTimeout);
}

void exitOpenTime(ElevatorControl* me, const CarDoor& d) {
    controller::cancelTimeout(me, d.openTimeTimeout);
    me->*d.openReason = 0;
}

// The open time ran out at the target floor: a door that parks open counts as closed for travel control.
void openTimeExpired(ElevatorControl* me, const CarDoor& d) {
    me->*d.openReason = 0;
    // An order to another floor leaves the closed flag alone, so OpenTimeEnd goes on to the close
    // attempt. With the car at floor 3, setFloor 0 or 3 continues here and setFloor 5 returns.
    if (me->setFloor != 0 && me->setFloor != carFloor) return;
    if (GroupControl_getParkOpenSide(me->itsGroupControl, d.side) == d.side &&
        IoInterface_getFireRecallState(io(me)) == FIRE_RECALL_NONE &&
        GroupControl_getPeerOpenDoorSide(me->itsGroupControl) == DOOR_SIDE_NONE) {
        // This flag does more than inform travel control: dispatchOpenTime reads it in OpenTimeEnd
        // and, when it is 1, enters ParkOpenDoor instead of CloseAttempt.
        me->*d.closedFlag = 1;
        controller::send(me, evDoorClosed_create());
        me->*d.openTime = OTHER_OPEN_TIME_MS;
    }
    if (door::followsSwingDoorRule(d, d.carDoorFirstParksClosed) &&
        (storeParam.kpDrOp == d.keepOpenSideOther || storeParam.kpDrOp == DOOR_SIDE_BOTH)) {
        me->*d.closedFlag = 1;
        controller::send(me, evDoorClosed_create());
    }
}

// Runs on entry to ParkOpenDoor and then once per second, so an order that appears while the door
// is parked open is noticed within a second.
void parkOpenStep(ElevatorControl* me, const CarDoor& d) {
    const bool swingType = DoorType_isSwingWithCarDoor(door::typeOf(d));
    if (me->setFloor >= 1) {
        // A relevel at this same floor that may run with open doors needs no closing. For every
        // other order the door asks itself to close, a swing type only once doorClosed reads 1.
        const bool relevelsOpen = me->setFloor == carFloor && Supervision_isOpenDoorRelevelAllowed(supervision(me));
        if (!relevelsOpen && (!swingType || me->doorClosed == 1)) sendSelf(me, d.makeCloseRequest);
        if (me->*d.reopenCount >= REVERSALS_PARK_OPEN) door::setNudge(me, d, true);
    }
    if (Supervision_getInspTravelMode(supervision(me)) != INSP_TRAVEL_MODE_NORMAL && swingType &&
        GroupControl_isInElevatorDisable(me->itsGroupControl)) {
        sendSelf(me, d.makeCloseRequest);
    }
    door::trace(me, d.parkOpenTrace);
    controller::scheduleTimeout(me, PARK_OPEN_STEP_MS, d.parkOpenTimeout);
}

void parkOpenEntry(ElevatorControl* me, const CarDoor& d) {
    setOpenTimeState(me, d, d.parkOpen);
    parkOpenStep(me, d);
}

// What holds the door in normal service; 0 lets it close, -1 waits, else the error flag of the block.
constexpr int32_t CLOSE_WAIT = -1;
constexpr int32_t CLOSE_FREE = 0;

// The checks run in order and the first that applies decides. The kind of answer matters:
// CLOSE_WAIT is silent and retried a second later, while an error flag makes closeAttempt report a
// blocked closing, which starts the closing-block counter.
int32_t normalHold(ElevatorControl* me, const CarDoor& d) {
    if (IoInterface_overloadHook(io(me), IO_HOOK_OPEN_DOOR) == 1) return CLOSE_WAIT;
    if (LcdMenu_applySelectiveDoorRule(me->itsLcdMenu, DOOR_RULE_CLOSE_ATTEMPT, d.side) == DOOR_RULE_KEEP_OPEN)
        return ERR_N9;
    if (IoInterface_queryOperatingMode(io(me), d.holdQuery) == 1 || me->doorBridgeActive == 1) return CLOSE_WAIT;
    // At a floor with only this side, the buttons of the other side hold this door as well, since
    // no other door could answer them.
    const bool onlyThisSide = door::carFloorSides() == static_cast<uint8_t>(d.side);
    int32_t ownCall = 0, otherCall = 0, up = 0, down = 0;
    // Without KpOpnCll the four call points stay 0, which held() reads as no button, so only the
    // open buttons and the inputs below can hold the door.
    if (storeParam.KpOpnCll == 1) {
        ownCall = ElevatorControl_getFreeCallButton(me, d.side);
        otherCall = ElevatorControl_getFreeCallButton(me, otherDoor(d).side);
        up = GroupControl_getFreeLandingCallButton(me->itsGroupControl, d.side, ELEVATORCONTROL_DIR_UP);
        down = GroupControl_getFreeLandingCallButton(me->itsGroupControl, d.side, ELEVATORCONTROL_DIR_DOWN);
    }
    const auto held = [me](int32_t point) { return point != 0 && input(me, point) == 1; };
    if (held(ownCall) || (onlyThisSide && held(otherCall)) || held(up) || held(down) || held(d.ownOpenButton) ||
        (onlyThisSide && held(d.otherOpenButton))) {
        return ERR_Y9;
    }
    if (input(me, d.reverse) == 1 || IoInterface_isFloorInputFunction(io(me), INFN_OPEN_DOOR, 1, carFloor, d.side) ||
        IoInterface_isInputFunction(io(me), INFN_OPEN_DOOR, 1)) {
        return ERR_N9;
    }
    const int8_t type = door::typeOf(d);
    // Tested last, so a held button or the reversing input is still reported as an error while the
    // swing door is open.
    if (DoorType_isSwingWithCarDoor(type) && me->doorClosed == 0) return CLOSE_WAIT;
    return CLOSE_FREE;
}

void closeAttempt(ElevatorControl* me, const CarDoor& d) {
    // A door that parked open was counted as closed. Before it really moves the flag is taken
    // back, except for a car door that follows the swing door, whose flag keeps its value.
    if (!DoorType_carDoorFollowsSwingDoor(door::typeOf(d))) me->*d.closedFlag = 0;
    int32_t hold = CLOSE_FREE;
    const bool fireService = fireServiceActive(me);
    // In fire service overload, buttons and selective-door rules are passed over. Only the fire
    // door query and the reversing input can still keep the door open.
    if (!fireService) {
        hold = normalHold(me, d);
    } else if (IoInterface_queryOperatingMode(io(me), d.fireDoorQuery) != 0) {
        if (IoInterface_getFireRecallState(io(me)) >= FIRE_RECALL_AT_FLOOR)
            IoInterface_setFireRecallState(io(me), FIRE_RECALL_DOOR_OPENED);
        hold = CLOSE_WAIT;
    } else if (input(me, d.reverse) == 1) {
        hold = ERR_N9;
    }
    // A free door sends itself the close event, which dispatchOpenTime handles in CloseAttempt.
    // Until that happens the one-second timer keeps repeating the attempt.
    if (hold == CLOSE_FREE) {
        sendSelf(me, d.makeCloseNow);
        if (!fireService) door::trace(me, d.closeSendTrace);
    } else if (hold != CLOSE_WAIT) {
        sendSelf(me, d.makeCloseBlocked);
        door::setErrorFlag(me, hold, 1);
    }
    if (d.closeAttemptTrace) door::trace(me, d.closeAttemptTrace);
}

void closeAttemptEntry(ElevatorControl* me, const CarDoor& d) {
    setOpenTimeState(me, d, d.closeAttempt);
    closeAttempt(me, d);
    controller::scheduleTimeout(me, CLOSE_ATTEMPT_STEP_MS, d.closeAttemptTimeout);
}

// Undoes just what the current state set up, then leaves the region with state 0. Callers must
// therefore enter the next state afterwards, and a new state with a timer needs its own cancel
// here.
void exitOpenTimeRegion(ElevatorControl* me, const CarDoor& d) {
    const int32_t state = me->*d.openTimeWord;
    if (state == d.openTimeState) exitOpenTime(me, d);
    // Balances the increment made on entry to OpenTimeEnd. If the two did not match, the
    // framework's count of states waiting for a null event would be wrong.
    if (state == d.openTimeEnd) RiCReactive_decNullConfigs(&me->ric_reactive);
    if (state == d.parkOpen) controller::cancelTimeout(me, d.parkOpenTimeout);
    if (state == d.closeAttempt) controller::cancelTimeout(me, d.closeAttemptTimeout);
    controller::enterState(me->*d.openTimeWord, me->*d.openTimeActive, 0);
}

int dispatchOpenTime(ElevatorControl* me, const CarDoor& d, int16_t id) {
    const int32_t state = me->*d.openTimeWord;
    if (state == d.openTimeState) {
        if (id == evRestartDoorOpenTime_id) {
            exitOpenTimeRegion(me, d);
            openTimeEntry(me, d);
            return 1;
        }
        // Cuts the open time short and parks the door open at once; reversalCountCheck asks for
        // this after too many reversals.
        if (id == d.openStart) {
            exitOpenTimeRegion(me, d);
            parkOpenEntry(me, d);
            return 1;
        }
        if (controller::isTimeout(me, id, d.openTimeTimeout)) {
            exitOpenTimeRegion(me, d);
            // Must run before OpenTimeEnd is handled, because the closed flag it may set chooses
            // the next state. The null configuration counted below makes the framework deliver the
            // null event that leaves OpenTimeEnd without a timer.
            openTimeExpired(me, d);
            setOpenTimeState(me, d, d.openTimeEnd);
            RiCReactive_incNullConfigs(&me->ric_reactive);
            return 1;
        }
        return 0;
    }
    if (state == d.openTimeEnd) {
        if (id != RiC_NULL_EVENT_ID) return 0;
        exitOpenTimeRegion(me, d);
        // Flag 1 means the door is to park open and counts as closed; with any other value the
        // closing attempts begin.
        if (me->*d.closedFlag != 1)
            closeAttemptEntry(me, d);
        else
            parkOpenEntry(me, d);
        return 1;
    }
    if (state == d.parkOpen) {
        if (controller::isTimeout(me, id, d.parkOpenTimeout)) {
            parkOpenStep(me, d);
            return 1;
        }
        // parkOpenStep sends this request itself when an order is waiting, so parking open ends
        // through the event queue and not by a direct call.
        if (id != d.closeRequest) return 0;
        exitOpenTimeRegion(me, d);
        closeAttemptEntry(me, d);
        return 1;
    }
    if (state == d.closeAttempt) {
        if (controller::isTimeout(me, id, d.closeAttemptTimeout)) {
            closeAttempt(me, d);
            controller::scheduleTimeout(me, CLOSE_ATTEMPT_STEP_MS, d.closeAttemptTimeout);
            return 1;
        }
        if (id != d.closeNow) return 0;
        door::leaveOpenRelay(me, d);
        // The door was open: it closes by its closing run whatever its contact reads now.
        door::enterCloseRelay(me, d, door::CloseEntry::CLOSE_RUN);
        return 1;
    }
    return 0;
}

// --- the closing-block counter: CloseBlockIdle, CloseBlockCount ---

void closeBlockStep(ElevatorControl* me, const CarDoor& d) {
    // Seconds since the first blocked attempt of this opening: the first step sees 0, the step a
    // minute later 60. The count goes on even if the obstacle clears, and only a new entry to the
    // open-time regions resets it.
    const int32_t blocked = me->*d.closeBlockedTime;
    // Equality, not a lower bound, so the long hold is registered at most once per opening, and
    // only if an input is still active at that second.
    if (blocked == HOLD_REGISTER_SECONDS) {
        if (input(me, d.reverse) == 1) {
            door::registerError(me, ERR_N9);
        } else if (input(me, IN_DOOR_OPEN_MAIN) == 1 || input(me, IN_DOOR_OPEN_SEC) == 1 ||
                   input(me, d.registerButton) == 1) {
            door::registerError(me, ERR_Y9);
        }
    }
    // With drNdg 20 the nudge is set from 20 seconds after the first block, but only in a step
    // where the reversing input is active.
    if (blocked >= static_cast<int32_t>(storeParam.drNdg) && input(me, d.reverse) == 1) door::setNudge(me, d, true);
    ++(me->*d.closeBlockedTime);
    controller::scheduleTimeout(me, CLOSE_BLOCK_STEP_MS, d.closeBlockTimeout);
}

int dispatchCloseBlock(ElevatorControl* me, const CarDoor& d, int16_t id) {
    const int32_t state = me->*d.closeBlockWord;
    // Further blocked events while already counting are not taken here, so the repeated close
    // attempts neither restart the count nor start a second timer.
    if (state == d.closeBlockIdle && id == d.closeBlocked) {
        controller::enterState(me->*d.closeBlockWord, me->*d.closeBlockActive, d.closeBlockCount);
        closeBlockStep(me, d);
        return 1;
    }
    if (state == d.closeBlockCount && controller::isTimeout(me, id, d.closeBlockTimeout)) {
        closeBlockStep(me, d);
        return 1;
    }
    return 0;
}

// A priority request re-enters DoorOpen with the priority open time; a second one closes after half a second.
void priorityReopen(ElevatorControl* me, const CarDoor& d, int32_t side) {
    IoInterface* ioi = io(me);
    // The door leaves and re-enters its open state so that the timer starts afresh; the new time
    // has to be stored between the two calls.
    door::exitOpen(me, d);
    if (IoInterface_isInputFunction(ioi, INFN_PRIO_ONE_TR, IO_LEVEL_ANY) ||
        IoInterface_isInputFunction(ioi, INFN_PRIORITY, IO_LEVEL_ANY)) {
        me->*d.openTime = storeParam.AutTmOpn * MS_PER_SECOND;
    } else if (!(door::carFloorSides() == DOOR_SIDE_BOTH && side != d.side)) {
        const int32_t priority = storeParam.prioTm * PRIORITY_MINUTE_MS;
        // With prioTm 2 the first request sets 120000 ms. A second finds exactly that value and
        // sets 500 ms, and a third would set 120000 ms again.
        me->*d.openTime = me->*d.openTime == priority ? SECOND_PRIORITY_MS : priority;
    }
    door::enterOpen(me, d);
}

}  // namespace

void door::openDecision(ElevatorControl* me, const CarDoor& d, int32_t side, int32_t reason) {
    // Cleared before any check, so a refused request leaves no old reason behind.
    me->*d.openReason = 0;
    if (ControlFunction_getDriveMode(me->itsControlFunction) != DriveMode::NORMAL ||
        !ControlFunction_isDriveReady(me->itsControlFunction) ||
        Supervision_getInspTravelMode(supervision(me)) != INSP_TRAVEL_MODE_NORMAL) {
        return;
    }
    if (!DoorType_hasCarDoor(door::typeOf(d)) || door::isCarFloorDisabled(me)) return;
    // A request for both sides is read by each door as one for its own side.
    if (side == DOOR_SIDE_BOTH) side = d.side;
    // The answer may differ from the side asked: at a one-sided floor it is the side that exists,
    // so a request for the other side still reaches this door. While travelling or outside the
    // door zone it is DOOR_SIDE_NONE.
    const int32_t here = ElevatorControl_getDoorSideAtCarFloor(me, side);
    if (here == d.side && doorMoveBlocked == 0) {
        if (accepts(me, d, side, reason)) accept(me, d, reason);
        return;
    }
    // Held shut by the safety chain, the door serves none of the calls cleared here for its opening.
    if (here == d.side) GroupControl_handBackUnopenedCalls(me->itsGroupControl);
    if (here != DOOR_SIDE_NONE) {
        // Reached when the other door is meant or this one is blocked. A reversal sends no
        // reclose.
        if (reason != OPEN_REASON_REVERSAL) sendSelf(me, d.makeReclose);
    } else {
        sendSelf(me, d.makeForceClosed);
    }
    // An automatic open request during travel, with the car already in a door zone, also asks
    // Supervision to stop the travel.
    if (me->travelling == 1 && CarState_isDoorZone(carZone) && reason == OPEN_REASON_AUTOMATIC) {
        controller::send(supervision(me), evStopTravel_create());
    }
}

void door::reversalCountCheck(ElevatorControl* me, const CarDoor& d) {
    const uint8_t count = me->*d.reopenCount;
    if (count < REVERSALS_PARK_OPEN) return;
    // The door parks open: while another car of the group is in service it serves the landing calls of this
    // car, their lamps lit; alone, the calls are cancelled.
    if (!GroupControl_handCallsToGroup(me->itsGroupControl, true))
        GroupControl_clearCalls(me->itsGroupControl, GROUP_CALLS_ALL, GROUP_CALLS_ALL_DIRECTIONS);
    ElevatorControl_clearCalls(me, 4);
    sendSelf(me, d.makeOpenStart);
    door::setErrorFlag(me, ERR_X9, 1);
    // The flag above is set on every reversal from the tenth on, but the error is registered only
    // at exactly ten: a count of 12 adds no further entry.
    if (count == REVERSALS_PARK_OPEN) door::registerError(me, ERR_X9);
}

void door::enterOpenTimeRegions(ElevatorControl* me, const CarDoor& d) {
    openTimeEntry(me, d);
    controller::enterState(me->*d.closeBlockWord, me->*d.closeBlockActive, d.closeBlockIdle);
    me->*d.closeBlockedTime = 0;
}

void door::exitOpenTimeRegions(ElevatorControl* me, const CarDoor& d) {
    exitOpenTimeRegion(me, d);
    // Only CloseBlockCount has a timer running; the idle state has nothing to cancel.
    if (me->*d.closeBlockWord == d.closeBlockCount) controller::cancelTimeout(me, d.closeBlockTimeout);
    controller::enterState(me->*d.closeBlockWord, me->*d.closeBlockActive, 0);
}

int door::dispatchOpen(ElevatorControl* me, const CarDoor& d, int16_t id) {
    // Both regions are offered the same event, the open-time part first. Only an event neither of
    // them took is examined as a priority request.
    int result = dispatchOpenTime(me, d, id);
    // The closing-block counter is the other part of DoorOpen; the open-time part may have left DoorOpen.
    if (isIn(me, d.openRelayWord, d.open)) result |= dispatchCloseBlock(me, d, id);
    if (result) return 1;
    if (id != evOpenDoor_id) return 0;
    const auto* ev = controller::currentEvent<evOpenDoor>(me);
    // The priority reopening needs a positive prioTm, the automatic reason and an automatic door;
    // otherwise the event is reported as not handled.
    if (storeParam.prioTm <= 0 || ev->reason != OPEN_REASON_AUTOMATIC || !DoorType_isAutomatic(door::typeOf(d)))
        return 0;
    priorityReopen(me, d, ev->side);
    return 1;
}

// Decides for a closed door at a standing car without an order whether it opens to park. The rules
// go from strongest to weakest, and each one that applies ends the check.
void door::parkCheck(ElevatorControl* me, const CarDoor& d) {
    if (me->travelling == 1 || me->setFloor != 0) return;
    if (!door::carFloorHasSide(d) || !DoorType_hasCarDoor(door::typeOf(d))) {
        sendSelf(me, d.makeForceClosed);
        return;
    }
    // While the UCM hook answers 1 the door is neither opened nor forced closed.
    if (IoInterface_ucmHook(io(me), IO_HOOK_UCM_READY) == 1) return;
    GroupControl* group = me->itsGroupControl;
    const auto openHere = [me, &d] { controller::send(me, evOpenDoor_create(d.side, OPEN_REASON_AUTOMATIC)); };
    if (door::carFloorSides() == storeParam.kpDrOp && GroupControl_isInElevatorEnable(group)) return openHere();
    if (IoInterface_queryOperatingMode(io(me), d.holdQuery) == 1) {
        // A held door opens only if the other door is closed; otherwise this one is kept shut.
        if (me->*otherDoor(d).status == DOOR_STATUS_CLOSED) return openHere();
        return sendSelf(me, d.makeForceClosed);
    }
    if (GroupControl_getParkOpenSide(group, d.side) != d.side) return sendSelf(me, d.makeForceClosed);
    // Parking open also requires that no peer car has a door open, the same condition
    // openTimeExpired tests before it leaves a door parked open.
    if (GroupControl_getPeerOpenDoorSide(group) == DOOR_SIDE_NONE) return openHere();
    sendSelf(me, d.makeForceClosed);
}

void door::recloseParkCheck(ElevatorControl* me, const CarDoor& d) {
    const uint8_t sides = door::carFloorSides();
    // Applies only the keep-open rule of parkCheck. When it does not match, nothing is sent, so
    // the door is not forced closed here.
    if (sides == storeParam.kpDrOp && GroupControl_isInElevatorEnable(me->itsGroupControl) &&
        door::carFloorHasSide(d)) {
        controller::send(me, evOpenDoor_create(d.side, OPEN_REASON_AUTOMATIC));
    }
}
