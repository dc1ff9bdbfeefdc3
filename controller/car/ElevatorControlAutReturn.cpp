// Region AutReturn of ElevatorControl: a car that has stood idle for the automatic-return time is sent to
// its parking floor (its own return floor, or in a group the return floor no other elevator holds), or
// parked just off its floor; after a long idle time away from floor 1 it is brought to floor 1. While the
// elevator is out of group service the region marks when a return to floor 1 is due (ReturnDisable).
// Travels are ordered only as travel commands to the region that serves them.
#include "controller/car/ElevatorControlAutReturn.h"

#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/car/ElevatorControlStates.h"
#include "controller/car/GroupControl.h"
#include "controller/car/GroupRecordCodes.h"
#include "controller/menu/LcdMenu.h"
#include "controller/system/IoInterfaceHooks.h"
#include "controller/system/IoInterfaceStatus.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

namespace {

#define TIMEOUT(name, number, ms) constexpr uint32_t name##_MS = ms;
#include "controller/car/ElevatorControlAutReturn.def"

// Hook points of applySimulatedIo.
constexpr int32_t SIMULATED_THRESHOLD = 19;
constexpr int32_t SIMULATED_RETURN_FLOOR = 20;

// Travel commands: 10 + floor travels to the floor; 28 leaves the floor towards the neighbouring one.
constexpr int32_t COMMAND_FLOOR_BASE = 10;
constexpr int32_t COMMAND_LEAVE_FLOOR = 28;
constexpr int32_t COMMAND_FLOORS = 10;
constexpr uint8_t RETURN_NO_FLOOR = 81;  // a return-floor setting that chooses no floor
constexpr int8_t FLOOR_ONE = 1;
constexpr int32_t DOORS_STAY = 2;  // doorMoveAccept: the doors stay as they are
constexpr int32_t THRESHOLD_NUMERATOR = 6;
constexpr int32_t THRESHOLD_DENOMINATOR = 7;
constexpr int32_t LEVEL_CODE = 10;  // a level code is floor x 10
// The counter starts at 1 on every entry: below 2 the threshold would be reached at once after every check,
// and the check and the decision would send events to each other without pause.
constexpr int32_t LEAST_EFFECTIVE_THRESHOLD = 2;

// returnToFloorOne.
constexpr uint8_t FLOOR_ONE_NONE = 0;
constexpr uint8_t FLOOR_ONE_COMMANDED = 1;
constexpr uint8_t FLOOR_ONE_RUNNING = 2;

// The travel types of the park-off-floor travel (command 28).
constexpr int32_t TRAVEL_LEAVE_DOWN = 2;
constexpr int32_t TRAVEL_LEAVE_UP = 12;

constexpr int32_t EMERGENCY_STOP_CAUSE = 1;

bool isMoving() { return carDirection != CAR_DIRECTION_STANDING; }
// The car has left the floor zone (under or over it).
bool hasLeftFloorZone() { return carZone == CAR_ZONE_UNDER || carZone == CAR_ZONE_OVER; }
bool isLeavingFloor(int16_t id) { return id == evCarPositionChanged_id && isMoving() && hasLeftFloorZone(); }

void command(ElevatorControl* me, int32_t code) { controller::send(me, evTravelCommand_create(code)); }

bool simulatedReturnFloorFree(ElevatorControl* me) {
    return IoInterface_applySimulatedIo(me->itsIoInterface, SIMULATED_RETURN_FLOOR, 0, 0) == 0;
}

uint8_t parkOffFloorSetting() { return static_cast<uint8_t>(topFloor + 1); }

// The first of the codes an elevator holds: it stands there (doors closed or not), or travels there; 0 none. A code
// 0 is no return floor and is held by nobody.
int32_t heldCode(const AutReturnPeer& peer, const int32_t (&codes)[3]) {
    for (int32_t code : codes) {
        if (code < 1) continue;
        const bool standsThere =
            peer.floor == code && (peer.status == GROUP_STATUS_IDLE_CLOSED || peer.status == GROUP_STATUS_IDLE_OPEN);
        if (standsThere || peer.setFloor == code) return code;
    }
    return 0;
}

// A peer's codes seen from this elevator: from the floor it serves alone on, the others' floors count one up.
AutReturnPeer shifted(AutReturnPeer peer, int8_t locFlr) {
    if (locFlr <= 0) return peer;
    const int32_t from = locFlr * LEVEL_CODE;
    if (peer.floor >= from) peer.floor = static_cast<uint8_t>(peer.floor + LEVEL_CODE);
    if (peer.setFloor >= from) peer.setFloor = static_cast<uint8_t>(peer.setFloor + LEVEL_CODE);
    return peer;
}

// ReturnTiming's first part -------------------------------------------------------------------------------

void enterReturnCounting(ElevatorControl* me) {
    me->returnCount_subState = ElevatorControl_ReturnCounting;
    me->returnCount_active = ElevatorControl_ReturnTick;
    me->ReturnCounting_subState = ElevatorControl_ReturnTick;
    IoInterface_applySimulatedIo(me->itsIoInterface, SIMULATED_THRESHOLD, 0, 0);
    me->autoReturnThreshold = storeParam.autReturnTime * THRESHOLD_NUMERATOR / THRESHOLD_DENOMINATOR;
    ++me->timeReturnCount;
    LcdMenu_trace(me->itsLcdMenu, "me->timeReturnCount=%d", 2, me->timeReturnCount);
    LcdMenu_trace(me->itsLcdMenu, "storeParam.autReturnTime=%d", 2, storeParam.autReturnTime);
    controller::scheduleTimeout(me, RETURN_COUNT_MS, ElevatorControl_RETURN_COUNT_TIMEOUT);
    RiCReactive_incNullConfigs(&me->ric_reactive);  // ReturnTick waits for the threshold
}

void exitReturnCounting(ElevatorControl* me) {
    controller::cancelTimeout(me, ElevatorControl_RETURN_COUNT_TIMEOUT);
    if (me->ReturnCounting_subState == ElevatorControl_ReturnTick) RiCReactive_decNullConfigs(&me->ric_reactive);
    me->ReturnCounting_subState = 0;
}

// The return decision: the floor to park at, ordered when the car is elsewhere.
void decideReturn(ElevatorControl* me) {
    IoInterface_applySimulatedIo(me->itsIoInterface, SIMULATED_RETURN_FLOOR, 0, 0);
    const uint8_t setting = storeParam.aRtFlr;
    int32_t code = 0;
    if (setting == parkOffFloorSetting()) {
        if (CarState_isDoorZone(carZone)) {
            command(me, COMMAND_LEAVE_FLOOR);
            me->autReturnActive = 1;
        }
    } else if (setting != RETURN_NO_FLOOR) {
        const GroupControl* group = me->itsGroupControl;
        const AutReturnPeer peers[2] = {
            {GroupControl_getElevator2Status(group), GroupControl_getElevator2Floor(group),
             GroupControl_getElevator2SetFloor(group)},
            {GroupControl_getElevator3Status(group), GroupControl_getElevator3Floor(group),
             GroupControl_getElevator3SetFloor(group)},
        };
        code = ElevatorControl_chooseGroupReturnCode(
            {storeParam.elevid, setting, storeParam.aRtFlrB, storeParam.aRtFlrC, storeParam.locFlr}, peers);
    }
    int32_t floor = code / LEVEL_CODE;
    if (me->returnToFloorOne == FLOOR_ONE_COMMANDED) floor = FLOOR_ONE;
    if (floor >= 1 && floor != carFloor) {
        me->doorMoveAccept = DOORS_STAY;
        IoInterface_ucmHook(me->itsIoInterface, IO_HOOK_UCM_ARM);
        if (floor <= COMMAND_FLOORS) command(me, COMMAND_FLOOR_BASE + floor);
    }
    LcdMenu_trace(me->itsLcdMenu, "DestToFloor-%d", 2, floor);
}

void enterReturnDecided(ElevatorControl* me) {
    controller::enterState(me->returnCount_subState, me->returnCount_active, ElevatorControl_ReturnDecided);
    RiCReactive_incNullConfigs(&me->ric_reactive);
    decideReturn(me);
}

void exitReturnCountPart(ElevatorControl* me) {
    if (me->returnCount_subState == ElevatorControl_ReturnCounting) exitReturnCounting(me);
    if (me->returnCount_subState == ElevatorControl_ReturnDecided) RiCReactive_decNullConfigs(&me->ric_reactive);
    controller::enterState(me->returnCount_subState, me->returnCount_active, 0);
}

// ReturnCounting's own transitions: the next second, or a restart from zero.
int dispatchReturnCounting(ElevatorControl* me, int16_t id) {
    if (id == evAutReturnRestart_id) {
        me->timeReturnCount = 0;
    } else if (!controller::isTimeout(me, id, ElevatorControl_RETURN_COUNT_TIMEOUT)) {
        return 0;
    }
    exitReturnCounting(me);
    enterReturnCounting(me);
    return 1;
}

int dispatchReturnCount(ElevatorControl* me, int16_t id) {
    switch (static_cast<ElevatorControlReturnCountState>(me->returnCount_active)) {
    // ReturnTick: the threshold is reached; ReturnCheck asks the doors.
    case ElevatorControl_ReturnTick:
        if (id != RiC_NULL_EVENT_ID || me->timeReturnCount < me->autoReturnThreshold ||
            me->timeReturnCount < LEAST_EFFECTIVE_THRESHOLD) {
            return dispatchReturnCounting(me, id);
        }
        me->timeReturnCount = 0;
        RiCReactive_decNullConfigs(&me->ric_reactive);
        me->ReturnCounting_subState = ElevatorControl_ReturnCheck;
        me->returnCount_active = ElevatorControl_ReturnCheck;
        controller::send(me, evDoorClosed_create());
        return 1;
    // ReturnCheck: with the landing doors closed, decide when no order runs, else count again.
    case ElevatorControl_ReturnCheck:
        if (id != evDoorClosed_id || me->doorClosed != 1) return dispatchReturnCounting(me, id);
        exitReturnCounting(me);
        if (me->travelReason == 0) {
            enterReturnDecided(me);
        } else {
            enterReturnCounting(me);
        }
        return 1;
    // ReturnDecided: the null step counts again.
    case ElevatorControl_ReturnDecided:
        if (id != RiC_NULL_EVENT_ID) return 0;
        RiCReactive_decNullConfigs(&me->ric_reactive);
        enterReturnCounting(me);
        return 1;
    // composite: never the active state
    case ElevatorControl_ReturnCounting:
        return 0;
    }
    return 0;
}

// ReturnTiming's second part ------------------------------------------------------------------------------

void enterFloorOneWait(ElevatorControl* me) {
    controller::enterState(me->floorOne_subState, me->floorOne_active, ElevatorControl_FloorOneWait);
    controller::scheduleTimeout(me, FLOOR_ONE_WAIT_MS, ElevatorControl_FLOOR_ONE_WAIT_TIMEOUT);
}

// FloorOneRetry with the floor-1 action: a return to floor 1 unless the car parks off its floor.
void enterFloorOneRetry(ElevatorControl* me) {
    controller::enterState(me->floorOne_subState, me->floorOne_active, ElevatorControl_FloorOneRetry);
    if (storeParam.acd == 0 && storeParam.aRtFlr != parkOffFloorSetting() && simulatedReturnFloorFree(me)) {
        me->returnToFloorOne = FLOOR_ONE_COMMANDED;
        me->doorMoveAccept = DOORS_STAY;
        command(me, COMMAND_FLOOR_BASE + FLOOR_ONE);
        IoInterface_ucmHook(me->itsIoInterface, IO_HOOK_UCM_ARM);
    }
    controller::scheduleTimeout(me, FLOOR_ONE_RETRY_MS, ElevatorControl_FLOOR_ONE_RETRY_TIMEOUT);
}

void exitFloorOnePart(ElevatorControl* me) {
    controller::cancelTimeout(me, ElevatorControl_FLOOR_ONE_WAIT_TIMEOUT);
    controller::cancelTimeout(me, ElevatorControl_FLOOR_ONE_RETRY_TIMEOUT);
    controller::enterState(me->floorOne_subState, me->floorOne_active, 0);
}

int dispatchFloorOne(ElevatorControl* me, int16_t id) {
    switch (static_cast<ElevatorControlFloorOneState>(me->floorOne_active)) {
    // FloorOneWait: the long idle time away from floor 1 is over.
    case ElevatorControl_FloorOneWait:
        if (!controller::isTimeout(me, id, ElevatorControl_FLOOR_ONE_WAIT_TIMEOUT) || carFloor == FLOOR_ONE) return 0;
        controller::cancelTimeout(me, ElevatorControl_FLOOR_ONE_WAIT_TIMEOUT);
        enterFloorOneRetry(me);
        return 1;
    // FloorOneRetry: try again every 30 s.
    case ElevatorControl_FloorOneRetry:
        if (!controller::isTimeout(me, id, ElevatorControl_FLOOR_ONE_RETRY_TIMEOUT)) return 0;
        controller::cancelTimeout(me, ElevatorControl_FLOOR_ONE_RETRY_TIMEOUT);
        enterFloorOneRetry(me);
        return 1;
    }
    return 0;
}

// The halves of the region ---------------------------------------------------------------------------------

void enterReturnTiming(ElevatorControl* me) {
    me->AutReturnEnabled_subState = ElevatorControl_ReturnTiming;
    me->autReturn_active = ElevatorControl_ReturnTiming;
    me->timeReturnCount = 0;
    me->autoReturnThreshold = 0;
    enterFloorOneWait(me);
    enterReturnCounting(me);
}

void exitReturnTiming(ElevatorControl* me) {
    exitReturnCountPart(me);
    exitFloorOnePart(me);
    me->AutReturnEnabled_subState = 0;
}

void enterLeaf(ElevatorControl* me, int32_t& subState, ElevatorControlAutReturnState state) {
    subState = state;
    me->autReturn_active = state;
}

void enterLeaveFloorWait(ElevatorControl* me) {
    me->AutReturnEnabled_subState = ElevatorControl_AutReturnToFloor;
    LcdMenu_trace(me->itsLcdMenu, "%s", 2, "AutReturnToFloor");
    enterLeaf(me, me->AutReturnToFloor_subState, ElevatorControl_LeaveFloorWait);
    controller::scheduleTimeout(me, LEAVE_FLOOR_MS, ElevatorControl_LEAVE_FLOOR_TIMEOUT);
}

void exitAutReturnToFloor(ElevatorControl* me) {
    controller::cancelTimeout(me, ElevatorControl_LEAVE_FLOOR_TIMEOUT);
    me->AutReturnToFloor_subState = 0;
    me->AutReturnEnabled_subState = 0;
}

void enterEnabled(ElevatorControl* me) {
    me->autReturn_subState = ElevatorControl_AutReturnEnabled;
    me->returnToFloorOne = FLOOR_ONE_NONE;
    enterReturnTiming(me);
}

void exitEnabled(ElevatorControl* me) {
    if (me->AutReturnEnabled_subState == ElevatorControl_ReturnTiming) {
        exitReturnTiming(me);
    } else {
        exitAutReturnToFloor(me);
    }
}

void enterReturnDisableDelay(ElevatorControl* me) {
    me->autReturn_subState = ElevatorControl_AutReturnDisabled;
    enterLeaf(me, me->AutReturnDisabled_subState, ElevatorControl_ReturnDisableDelay);
    controller::scheduleTimeout(me, RETURN_DISABLE_DELAY_MS, ElevatorControl_RETURN_DISABLE_DELAY_TIMEOUT);
}

void enterReturnDisable(ElevatorControl* me) {
    enterLeaf(me, me->AutReturnDisabled_subState, ElevatorControl_ReturnDisable);
    LcdMenu_trace(me->itsLcdMenu, "%s", 1, "Return Disable");
}

void exitDisabled(ElevatorControl* me) {
    controller::cancelTimeout(me, ElevatorControl_RETURN_DISABLE_DELAY_TIMEOUT);
    me->AutReturnDisabled_subState = 0;
}

// AutReturnToFloor's own transition: the car stands again; the idle timing starts from zero.
int dispatchAutReturnToFloor(ElevatorControl* me, int16_t id) {
    if (id != evCarPositionChanged_id || isMoving()) return 0;
    const bool floorOneReached = carFloor == FLOOR_ONE && me->returnToFloorOne == FLOOR_ONE_RUNNING;
    me->returnToFloorOne = floorOneReached ? FLOOR_ONE_COMMANDED : FLOOR_ONE_NONE;
    exitAutReturnToFloor(me);
    enterReturnTiming(me);
    return 1;
}

// AutReturnEnabled's own transition: out of group service while the car stands.
int dispatchEnabled(ElevatorControl* me, int16_t id) {
    if (id != evElevatorDisable_id || isMoving()) return 0;
    exitEnabled(me);
    enterReturnDisableDelay(me);
    return 1;
}

// AutReturnDisabled's own transition: back in group service.
int dispatchDisabled(ElevatorControl* me, int16_t id) {
    if (id != evElevatorEnable_id) return 0;
    exitDisabled(me);
    enterEnabled(me);
    return 1;
}

}  // namespace

int32_t ElevatorControl_chooseGroupReturnCode(const AutReturnGroup& group, const AutReturnPeer (&peers)[2]) {
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
    const int32_t own = group.own * LEVEL_CODE;
    const int32_t lower = group.lower * LEVEL_CODE;
    const int32_t higher = group.higher * LEVEL_CODE;
    switch (group.elevid) {
    case 1:
        a = own, b = lower, c = higher;
        break;
    case 2:
        a = lower, b = own, c = higher;
        break;
    case 3:
        a = lower, b = higher, c = own;
        break;
    default:
        break;
    }
    const int32_t codes[3] = {a, b, c};
    const int32_t held[2] = {heldCode(shifted(peers[0], group.locFlr), codes),
                             heldCode(shifted(peers[1], group.locFlr), codes)};
    const auto heldByNone = [&held](int32_t code) { return code >= 1 && held[0] != code && held[1] != code; };
    int32_t v = 0;
    if (heldByNone(c)) v = c;
    if (heldByNone(b)) v = b;
    if (heldByNone(a)) v = a;
    if (a == b && a >= 1 && !(held[0] == a && held[1] == a)) v = a;
    return v;
}

void ElevatorControl_autReturnEntry(ElevatorControl* me) { enterEnabled(me); }

int ElevatorControl_autReturnDispatch(ElevatorControl* me, int16_t id) {
    switch (static_cast<ElevatorControlAutReturnState>(me->autReturn_active)) {
    // ReturnTiming: its two parts first; leaving the floor zone starts the watch of the departure.
    case ElevatorControl_ReturnTiming: {
        const int taken = dispatchReturnCount(me, id) | dispatchFloorOne(me, id);
        if (taken) return 1;
        if (isLeavingFloor(id)) {
            if (me->returnToFloorOne == FLOOR_ONE_COMMANDED) me->returnToFloorOne = FLOOR_ONE_RUNNING;
            exitReturnTiming(me);
            enterLeaveFloorWait(me);
            return 1;
        }
        return dispatchEnabled(me, id);
    }
    // LeaveFloorWait: the car is away from the floor; a park-off-floor travel is stopped there.
    case ElevatorControl_LeaveFloorWait:
        if (controller::isTimeout(me, id, ElevatorControl_LEAVE_FLOOR_TIMEOUT) ||
            (id == evCarPositionChanged_id && hasLeftFloorZone())) {
            controller::cancelTimeout(me, ElevatorControl_LEAVE_FLOOR_TIMEOUT);
            if (me->autReturnActive == 1 &&
                (me->travelMode == TRAVEL_LEAVE_DOWN || me->travelMode == TRAVEL_LEAVE_UP)) {
                ControlFunction_emergencyStop(me->itsControlFunction, EMERGENCY_STOP_CAUSE);
            }
            enterLeaf(me, me->AutReturnToFloor_subState, ElevatorControl_ReturnTravel);
            return 1;
        }
        if (dispatchAutReturnToFloor(me, id)) return 1;
        return dispatchEnabled(me, id);
    // ReturnTravel: the car travels on.
    case ElevatorControl_ReturnTravel:
        if (dispatchAutReturnToFloor(me, id)) return 1;
        return dispatchEnabled(me, id);
    // ReturnDisableDelay: another departure restarts the wait; after it a return to floor 1 is due.
    case ElevatorControl_ReturnDisableDelay:
        if (isLeavingFloor(id)) {
            exitDisabled(me);
            enterReturnDisableDelay(me);
            return 1;
        }
        if (controller::isTimeout(me, id, ElevatorControl_RETURN_DISABLE_DELAY_TIMEOUT) && carFloor != FLOOR_ONE &&
            storeParam.acd == 0 && simulatedReturnFloorFree(me)) {
            exitDisabled(me);
            me->autReturn_subState = ElevatorControl_AutReturnDisabled;
            enterReturnDisable(me);
            return 1;
        }
        return dispatchDisabled(me, id);
    // ReturnDisable: a departure to another floor than 1 waits again.
    case ElevatorControl_ReturnDisable:
        if (isLeavingFloor(id)) {
            if (me->setFloor != FLOOR_ONE) {
                exitDisabled(me);
                enterReturnDisableDelay(me);
            } else {
                enterReturnDisable(me);
            }
            return 1;
        }
        return dispatchDisabled(me, id);
    // composites: never the active state
    case ElevatorControl_AutReturnEnabled:
    case ElevatorControl_AutReturnToFloor:
    case ElevatorControl_AutReturnDisabled:
        return 0;
    }
    return 0;
}

// Only ReturnTiming's counting part has triggerless transitions: ReturnTick and ReturnDecided.
bool ElevatorControl_autReturnMayTakeNullStep(const ElevatorControl* me) {
    return me->autReturn_active == ElevatorControl_ReturnTiming &&
           (me->returnCount_active == ElevatorControl_ReturnTick ||
            me->returnCount_active == ElevatorControl_ReturnDecided);
}

bool ElevatorControl_isInReturnDisable(const ElevatorControl* me) {
    return me->autReturn_subState == ElevatorControl_AutReturnDisabled &&
           me->AutReturnDisabled_subState == ElevatorControl_ReturnDisable;
}

uint8_t ElevatorControl_isAutReturnActive(const ElevatorControl* me) { return me->autReturnActive; }
