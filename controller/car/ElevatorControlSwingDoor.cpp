// Region SwingDoorControl of ElevatorControl: the position of the landing swing door (contact 34), which
// keeps doorClosed and openSwgAt and opens the automatic car door behind an opened swing door, and the two
// swing-door operators, which release the swing door by their relay outputs for its open time.
#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/car/ElevatorControlCalls.h"
#include "controller/car/ElevatorControlDoor.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/HostServices.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceHooks.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/IoInterfaceStatus.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"

namespace {

// Each TIMEOUT row of the table yields a constant in milliseconds, such as SWING_OPEN_POLL_MS, for
// the scheduleTimeout calls below.
#define TIMEOUT(name, number, ms) constexpr uint32_t name##_MS = ms;
#include "controller/car/ElevatorControlSwingDoor.def"

// Floors 1 to 8 have a release output of their own. Side 1 uses functions 3 to 10 (2 + floor) and
// side 2 uses 11 to 18 (10 + floor), so a ninth floor on side 1 would collide with floor 1 of side
// 2.
constexpr int32_t LAST_RELAY_FLOOR = 8;
constexpr int32_t PRIORITY_MINUTE_MS = 60000;
// Open time set by every second priority request, which cuts a long priority opening short.
constexpr int32_t SECOND_PRIORITY_MS = 500;
constexpr int32_t LATCH_RELEASE = 42;
constexpr int32_t SIDE_DIGITS = 10;  // openSwgAt = floor x 10 + side

using door::input;
using door::trace;

// One swing-door operator; side 1 is the main side (car door side 1), side 2 the secondary (car door side 0).
struct SwingOperator {
    int32_t carSide;
    // A pointer to the parameter, not a copy of it, so each test reads the door type stored at
    // that moment.
    int8_t StoreParam::*type;
    // Written directly, and only for door types with a roof.
    int32_t openRelay, closeRelay;
    int32_t relayCode;       // ElevatorControl_hasSwingDoorRelay
    int32_t floorRelayBase;  // + car floor: the floor's release output function
    int32_t ElevatorControl::*carDoorStatus;
    // Holds idle or activeState; operatorDispatch chooses by it.
    int32_t ElevatorControl::*word;
    // The innermost state now active: idle, or one of the three children of activeState.
    int32_t ElevatorControl::*active;
    // The child of activeState. exitActiveInner sets it to 0, and it picks the timer to cancel.
    int32_t ElevatorControl::*activeWord;
    int32_t idle, activeState, opening, open, closeAttempt;
    // Each side has its own timeout ids, so both operators can run timers at once although they
    // share the durations.
    int16_t openTimeout, openingTimeout, closeAttemptTimeout;
    // openNow starts a release from idle, closeRequest ends the open time early, and closingNow
    // completes a close attempt.
    int16_t openNow, closeRequest, closingNow;
    // These must create the events whose ids stand in openNow and closingNow, or the operator
    // would not recognise what it sends to itself.
    EventMaker makeOpenNow, makeClosingNow;
    bool isMainSide;
};

// The lambda captures nothing and returns void*, so creators of different event types fit the same
// EventMaker field. A new event is made at each call.
#define SWING_EVENT(ev) [] { return static_cast<void*>(ev##_create()); }

// The initialiser is positional: a field added to or moved in SwingOperator needs the same change
// here and in SIDE2. Neighbouring int32_t values would swap without a compile error.
constexpr SwingOperator SIDE1 = {
    DOOR_SIDE_MAIN,
    &StoreParam::DrR,
    OUT_DOOR_OPEN_RELAY_MAIN,
    OUT_DOOR_CLOSE_RELAY_MAIN,
    2,
    2,
    &ElevatorControl::doorStatusR,
    &ElevatorControl::swingSide1_subState,
    &ElevatorControl::swingSide1_active,
    &ElevatorControl::SwingActiveSide1_subState,
    ElevatorControl_SwingIdleSide1,
    ElevatorControl_SwingActiveSide1,
    ElevatorControl_SwingOpeningSide1,
    ElevatorControl_SwingOpenSide1,
    ElevatorControl_SwingCloseAttemptSide1,
    ElevatorControl_SWING_OPEN_SIDE1_TIMEOUT,
    ElevatorControl_SWING_OPENING_SIDE1_TIMEOUT,
    ElevatorControl_SWING_CLOSE_ATTEMPT_SIDE1_TIMEOUT,
    evOpenSwingDoorSide1_id,
    evCloseSwingDoorSide1_id,
    evSwingDoorClosingSide1_id,
    SWING_EVENT(evOpenSwingDoorSide1),
    SWING_EVENT(evSwingDoorClosingSide1),
    true,
};

constexpr SwingOperator SIDE2 = {
    DOOR_SIDE_SECONDARY,
    &StoreParam::DrL,
    OUT_DOOR_OPEN_RELAY_SEC,
    OUT_DOOR_CLOSE_RELAY_SEC,
    1,
    10,
    &ElevatorControl::doorStatusL,
    &ElevatorControl::swingSide2_subState,
    &ElevatorControl::swingSide2_active,
    &ElevatorControl::SwingActiveSide2_subState,
    ElevatorControl_SwingIdleSide2,
    ElevatorControl_SwingActiveSide2,
    ElevatorControl_SwingOpeningSide2,
    ElevatorControl_SwingOpenSide2,
    ElevatorControl_SwingCloseAttemptSide2,
    ElevatorControl_SWING_OPEN_SIDE2_TIMEOUT,
    ElevatorControl_SWING_OPENING_SIDE2_TIMEOUT,
    ElevatorControl_SWING_CLOSE_ATTEMPT_SIDE2_TIMEOUT,
    evOpenSwingDoorSide2_id,
    evCloseSwingDoorSide2_id,
    evSwingDoorClosingSide2_id,
    SWING_EVENT(evOpenSwingDoorSide2),
    SWING_EVENT(evSwingDoorClosingSide2),
    false,
};

#undef SWING_EVENT

IoInterface* io(const ElevatorControl* me) { return me->itsIoInterface; }
int8_t typeOf(const SwingOperator& op) { return storeParam.*op.type; }
bool isRoofType(const SwingOperator& op) { return DoorType_hasRoof(typeOf(op)); }
void setOutputFunction(ElevatorControl* me, int32_t function, int32_t value) {
    IoInterface_setOutputFunction(io(me), function, value);
}
bool isAssigned(ElevatorControl* me, int32_t function) {
    return IoInterface_isOutputFunctionAssigned(io(me), function);
}
// At a floor outside 1 to 8 no floor output is set, and the release rests on the other outputs of
// releaseOn alone.
bool isRelayFloor(int32_t floor) { return floor >= 1 && floor <= LAST_RELAY_FLOOR; }

// --- one operator: SwingIdle, SwingActive (SwingOpening, SwingOpen, SwingCloseAttempt) ---

void idleEntry(ElevatorControl* me, const SwingOperator& op) {
    controller::enterState(me->*op.word, me->*op.active, op.idle);
    // While idle, a roof type holds its close relay on. startRelease switches it off before the
    // open relay goes on, and releaseOff drops the open relay before this line runs again, so the
    // two are not driven together.
    if (isRoofType(op)) IoInterface_writeOutput(io(me), op.closeRelay, 1);
    // The main side hands its Reverse input to the dispatcher as made, so a door behind it may re-open.
    if (op.isMainSide) IoInterface_inputChanged(io(me), IN_DOOR_MAIN_REVERSE, 1);
}

// Writes the child word and the innermost state together; exitActiveInner and activeDispatch rely
// on the child word being current.
void setActiveState(ElevatorControl* me, const SwingOperator& op, int32_t state) {
    me->*op.activeWord = state;
    me->*op.active = state;
}

// Also re-entered from SwingOpen itself by priorityRequest, to restart the open time with a new
// value.
void openEntry(ElevatorControl* me, const SwingOperator& op) {
    setActiveState(me, op, op.open);
    LcdMenu_trace(me->itsLcdMenu, "%s me->swgDoorOpenTime=%d", 1, op.isMainSide ? "s1" : "s2",
                  static_cast<int>(me->swgDoorOpenTime));
    // With an open time of 0 no timer runs, and the door stays released until closeRequest arrives
    // or a priority request sets a time.
    if (me->swgDoorOpenTime != 0)
        controller::scheduleTimeout(me, static_cast<uint32_t>(me->swgDoorOpenTime), op.openTimeout);
}

// Tries to end the release. An active open-door input or a held emergency-stop function only
// raises its error flag, and operating mode 1 only waits; otherwise closingNow is sent. The timer
// is started in every case, so the attempt repeats until closingNow has been handled.
void closeAttempt(ElevatorControl* me, const SwingOperator& op) {
    if (IoInterface_isFloorInputFunction(io(me), INFN_OPEN_DOOR, 1, carFloor, op.carSide)) {
        door::setErrorFlag(me, ERR_Y9, 1);
    } else if (IoInterface_isInputFunction(io(me), INFN_OPENSWG_PLUS_EMST, IO_LEVEL_ANY) &&
               IoInterface_isInputFunction(io(me), INFN_OPENSWG_PLUS_EMST, 0)) {
        door::setErrorFlag(me, ERR_N9, 1);
    } else if (IoInterface_queryOperatingMode(io(me), IO_QUERY_HOLD_MAIN) != 1) {
        door::sendSelf(me, op.makeClosingNow);
    }
    // Both sides use the side 1 duration; the timeout id is the operator's own.
    controller::scheduleTimeout(me, SWING_CLOSE_ATTEMPT_SIDE1_MS, op.closeAttemptTimeout);
}

void closeAttemptEntry(ElevatorControl* me, const SwingOperator& op) {
    setActiveState(me, op, op.closeAttempt);
    closeAttempt(me, op);
}

// Must run before another child state is set, because the current child word decides which timer
// is cancelled. A timer left running could fire in a later opening.
void exitActiveInner(ElevatorControl* me, const SwingOperator& op) {
    const int32_t inner = me->*op.activeWord;
    if (inner == op.opening) controller::cancelTimeout(me, op.openingTimeout);
    if (inner == op.open) controller::cancelTimeout(me, op.openTimeout);
    if (inner == op.closeAttempt) controller::cancelTimeout(me, op.closeAttemptTimeout);
    me->*op.activeWord = 0;
}

// Switches on what releases the door: the open relay for a roof type, the common or second release
// function, and the output of the present floor. At floor 3 that output is function 5 for side 1
// and 13 for side 2. releaseOff has to mirror each choice made here.
void releaseOn(ElevatorControl* me, const SwingOperator& op) {
    if (isRoofType(op)) {
        IoInterface_writeOutput(io(me), op.openRelay, 1);
        trace(me, op.isMainSide ? "Pendel Korg \xD6ppnar H\xF6ger" : "Pendel Korg \xD6ppnar V\xE4nster");
    }
    if (op.isMainSide) {
        setOutputFunction(me, OUTFN_SWG_DOOR_REL, 1);
    } else if (!isRoofType(op)) {
        // Side 2 prefers its own release function and falls back on the one side 1 uses. With
        // neither assigned, only the floor output is left.
        if (isAssigned(me, OUTFN_SWG_D_REL_2)) {
            setOutputFunction(me, OUTFN_SWG_D_REL_2, 1);
            trace(me, "Pendel D\xF6rr \xD6ppnar H\xF6ger2");
        } else if (isAssigned(me, OUTFN_SWG_DOOR_REL)) {
            setOutputFunction(me, OUTFN_SWG_DOOR_REL, 1);
            trace(me, "Pendel D\xF6rr \xD6ppnar V\xE4nster");
        }
    }
    if (isRelayFloor(carFloor)) setOutputFunction(me, op.floorRelayBase + carFloor, 1);
    if (op.isMainSide) trace(me, "D\xF6rrRel\xE4 \xD6ppnar H\xF6ger");
}

void releaseOff(ElevatorControl* me, const SwingOperator& op) {
    if (isRoofType(op)) {
        IoInterface_writeOutput(io(me), op.openRelay, 0);
        if (op.isMainSide) trace(me, "Pendel Korg St\xE4nger");
    }
    if (op.isMainSide) {
        setOutputFunction(me, OUTFN_SWG_DOOR_REL, 0);
    } else if (!isRoofType(op)) {
        if (isAssigned(me, OUTFN_SWG_D_REL_2)) {
            setOutputFunction(me, OUTFN_SWG_D_REL_2, 0);
            trace(me, "Pendel D\xF6rr St\xE4nger");
        } else if (isAssigned(me, OUTFN_SWG_DOOR_REL)) {
            setOutputFunction(me, OUTFN_SWG_DOOR_REL, 0);
            trace(me, "Pendel D\xF6rr St\xE4nger V\xE4nster");
        }
    }
    // All eight floor outputs are cleared, not just the one for carFloor, so the result does not
    // depend on the car still being at the floor where the release began.
    for (int32_t floor = 1; floor <= LAST_RELAY_FLOOR; ++floor) setOutputFunction(me, op.floorRelayBase + floor, 0);
    // Both flags may have been raised by closeAttempt while something held the door open; the
    // finished close clears them.
    door::setErrorFlag(me, ERR_Y9, 0);
    door::setErrorFlag(me, ERR_N9, 0);
    if (op.isMainSide) trace(me, "D\xF6rrRel\xE4R St\xE4nger");
    if (op.isMainSide && isRoofType(op)) controller::send(me, evRecloseDoorRight_create());
}

// Runs the whole change from idle to SwingOpening. The close relay goes off before releaseOn, and
// the parent state is entered before its child, since setActiveState replaces the innermost state.
void startRelease(ElevatorControl* me, const SwingOperator& op) {
    if (isRoofType(op)) IoInterface_writeOutput(io(me), op.closeRelay, 0);
    if (op.isMainSide) controller::send(me, evForceDoorClosedRight_create());
    controller::enterState(me->*op.word, me->*op.active, op.activeState);
    releaseOn(me, op);
    // The position region takes this event as well: it leaves SwingDoorClosed at once, without the
    // opened delay, and has the car door behind opened.
    controller::send(me, evSwingDoorOpening_create());
    setActiveState(me, op, op.opening);
    // Set afresh at each release, so a priority time from an earlier opening does not carry over.
    // A parameter of 5 gives 5000 ms.
    me->swgDoorOpenTime = static_cast<int32_t>(storeParam.SwgDrTmOpn) * MS_PER_SECOND;
    // SwingOpening lasts this long for either side; the open time starts only afterwards, in
    // openEntry.
    controller::scheduleTimeout(me, SWING_OPENING_SIDE1_MS, op.openingTimeout);
}

// A request to release the swing door of this side, refused silently where it may not open.
void openRequest(ElevatorControl* me, const SwingOperator& op, int32_t side, int32_t reason) {
    if (!DoorType_isSwing(typeOf(op)) || door::isCarFloorDisabled(me)) return;
    // A roof type may open without a swing-door relay because it has its own open relay.
    if (!ElevatorControl_hasSwingDoorRelay(me, op.relayCode) && !isRoofType(op)) return;
    // A request for both sides is read by each operator as one for its own side, so both may
    // answer it.
    if (side == DOOR_SIDE_BOTH) side = op.carSide;
    // One common car panel: a car-call request counts for side 2.
    if (!op.isMainSide && storeParam.CabIOPr == 1 && reason == OPEN_REASON_CAR_CALL) side = DOOR_SIDE_SECONDARY;
    // The tests stop at the first refusal, so the latch call and the lock hook are reached only
    // for the matching side with no close function active. Keep them behind the plain checks.
    if (ElevatorControl_getDoorSideAtCarFloor(me, side) == op.carSide &&
        !IoInterface_isInputFunction(io(me), INFN_CLOSE_SWG_DOOR, 1) &&
        !ElevatorControl_latchSwingDoorOpen(me, LATCH_RELEASE, op.carSide) &&
        !IoInterface_swingDoorLockHook(io(me), IO_HOOK_SWING_DOOR) &&
        me->*op.carDoorStatus != DOOR_STATUS_CLOSE_RELAY) {
        // The release starts when this event is dispatched. A duplicate that arrives once the
        // operator is active is ignored.
        door::sendSelf(me, op.makeOpenNow);
    }
}

// Alternates the open time between the priority time and the short one. With prioTm 2 the first
// request sets 120000 ms, the next 500 ms, the one after 120000 again. If either priority input
// function matches, the time stays as it is and simply starts over.
void priorityRequest(ElevatorControl* me, const SwingOperator& op) {
    if (!IoInterface_isInputFunction(io(me), INFN_PRIO_ONE_TR, IO_LEVEL_ANY) &&
        !IoInterface_isInputFunction(io(me), INFN_PRIORITY, IO_LEVEL_ANY)) {
        const int32_t priority = storeParam.prioTm * PRIORITY_MINUTE_MS;
        me->swgDoorOpenTime = me->swgDoorOpenTime == priority ? SECOND_PRIORITY_MS : priority;
    }
    // The running timer has to go before openEntry starts another with the same id; otherwise the
    // old one could end the new open time early.
    controller::cancelTimeout(me, op.openTimeout);
    openEntry(me, op);
}

// Returns 1 only if the event was acted on. SwingOpening reacts to nothing but its own timeout, so
// a close request during it has no effect.
int activeDispatch(ElevatorControl* me, const SwingOperator& op, int16_t id) {
    const int32_t inner = me->*op.activeWord;
    if (inner == op.opening && controller::isTimeout(me, id, op.openingTimeout)) {
        openEntry(me, op);
        return 1;
    }
    if (inner == op.open) {
        // The end of the open time and an explicit close request take the same path, so a request
        // too must pass the checks in closeAttempt.
        if (controller::isTimeout(me, id, op.openTimeout) || id == op.closeRequest) {
            exitActiveInner(me, op);
            closeAttemptEntry(me, op);
            return 1;
        }
        // While the door is open, a further open request counts as a priority request, whatever
        // side or reason it carries. With prioTm 0 it is ignored and the open time runs on.
        if (id == evOpenSwingDoor_id && storeParam.prioTm >= 1) {
            priorityRequest(me, op);
            return 1;
        }
        return 0;
    }
    if (inner == op.closeAttempt) {
        // Retries without leaving the state; the timer that fired is replaced by the one
        // closeAttempt starts.
        if (controller::isTimeout(me, id, op.closeAttemptTimeout)) {
            closeAttempt(me, op);
            return 1;
        }
        if (id != op.closingNow) return 0;
        // The order matters: the timer is cancelled while the child word still names it, then the
        // outputs go off, and only then does idleEntry switch the close relay on.
        exitActiveInner(me, op);
        releaseOff(me, op);
        idleEntry(me, op);
        return 1;
    }
    return 0;
}

int operatorDispatch(ElevatorControl* me, const SwingOperator& op, int16_t id) {
    if (me->*op.word == op.activeState) return activeDispatch(me, op, id);
    if (me->*op.word != op.idle) return 0;
    if (id == evOpenSwingDoor_id) {
        // Reading the event as evOpenSwingDoor is valid only because its id has just been checked.
        const auto* ev = controller::currentEvent<evOpenSwingDoor>(me);
        openRequest(me, op, ev->side, ev->reason);
        // Reported as taken even if openRequest refused it.
        return 1;
    }
    if (id != op.openNow) return 0;
    startRelease(me, op);
    return 1;
}

// --- the position: SwingDoorClosed (SwingClosedIdle, SwingOpenedDelay), SwingDoorOpen (SwingOpenPoll) ---

void setShaftDoorContacts(int32_t value) {
    // Sets every shaft door input point, the last included, to the position state: 1 on entering
    // closed, 0 on leaving it.
    for (int32_t point = IN_SHAFT_DOOR_FIRST; point <= IN_SHAFT_DOOR_LAST; ++point)
        GuiSetInput(static_cast<uint32_t>(point), value);
}

void traceOpenSide(const ElevatorControl* me) {
    LcdMenu_trace(me->itsLcdMenu, "openSwgAt=%d  side=%d", 1, static_cast<int>(openSwgAt), openSwgAt % SIDE_DIGITS);
}

void setPosition(ElevatorControl* me, int32_t state) {
    controller::enterState(me->swingPosition_subState, me->swingPosition_active, state);
}

// Also the way back from SwingOpenedDelay. It does not repeat swingClosedEntry, so a contact that
// opened only briefly sends no new door events.
void closedIdleEntry(ElevatorControl* me) {
    me->SwingDoorClosed_subState = ElevatorControl_SwingClosedIdle;
    me->swingPosition_active = ElevatorControl_SwingClosedIdle;
}

void swingClosedEntry(ElevatorControl* me) {
    setPosition(me, ElevatorControl_SwingDoorClosed);
    me->doorClosed = 1;
    // 0 means that no floor is recorded; openCarDoorsBehind then no longer limits itself to one
    // side.
    openSwgAt = 0;
    controller::send(me, evDoorClosed_create());
    controller::send(me, evAutReturnRestart_create());
    setShaftDoorContacts(1);
    trace(me, "D\xF6rr St\xE4ngd");
    traceOpenSide(me);
    // Comes last because setPosition has entered only the parent state.
    closedIdleEntry(me);
}

void openedDelayEntry(ElevatorControl* me) {
    me->SwingDoorClosed_subState = ElevatorControl_SwingOpenedDelay;
    me->swingPosition_active = ElevatorControl_SwingOpenedDelay;
    IoInterface_ucmHook(io(me), IO_HOOK_UCM_REQUEST_END);
    // An opened contact is acted on only after this delay, and each further opened event starts
    // the delay again.
    controller::scheduleTimeout(me, SWING_OPENED_DELAY_MS, ElevatorControl_SWING_OPENED_DELAY_TIMEOUT);
}

// Runs on entry and at each poll. It repeats the open report and checks whether the door has
// closed meanwhile, so a missed close event is made up for at the next poll.
void swingOpenStep(ElevatorControl* me) {
    me->doorClosed = 0;
    // The same event is sent for open and closed; doorClosed tells which, and so is written first.
    controller::send(me, evDoorClosed_create());
    controller::send(io(me), evCabinLightOn_create());
    // The contact reads 1 when closed. The event sent here brings the region back to
    // SwingDoorClosed.
    if (input(me, IN_SWING_DOOR) == 1) {
        controller::send(me, evSwingDoorClosed_create());
    } else if (!DoorType_isSwing(storeParam.DrR) && !DoorType_isSwing(storeParam.DrL) && me->doorRightClosed == 1 &&
               me->doorLeftClosed == 1) {
        // With no swing door on either side, two closed car doors count as closed even though the
        // contact does not read 1.
        controller::send(me, evSwingDoorClosed_create());
        const int32_t floorCode = carFloor * SIDE_DIGITS;
        // At floor 3 an open main side gives 31 and an open secondary side 30, as its side digit
        // is 0. If neither input reads 0, openSwgAt keeps its value.
        if (input(me, IN_CAR_DOOR_MAIN_CLOSED) == 0) {
            openSwgAt = static_cast<int8_t>(floorCode + DOOR_SIDE_MAIN);
        } else if (input(me, IN_CAR_DOOR_SEC_CLOSED) == 0) {
            openSwgAt = static_cast<int8_t>(floorCode);
        }
    }
    controller::send(io(me), evSwingDoorOpenedAtFloor_create());
    trace(me, "D\xF6rr\xD6ppen");
    traceOpenSide(me);
    controller::scheduleTimeout(me, SWING_OPEN_POLL_MS, ElevatorControl_SWING_OPEN_POLL_TIMEOUT);
}

void swingOpenEntry(ElevatorControl* me) {
    setPosition(me, ElevatorControl_SwingDoorOpen);
    me->SwingDoorOpen_subState = ElevatorControl_SwingOpenPoll;
    me->swingPosition_active = ElevatorControl_SwingOpenPoll;
    // The first step runs at once, so doorClosed drops on entry and not one poll time later.
    swingOpenStep(me);
}

void releaseEmergencyStopWhileOpen(ElevatorControl* me) {
    if (input(me, IN_SWING_DOOR) == 0) controller::send(me, evEmStopRelease_create());
}

// The swing door opens: the automatic car door behind it follows.
void openCarDoorsBehind(ElevatorControl* me) {
    // With openSwgAt 31 and the car at floor 3, the floor matches and side digit 1 picks the right
    // door. With 0, each side whose type is a swing door with a car door is opened.
    const bool atCarFloor = openSwgAt / SIDE_DIGITS == carFloor;
    const int32_t sideDigit = openSwgAt % SIDE_DIGITS;
    const bool right =
        DoorType_isSwingWithCarDoor(storeParam.DrR) && ((atCarFloor && sideDigit == DOOR_SIDE_MAIN) || openSwgAt == 0);
    const bool left = DoorType_isSwingWithCarDoor(storeParam.DrL) &&
                      ((atCarFloor && sideDigit == DOOR_SIDE_SECONDARY) || openSwgAt == 0);
    if (right) controller::send(me, evOpenDoor_create(DOOR_SIDE_MAIN, OPEN_REASON_SWING_DOOR_OPENED));
    if (left) controller::send(me, evOpenDoor_create(DOOR_SIDE_SECONDARY, OPEN_REASON_SWING_DOOR_OPENED));
}

void exitSwingClosed(ElevatorControl* me) {
    if (me->SwingDoorClosed_subState == ElevatorControl_SwingOpenedDelay) {
        controller::cancelTimeout(me, ElevatorControl_SWING_OPENED_DELAY_TIMEOUT);
    }
    me->SwingDoorClosed_subState = 0;
}

int positionDispatch(ElevatorControl* me, int16_t id) {
    if (me->swingPosition_subState == ElevatorControl_SwingDoorClosed) {
        const int32_t inner = me->SwingDoorClosed_subState;
        // The first opened event only starts the delay; the position still counts as closed.
        if (inner == ElevatorControl_SwingClosedIdle && id == evSwingDoorOpened_id) {
            openedDelayEntry(me);
            return 1;
        }
        if (inner == ElevatorControl_SwingOpenedDelay) {
            if (id == evSwingDoorOpened_id) {
                exitSwingClosed(me);
                openedDelayEntry(me);
                return 1;
            }
            // Kept in a variable because both a close event and the timeout end the delay, but
            // only the timeout may report the door as opening.
            const bool timedOut = controller::isTimeout(me, id, ElevatorControl_SWING_OPENED_DELAY_TIMEOUT);
            if (id == evSwingDoorClosed_id || timedOut) {
                // The opening is reported only in normal mode with the drive ready, the inspection
                // handle input at 1 and the contact still open. Otherwise it is dropped, and a new
                // opened event is needed.
                if (timedOut && ControlFunction_getDriveMode(me->itsControlFunction) == DriveMode::NORMAL &&
                    ControlFunction_isDriveReady(me->itsControlFunction) && input(me, IN_INSPECTION_HANDLE) == 1 &&
                    input(me, IN_SWING_DOOR) == 0) {
                    controller::send(me, evSwingDoorOpening_create());
                }
                exitSwingClosed(me);
                closedIdleEntry(me);
                return 1;
            }
        }
        // Accepted in both child states, so a release by an operator does not wait for the delay.
        if (id != evSwingDoorOpening_id) return 0;
        exitSwingClosed(me);
        // Must come before swingOpenEntry, whose first step may overwrite the openSwgAt that is
        // read here.
        openCarDoorsBehind(me);
        setShaftDoorContacts(0);
        swingOpenEntry(me);
        return 1;
    }
    if (me->swingPosition_subState != ElevatorControl_SwingDoorOpen) return 0;
    if (controller::isTimeout(me, id, ElevatorControl_SWING_OPEN_POLL_TIMEOUT)) {
        releaseEmergencyStopWhileOpen(me);
        swingOpenStep(me);
        return 1;
    }
    // A swing door that closes during a supervised travel is followed once the travel has ended.
    if (id != evSwingDoorClosed_id || Supervision_getTravelState(me->itsSupervision) != 0) return 0;
    // A close event refused during travel is not stored. The poll is still running then, and
    // swingOpenStep sends another while the contact reads closed; the timer is cancelled only once
    // the close is accepted.
    controller::cancelTimeout(me, ElevatorControl_SWING_OPEN_POLL_TIMEOUT);
    me->SwingDoorOpen_subState = 0;
    releaseEmergencyStopWhileOpen(me);
    swingClosedEntry(me);
    return 1;
}

}  // namespace

void ElevatorControl_swingDoorControlEntry(ElevatorControl* me) {
    controller::enterState(me->swingDoorControl_subState, me->swingDoorControl_active,
                           ElevatorControl_SwingDoorControl);
    // The position starts as closed without reading the contact; later door events move it on.
    swingClosedEntry(me);
    idleEntry(me, SIDE2);
    idleEntry(me, SIDE1);
}

int ElevatorControl_swingDoorControlDispatch(ElevatorControl* me, int16_t id) {
    if (me->swingDoorControl_subState != ElevatorControl_SwingDoorControl) return 0;
    // All three parts are offered each event, with no stop after the first that takes it: both
    // idle operators must see the same evOpenSwingDoor, as each decides by side for itself. The
    // result is 1 if any part acted.
    int result = positionDispatch(me, id);
    result |= operatorDispatch(me, SIDE2, id);
    result |= operatorDispatch(me, SIDE1, id);
    return result;
}

// Tells the state, not the contact: false during the opened delay, and still true while a close
// event is held off by a travel.
bool ElevatorControl_isSwingDoorOpen(const ElevatorControl* me) {
    return me->swingPosition_subState == ElevatorControl_SwingDoorOpen;
}
