// Region TurnDoorControl of ElevatorControl: the car call buttons and the door buttons of both car panels
// become calls and door requests. A call button of the floor where the car stands opens a door or
// registers a call; the door buttons open, close and shorten the open time, in fire service only while held.
#include "controller/car/CarState.h"
#include "controller/car/ElevatorControlCalls.h"
#include "controller/car/ElevatorControlDoor.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/ErrorState.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/IoInterfaceStatus.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"

namespace {

// The limit itself still counts as starting: doorButtonReason compares with <=, so the fifth
// attempt keeps the refusal and the sixth ends it.
constexpr uint8_t REFUSING_START_ATTEMPTS = 5;
constexpr int32_t PRIORITY_END_FUNCTION = 79;  // the end notice of priority service
constexpr int32_t PRIORITY_END_LEVEL = 4;

using door::trace;

IoInterface* io(const ElevatorControl* me) { return me->itsIoInterface; }
FiremanState firemanState(const ElevatorControl* me) { return IoInterface_getFiremanState(io(me)); }
void send(ElevatorControl* me, void* event) { controller::send(me, event); }

void enterTurnState(ElevatorControl* me, int32_t state) {
    controller::enterState(me->turnDoorControl_subState, me->turnDoorControl_active, state);
}

// A triggerless step: the state is left again at the next null step.
void enterStep(ElevatorControl* me, int32_t state) {
    enterTurnState(me, state);
    // This count is what makes the null event arrive. The dispatch takes it back by one decrement
    // for each increment; without that balance the region would either stay in the step or go on
    // asking for null steps.
    RiCReactive_incNullConfigs(&me->ric_reactive);
}

// On a two-sided floor only the swing door of the call's side is closed, side 1 for main and side
// 2 otherwise, except that CabIOPr 1 makes a main call close both. On other floors both events go
// out whatever the side. Nothing happens unless drClsDst is 1.
void closeSwingDoorsAtDestination(ElevatorControl* me, int32_t side) {
    if (storeParam.drClsDst != 1) return;
    if (door::carFloorSides() == DOOR_SIDE_BOTH) {
        if (side == DOOR_SIDE_MAIN) {
            send(me, evCloseSwingDoorSide1_create());
            if (storeParam.CabIOPr == 1) send(me, evCloseSwingDoorSide2_create());
        } else {
            send(me, evCloseSwingDoorSide2_create());
        }
        return;
    }
    send(me, evCloseSwingDoorSide1_create());
    send(me, evCloseSwingDoorSide2_create());
}

void openSwingDoorAtDestination(ElevatorControl* me, int32_t side) {
    if (storeParam.SwgDrOpDst == 1) send(me, evOpenSwingDoor_create(side, OPEN_REASON_CAR_CALL));
}

void carCall(ElevatorControl* me, int32_t floor, int32_t side) {
    send(me, evCarCall_create(static_cast<uint8_t>(floor), side));
}

// A car call button pressed: a call, or at the car's own floor a door opening.
void carButtonPressed(ElevatorControl* me, int32_t buttonId) {
    const int32_t floor = ElevatorControl_getButtonFloor(buttonId);
    int32_t side = ElevatorControl_getButtonSide(buttonId);
    // The button serves the only door side of its floor; a floor without a door takes no call.
    const uint8_t sides = CarState_isFloorSlot(floor) ? floorDoorSides[floor] : static_cast<uint8_t>(DOOR_SIDE_NONE);
    // The side of the button itself counts only on a two-sided floor. A main-side button of a
    // floor with just a secondary door therefore acts for the secondary side, and DOOR_SIDE_NONE
    // is carried on to the refusal below.
    if (sides != DOOR_SIDE_BOTH) side = sides;
    if (side != DOOR_SIDE_SECONDARY && side != DOOR_SIDE_MAIN) {
        LcdMenu_trace(me->itsLcdMenu, "Car call %d refused: no door at the floor", 1, static_cast<int>(floor));
        return;
    }
    if (!ElevatorControl_isCarCallAllowed(me, floor) || floor > topFloor) return;
    // Past this line the car is at the button's floor and not travelling, so the zone alone
    // decides between a door opening and a call.
    if (floor != carFloor || me->travelling == 1) return carCall(me, floor, side);
    if (carZone == CAR_ZONE_UNDER || carZone == CAR_ZONE_OVER) return carCall(me, floor, side);
    // In these two zones a door that is not closed is reversed at once, while a closed one stays
    // closed and the call is registered instead. That branch returns early so that no swing door
    // opening is requested.
    if (carZone == CAR_ZONE_INUNDER || carZone == CAR_ZONE_INOVER) {
        if (ElevatorControl_isDoorClosed(me)) {
            carCall(me, floor, side);
            return closeSwingDoorsAtDestination(me, side);
        }
        send(me, evOpenDoor_create(side, OPEN_REASON_REVERSAL));
    } else {
        // The menu's door rule picks one outcome: open this side, open both sides or register a
        // call. With another result neither a car door nor a call is requested, but the swing door
        // steps below still run.
        const int32_t rule = LcdMenu_applySelectiveDoorRule(me->itsLcdMenu, DOOR_RULE_OWN_FLOOR_BUTTON, side);
        if (rule == DOOR_RULE_OPEN_REQUESTED) send(me, evOpenDoor_create(side, OPEN_REASON_CAR_CALL));
        if (rule == DOOR_RULE_OPEN_BOTH) send(me, evOpenDoor_create(DOOR_SIDE_BOTH, OPEN_REASON_CAR_CALL));
        if (rule == DOOR_RULE_REGISTER_CALL) carCall(me, floor, side);
    }
    // Each of these two steps tests its own parameter, so both, one or neither may send an event.
    // They use the side settled above, not the one printed on the button.
    openSwingDoorAtDestination(me, side);
    closeSwingDoorsAtDestination(me, side);
}

// In fireman service a released call button re-opens every car door that is not closed.
void carButtonReleased(ElevatorControl* me) {
    if (firemanState(me) == FIREMAN_V1 && !IoInterface_isInputFunction(io(me), INFN_FIREMAN_EXT_PB, IO_LEVEL_ANY)) {
        // Only a door that is not closed yet re-opens and cancels the calls; a closed car keeps its call.
        for (int32_t side : {DOOR_SIDE_SECONDARY, DOOR_SIDE_MAIN}) {
            // The flags are tested separately, so with both doors not closed each side gets its
            // own opening and the calls are cleared twice.
            if ((side == DOOR_SIDE_SECONDARY ? me->doorLeftClosed : me->doorRightClosed) != 0) continue;
            send(me, evOpenDoor_create(side, OPEN_REASON_FIRE_SERVICE));
            ElevatorControl_clearCalls(me, 4);
        }
    }
    // The id is reset on every release, in fire service or not; the dispatch stores it on the
    // press.
    me->carButtonId = 0;
}

// Fire service comes first. Otherwise the button is refused while the car still has to reach the
// fire floor, with no error or travel block and few start attempts. Example: target floor 3, car
// at floor 1, two attempts gives OPEN_REASON_REFUSED; once carFloor is 3, or an error is set, it
// gives OPEN_REASON_AUTOMATIC. A target of 0 counts as no floor.
int32_t doorButtonReason(ElevatorControl* me) {
    if (firemanState(me) != FIREMAN_NONE) return OPEN_REASON_FIRE_SERVICE;
    const uint32_t fireFloor = IoInterface_queryOperatingMode(io(me), IO_QUERY_TARGET_FLOOR);
    const bool recallUnderWay = IoInterface_getFireRecallState(io(me)) != FIRE_RECALL_NONE && fireFloor > 0 &&
                                fireFloor != static_cast<uint32_t>(carFloor) && actualError == ERR_NONE &&
                                upTravelBlockError == ERR_NONE && finalLimitBlockError == ERR_NONE &&
                                Supervision_getStartAttempts(me->itsSupervision) <= REFUSING_START_ATTEMPTS;
    return recallUnderWay ? OPEN_REASON_REFUSED : OPEN_REASON_AUTOMATIC;
}

bool isTwoSidedFloor() { return door::carFloorSides() == DOOR_SIDE_BOTH; }
// The parameter is in seconds and the door open times are in milliseconds, so a setting of 3
// becomes 3000.
int32_t closeButtonTime() { return storeParam.drTmCls * MS_PER_SECOND; }

void openButton(ElevatorControl* me, int32_t side, int32_t reason) {
    const bool right = side == DOOR_SIDE_MAIN;
    const uint8_t otherClosed = right ? me->doorLeftClosed : me->doorRightClosed;
    // With selective doors on a two-sided floor, this car door opens only if the opposite one is
    // closed, which keeps both from standing open together through these buttons. The swing door
    // request further down is sent even when the car door is held back.
    if (!(storeParam.DrSelctv == 1 && isTwoSidedFloor() && otherClosed != 1)) send(me, evOpenDoor_create(side, reason));
    if (storeParam.ClseDrOpn == 1) {
        // On a two-sided floor only this side's time and swing door; elsewhere both.
        const bool twoSided = isTwoSidedFloor();
        if (twoSided) {
            (right ? me->rightDoorOpenTime : me->leftDoorOpenTime) = closeButtonTime();
        } else {
            me->leftDoorOpenTime = me->rightDoorOpenTime = closeButtonTime();
        }
        if (right || !twoSided) send(me, evCloseSwingDoorSide1_create());
        if (!right || !twoSided) send(me, evCloseSwingDoorSide2_create());
        // The restart follows the assignment of the new times, so that the running open time is
        // begun again with them.
        send(me, evRestartDoorOpenTime_create());
    }
    // Sent after the close events above, so the opening is the last swing door request for the
    // pressed side.
    send(me, evOpenSwingDoor_create(side, reason));
    // With CabIOPr 1 the main button also acts as a press of the secondary one. Only the main side
    // passes the press on, so the two cannot trigger each other endlessly.
    if (right && storeParam.CabIOPr == 1) send(me, evDoorButton_create(IN_DOOR_OPEN_SEC, 1));
}

// Also true for a door that stands fully open, not just for one on its way: in both cases there is
// an open time to shorten.
bool isMoving(int32_t status) { return status == DOOR_STATUS_OPEN_RELAY || status == DOOR_STATUS_OPEN; }

void firemanClose(ElevatorControl* me) {
    // The comparison relies on the order of the FiremanState values: V2 and the states after it
    // qualify.
    if (firemanState(me) >= FIREMAN_V2 && !IoInterface_isInputFunction(io(me), INFN_FIREMAN_EXT_PB, 0)) {
        send(me, evCloseCarDoors_create());
    }
}

void priorityEnd(ElevatorControl* me) {
    // This notice goes to the IoInterface object, unlike the other events here, which this object
    // sends to itself.
    controller::send(io(me), evInputFunction_create(PRIORITY_END_FUNCTION, PRIORITY_END_LEVEL, 0, 3));
}

// A close button shortens the open time of an open door to the close-button time.
void closeButton(ElevatorControl* me, int32_t side) {
    const bool right = side == DOOR_SIDE_MAIN;
    if (isTwoSidedFloor()) {
        // Without this test a close button would restart the open time of a door that is not
        // opening or open. The swing door close below is sent regardless.
        if (isMoving(right ? me->doorStatusR : me->doorStatusL)) {
            (right ? me->rightDoorOpenTime : me->leftDoorOpenTime) = closeButtonTime();
            send(me, evRestartDoorOpenTime_create());
        }
        // The two create functions return different event types, so both are cast to void* to give
        // the conditional one common type.
        send(me, right ? static_cast<void*>(evCloseSwingDoorSide1_create())
                       : static_cast<void*>(evCloseSwingDoorSide2_create()));
    } else {
        // Away from a two-sided floor either door's status is enough, and both times are set, so
        // the button's own side does not matter here.
        if (isMoving(me->doorStatusR) || isMoving(me->doorStatusL)) {
            me->leftDoorOpenTime = me->rightDoorOpenTime = closeButtonTime();
            send(me, evRestartDoorOpenTime_create());
        }
        send(me, evCloseSwingDoorSide1_create());
        send(me, evCloseSwingDoorSide2_create());
    }
    if (right) {
        firemanClose(me);
        priorityEnd(me);
        // As with the open button, only the main side passes its press on to the secondary button.
        if (storeParam.CabIOPr == 1) send(me, evDoorButton_create(IN_DOOR_CLOSE_SEC, 1));
    } else {
        priorityEnd(me);
        firemanClose(me);
    }
}

void doorButtonPressed(ElevatorControl* me, int32_t buttonId, int32_t reason) {
    // Presses count only while the car stands. Releases have no such test, so the fire service
    // reactions to letting go still run.
    if (carDirection != CAR_DIRECTION_STANDING) return;
    if (buttonId == IN_DOOR_OPEN_MAIN) openButton(me, DOOR_SIDE_MAIN, reason);
    if (buttonId == IN_DOOR_OPEN_SEC) openButton(me, DOOR_SIDE_SECONDARY, reason);
    if (buttonId == IN_DOOR_CLOSE_MAIN) closeButton(me, DOOR_SIDE_MAIN);
    if (buttonId == IN_DOOR_CLOSE_SEC) closeButton(me, DOOR_SIDE_SECONDARY);
}

// In fire service the open button is held until the door is open and the close button until it is closed.
void doorButtonReleased(ElevatorControl* me, int32_t buttonId, int32_t reason) {
    const FiremanState fireman = firemanState(me);
    if (buttonId == IN_DOOR_OPEN_MAIN || buttonId == IN_DOOR_OPEN_SEC) {
        // The range again relies on the order of the enum values. If either door has reached its
        // open state, letting go leaves the doors as they are.
        if (fireman >= FIREMAN_ON_THE_WAY && fireman <= FIREMAN_V2 && !ElevatorControl_isInDoorOpenLeft(me) &&
            !ElevatorControl_isInDoorOpenRight(me)) {
            send(me, evCloseCarDoors_create());
        }
    }
    // Only in FIREMAN_V3 does letting go early reverse the closing, and only for the sides whose
    // closed flag is still 0.
    if ((buttonId == IN_DOOR_CLOSE_MAIN || buttonId == IN_DOOR_CLOSE_SEC) && fireman == FIREMAN_V3) {
        if (me->doorLeftClosed == 0) send(me, evOpenDoor_create(DOOR_SIDE_SECONDARY, reason));
        if (me->doorRightClosed == 0) send(me, evOpenDoor_create(DOOR_SIDE_MAIN, reason));
    }
}

void doorButton(ElevatorControl* me, int32_t buttonId, int32_t value) {
    me->doorButtonId = buttonId;
    me->doorButtonValue = value;
    // The step is entered before the button is handled, so the region is already in
    // DoorButtonTaken when the events below are sent.
    enterStep(me, ElevatorControl_DoorButtonTaken);
    trace(me, "state TurnDoor");
    const int32_t reason = doorButtonReason(me);
    // Only the value 1 is a press; every other value is handled as a release.
    if (value == 1)
        doorButtonPressed(me, buttonId, reason);
    else
        doorButtonReleased(me, buttonId, reason);
}

}  // namespace

void ElevatorControl_turnDoorControlEntry(ElevatorControl* me) { enterTurnState(me, ElevatorControl_TurnDoor); }

// Every state but TurnDoor itself returns to TurnDoor on the null step.
bool ElevatorControl_turnDoorControlMayTakeNullStep(const ElevatorControl* me) {
    return me->turnDoorControl_subState != ElevatorControl_TurnDoor;
}

// Returns 1 when the event was taken and 0 when this region has no use for it in its current
// state. Car buttons are taken in TurnDoor only, door buttons also in DoorButtonTaken.
int ElevatorControl_turnDoorControlDispatch(ElevatorControl* me, int16_t id) {
    const int32_t state = me->turnDoorControl_subState;
    if (state == ElevatorControl_TurnDoor) {
        if (id == evCarButton_id) {
            const auto* ev = controller::currentEvent<evCarButton>(me);
            if (ev->value == 1) {
                me->carButtonId = ev->buttonId;
                enterStep(me, ElevatorControl_TurnDoorDB);
                trace(me, "state TurnDoor DB");
                carButtonPressed(me, ev->buttonId);
            } else {
                enterStep(me, ElevatorControl_CarButtonReleased);
                carButtonReleased(me);
            }
            return 1;
        }
    }
    if (state == ElevatorControl_TurnDoor || state == ElevatorControl_DoorButtonTaken) {
        if (id == evDoorButton_id) {
            const auto* ev = controller::currentEvent<evDoorButton>(me);
            // The earlier step's null step is still owed, and doorButton enters the step anew and
            // counts another. Dropping the old one first keeps the count at one for this region.
            if (state == ElevatorControl_DoorButtonTaken) RiCReactive_decNullConfigs(&me->ric_reactive);
            doorButton(me, ev->buttonId, ev->value);
            return 1;
        }
    }
    // The decrement settles the count made by enterStep, and TurnDoor is entered without a new
    // one, so the region then rests until the next button.
    if (state != ElevatorControl_TurnDoor && id == RiC_NULL_EVENT_ID) {
        RiCReactive_decNullConfigs(&me->ric_reactive);
        enterTurnState(me, ElevatorControl_TurnDoor);
        return 1;
    }
    return 0;
}
