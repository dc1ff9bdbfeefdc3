/*
 * Turns travel orders into events for the drive and the drive's reports into shared car state that
 * other parts read. Floor, zone, direction, speed and floor distance live in globals, while this
 * object holds only links, flags and a two-state start-up chart. A report typically runs in one
 * order: check drive readiness, validate, write the globals, then send the position event and
 * refresh the host's status display. The event carries no values, so the state has to be written
 * before it is sent. The chart guards nothing here: the operations do not look at its state.
 */
#include "controller/car/ControlFunction.h"

#include "controller/car/CarState.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/GroupControl.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/ErrorCatalogue.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/CarSimulator.h"
#include "controller/system/HostServices.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/IoInterfaceStatus.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

CONTROLLER_CLASS_DEFINE(ControlFunction, CONTROLFUNCTION_LINKS)

namespace {

constexpr uint32_t START_WAIT_MS = 1000;

// Travel types: up to 9 travel down, 10..18 up, the rest leave the direction as it is.
constexpr int32_t LAST_DOWN_TRAVEL_TYPE = 9;
constexpr int32_t LAST_UP_TRAVEL_TYPE = 18;
// The travel beyond the top floor of the final-limit test.
constexpr int32_t FINAL_LIMIT_TARGET = 100;
constexpr int32_t SYNC_TRAVEL_TARGET = 101;  // the synchronisation travel down from floor 1 to the buffer
constexpr int32_t SYNC_TRAVEL_TYPE = 2;

constexpr uint8_t DOOR_COMMAND_EARLY_OPEN = 1;
constexpr uint8_t DOOR_COMMAND_FAULT_LOW = 2;
constexpr uint8_t DOOR_COMMAND_FAULT_HIGH = 3;

// A target is 1..topFloor, the final-limit test's travel beyond the top floor, or the synchronisation
// travel below floor 1 with its travel type.
bool isValidTarget(uint8_t floor, int32_t travelType) {
    return (floor >= 1 && floor <= topFloor) || floor == FINAL_LIMIT_TARGET ||
           (floor == SYNC_TRAVEL_TARGET && travelType == SYNC_TRAVEL_TYPE);
}

void showStatus() {
    GuiSetStatus(static_cast<uint8_t>(carFloor), static_cast<uint8_t>(carDirection), static_cast<uint8_t>(carZone));
}

// NOTE: the order GroupControl, ElevatorControl, LcdMenu, IoInterface is relied on by the receivers.
void fanOutPosition(const ControlFunction* me) {
    controller::send(me->itsGroupControl, evCarPositionChanged_create());
    controller::send(me->itsElevatorControl, evCarPositionChanged_create());
    controller::send(me->itsLcdMenu, evCarPositionChanged_create());
    controller::send(me->itsIoInterface, evCarPositionChanged_create());
}

// Every report of the drive: when the drive has become not ready since the last one, the elevator leaves
// group service, once for the loss.
void watchDriveReady(ControlFunction* me) {
    const uint8_t ready = CarSimulator_isReady(me->itsCarSimulator) ? 1 : 0;
    if (ready == 0 && me->driveWasReady == 1) controller::send(me->itsGroupControl, evElevatorDisable_create());
    me->driveWasReady = ready;
}

// Both state words are set together because the isIn queries read rootState_subState while the
// dispatcher switches on rootState_active.
void startWaitEntry(ControlFunction* me) {
    me->rootState_subState = ControlFunction_StartWait;
    me->rootState_active = ControlFunction_StartWait;
    controller::scheduleTimeout(me, START_WAIT_MS, ControlFunction_START_WAIT_TIMEOUT);
}

}  // namespace

void ControlFunction_init(ControlFunction* me, RiCTask* task) {
    *me = ControlFunction{};
    controller::initHeader(&me->ric_reactive, me, task, &ControlFunction_ops);
    me->emergencyStopFlag = 0;
    me->relevelOn = 1;
    // Starting at 1 makes a drive that is already not ready at its first report count as a loss,
    // so the group is told then too.
    me->driveWasReady = 1;
    carSpeed = 0.0f;
    floorDistance = 0.0f;
    noNextFloor = 0;
    ControlFunction_initRelations(me);
    ControlFunction_initStatechart(me);
}

// State 0 is neither StartWait nor Idle: until ControlFunction_enterInitialState runs, isInRoot
// answers false and events are not consumed.
void ControlFunction_initStatechart(ControlFunction* me) {
    me->rootState_subState = 0;
    me->rootState_active = 0;
}

void ControlFunction_enterInitialState(ControlFunction* me) { startWaitEntry(me); }

bool ControlFunction_isInRoot(const ControlFunction* me) { return me->rootState_subState != 0; }
bool ControlFunction_isInStartWait(const ControlFunction* me) {
    return me->rootState_subState == ControlFunction_StartWait;
}
bool ControlFunction_isInIdle(const ControlFunction* me) { return me->rootState_subState == ControlFunction_Idle; }

// Returns 1 when the event was consumed and 0 when it was not. The start-wait timeout is the one
// event taken; after it the chart stays in Idle.
int ControlFunction_dispatchEvent(ControlFunction* me, int16_t id) {
    switch (static_cast<ControlFunctionState>(me->rootState_active)) {
    // StartWait: its timeout leads to Idle.
    case ControlFunction_StartWait:
        if (!controller::isTimeout(me, id, ControlFunction_START_WAIT_TIMEOUT)) return 0;
        controller::cancelTimeout(me, ControlFunction_START_WAIT_TIMEOUT);
        me->rootState_subState = ControlFunction_Idle;
        me->rootState_active = ControlFunction_Idle;
        return 1;
    // Idle: consumes nothing.
    case ControlFunction_Idle:
        return 0;
    }
    return 0;
}

// A valid order goes to the drive before the local direction is updated; a refused one sends the
// drive nothing and is handled as a stopped car with the ERR_Q9 error raised. The next valid order
// clears that error flag again.
void ControlFunction_startTravel(ControlFunction* me, uint8_t floor, int32_t travelType, uint8_t shortEndFloor) {
    (void)shortEndFloor;
    if (isValidTarget(floor, travelType)) {
        controller::send(me->itsCarSimulator, evSimStartTravel_create(floor, travelType));
        // Type 5 sets down, 12 sets up, and 25 keeps the direction already stored. The order of
        // the two tests matters, as the second relies on types up to 9 being handled already.
        if (travelType <= LAST_DOWN_TRAVEL_TYPE) {
            carDirection = CAR_DIRECTION_DOWN;
        } else if (travelType <= LAST_UP_TRAVEL_TYPE) {
            carDirection = CAR_DIRECTION_UP;
        }
        // Other travel types leave the last direction in ElevatorControl alone. The direction is
        // passed on as a bare number, so the CAR_DIRECTION codes must agree with that class's
        // codes, 1 down and 2 up.
        if (travelType == TRAVEL_DOWN || travelType == TRAVEL_UP) {
            if (me->itsElevatorControl) {
                ElevatorControl_setLastTravelDir(me->itsElevatorControl, static_cast<int32_t>(carDirection));
            }
        }
        if (me->itsSupervision) Supervision_setErrorFlag(me->itsSupervision, ERR_Q9, 0);
        showStatus();
    } else {
        ControlFunction_setCarStopped(me);
        if (me->itsSupervision) {
            Supervision_registerError(me->itsSupervision, ERR_Q9, CHECK_PHASE_TRAVEL);
            Supervision_setErrorFlag(me->itsSupervision, ERR_Q9, 1);
        }
    }
    fanOutPosition(me);
}

bool ControlFunction_setTargetFloor(ControlFunction* me, int8_t floor) {
    return CarSimulator_sendSetFloor(me->itsCarSimulator, floor);
}

// Leaves direction and position untouched; they change when the stop is reported through
// ControlFunction_setCarStopped. The flag stays 1 until ControlFunction_setEmergencyStopFlag
// changes it. The trace text is split after \xD6 because a hex escape takes in every hex digit
// that follows, and the D of the next word is one.
void ControlFunction_emergencyStop(ControlFunction* me, int32_t cause) {
    controller::send(me->itsCarSimulator, evSimStop_create());
    if (me->itsIoInterface) IoInterface_applySimulatedIo(me->itsIoInterface, 0, 0, 0);
    me->emergencyStopFlag = 1;
    // The cause is only traced; the drive reports the stop itself.
    if (me->itsLcdMenu)
        LcdMenu_trace(me->itsLcdMenu,
                      "N\xD6"
                      "DSTOPPET ORSAKADES AV %d",
                      2, cause);
}

void ControlFunction_emergencyStopOnFlag(ControlFunction* me, uint8_t flag) {
    if (flag == 1) ControlFunction_emergencyStop(me, 1);
}

void ControlFunction_setCarStopped(ControlFunction* me) {
    watchDriveReady(me);
    controller::send(me->itsSupervision, evCarStopped_create());
    carDirection = CAR_DIRECTION_STANDING;
    // A stopped car has stopping floor 0 but noNextFloor 0 as well, unlike a reported stop floor 0
    // in ControlFunction_setPositionFloor, which sets noNextFloor to 1.
    noNextFloor = 0;
    if (me->itsElevatorControl) ElevatorControl_setPosSetFloor(me->itsElevatorControl, 0);
    fanOutPosition(me);
    showStatus();
}

void ControlFunction_setCarPosition(ControlFunction* me, uint8_t floor, uint32_t zone) {
    watchDriveReady(me);
    // The floor indexes the per-floor arrays of every part: one that is no floor of them is refused.
    if (floor >= 1 && CarState_isFloorSlot(floor)) {
        carFloor = static_cast<int8_t>(floor);
    } else if (me->itsLcdMenu) {
        LcdMenu_trace(me->itsLcdMenu, "Drive reports floor %d outside 1..%d: ignored", 0, floor, FLOOR_SLOTS - 1);
    }
    if (zone < CAR_ZONE_COUNT) {
        carZone = zone;
    } else if (me->itsLcdMenu) {
        LcdMenu_trace(me->itsLcdMenu, "Drive reports zone %u outside 0..4: ignored", 0, zone);
    }
    fanOutPosition(me);
    showStatus();
}

void ControlFunction_setPositionFloor(ControlFunction* me, int8_t floor) {
    watchDriveReady(me);
    // A refused floor returns before the fan-out, so the receivers are not woken and the previous
    // stopping floor stays in force.
    if (!CarState_isFloorSlot(floor)) {
        if (me->itsLcdMenu) {
            LcdMenu_trace(me->itsLcdMenu, "Drive reports stop floor %d outside 0..%d: ignored", 0, floor,
                          FLOOR_SLOTS - 1);
        }
        return;
    }
    // Stored before the fan-out so that receivers find the new value. Floor 3 gives stopping floor
    // 3 and noNextFloor 0; floor 0 gives stopping floor 0 and noNextFloor 1.
    if (me->itsElevatorControl) ElevatorControl_setPosSetFloor(me->itsElevatorControl, floor);
    noNextFloor = floor == 0 ? 1 : 0;
    fanOutPosition(me);
    if (me->itsLcdMenu) LcdMenu_trace(me->itsLcdMenu, "Pos Set Floor=%d", 1, floor);
}

void ControlFunction_reportDoorZone(ControlFunction* me, int32_t inZone) {
    watchDriveReady(me);
    if (me->itsIoInterface) IoInterface_inputChanged(me->itsIoInterface, IN_DOOR_ZONE, inZone);
}

void ControlFunction_reportDriveErrors(ControlFunction* me, const uint32_t words[3]) {
    watchDriveReady(me);
    if (me->itsSupervision) Supervision_mapBoardErrorBits(me->itsSupervision, words);
}

// Stricter than the readiness used by watchDriveReady: learning the floors in the menu makes this
// answer false but does not by itself take the elevator out of group service.
bool ControlFunction_isDriveReady(const ControlFunction* me) {
    if (!CarSimulator_isReady(me->itsCarSimulator)) return false;
    return !(me->itsLcdMenu && LcdMenu_isInLearnFloors(me->itsLcdMenu));
}

DriveMode ControlFunction_getDriveMode(const ControlFunction* me) {
    return static_cast<DriveMode>(CarSimulator_getOperatingMode(me->itsCarSimulator));
}

// One distance is kept for the whole controller, so the floor argument has no influence on the
// answer.
float ControlFunction_getFloorDistance(const ControlFunction* me, int8_t floor) {
    (void)me;
    (void)floor;
    return floorDistance;
}

void ControlFunction_setFloorDistance(ControlFunction* me, float metres) {
    (void)me;
    floorDistance = metres;
}

void ControlFunction_setCarSpeed(ControlFunction* me, float speed) {
    // Without a ready encoder, or without a Supervision link, the speed is stored as 0 whatever
    // the drive reported.
    const bool encoderReady = me->itsSupervision && Supervision_isEncoderReady(me->itsSupervision);
    carSpeed = encoderReady ? speed : 0.0f;
}

// Follows the current direction, so a standing car gets 0.
uint32_t ControlFunction_getEarlyDoorOpenDistance(const ControlFunction* me) {
    (void)me;
    if (carDirection == CAR_DIRECTION_DOWN) return storeParam.ErlyDrOpDw;
    if (carDirection != CAR_DIRECTION_UP) return 0;
    // A negative setting means no early opening, not a huge distance.
    return storeParam.ErlyDrOpUp > 0 ? static_cast<uint32_t>(storeParam.ErlyDrOpUp) : 0;
}

float ControlFunction_getEarlyDoorOpenSpeed(const ControlFunction* me) {
    (void)me;
    return storeParam.ErlyDrOpSp;
}

void ControlFunction_doorCommand(ControlFunction* me, uint8_t command) {
    switch (command) {
    case DOOR_COMMAND_EARLY_OPEN:
        // Either distance being at least 1 is enough, whatever the current direction: settings of
        // 0 up and 30 down let the command through on an up travel too.
        if (storeParam.ErlyDrOpUp < 1 && storeParam.ErlyDrOpDw < 1) return;
        controller::send(me->itsSupervision, evOKOpenDoor_create());
        controller::send(me->itsElevatorControl, evOKOpenDoor_create());
        if (me->itsLcdMenu) LcdMenu_trace(me->itsLcdMenu, "Funk skickar evOKOpenDoor", 2);
        return;
    case DOOR_COMMAND_FAULT_LOW:
    case DOOR_COMMAND_FAULT_HIGH:
        // The command code itself, 2 or 3, travels in the event, so Supervision can tell the two
        // faults apart.
        controller::send(me->itsSupervision, evEarlyDoorOpenFault_create(command));
        return;
    default:
        return;
    }
}

void ControlFunction_requestRelevel(ControlFunction* me) {
    controller::send(me->itsElevatorControl, evRelevelRequest_create());
}

uint8_t ControlFunction_isRelevelOn(const ControlFunction* me) { return me->relevelOn; }
void ControlFunction_setRelevelOn(ControlFunction* me, uint8_t on) { me->relevelOn = on; }
uint32_t ControlFunction_getEmergencyStopFlag(const ControlFunction* me) { return me->emergencyStopFlag; }
void ControlFunction_setEmergencyStopFlag(ControlFunction* me, uint32_t value) { me->emergencyStopFlag = value; }

void ControlFunction_traceText(ControlFunction* me, const char* text) {
    // The text is passed as an argument to "%s" and not as the format, so a percent sign in it is
    // not read as a conversion.
    if (me->itsLcdMenu) LcdMenu_trace(me->itsLcdMenu, "%s", 2, text);
}
