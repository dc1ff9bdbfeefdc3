// The selective door rule: how the two car doors of a car with doors on both sides answer an own-floor
// button, a main-side car call, an opening door, a close attempt and a reopening of the other side.
#include "controller/car/CarState.h"
#include "controller/car/ElevatorControl.h"
#include "controller/menu/LcdMenu.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

namespace {

enum DoorRule : int8_t {
    RULE_OPEN_REQUESTED = 0,     // the own-floor button opens the requested door
    RULE_OTHER_DOOR_CLOSED = 1,  // ... only while the other door is closed
    RULE_PARALLEL = 2,           // both doors open together; a main-side call registers the second side too
    RULE_FOLLOW = 3,             // one door opening opens the other; a reversal of either keeps both open
};

constexpr int32_t REOPEN_BY_PHOTOCELL_OR_FORCE = 4;
constexpr int32_t INPUT_ACTIVE = 1;

bool isCollectiveControl() { return storeParam.ctrlstm == 1 || storeParam.ctrlstm == 2; }

// A floor with doors on both sides; any other value of the floor is no such floor.
bool hasBothSides(int32_t floor) {
    return floor >= 0 && floor < FLOOR_SLOTS && floorDoorSides[floor] == DOOR_SIDE_BOTH;
}

int32_t otherDoorClosedRule(const LcdMenu* me, int32_t situation, int32_t side) {
    if (situation != DOOR_RULE_OWN_FLOOR_BUTTON) return DOOR_RULE_NO_ACTION;
    const ElevatorControl* ec = me->itsElevatorControl;
    const bool otherClosed =
        ElevatorControl_isCarDoorClosed(ec, side == DOOR_SIDE_MAIN ? DOOR_SIDE_SECONDARY : DOOR_SIDE_MAIN);
    if (otherClosed) return DOOR_RULE_OPEN_REQUESTED;
    return isCollectiveControl() ? DOOR_RULE_REGISTER_CALL : DOOR_RULE_NO_ACTION;
}

int32_t parallelRule(const LcdMenu* me, int32_t situation, int32_t value) {
    if (situation == DOOR_RULE_OWN_FLOOR_BUTTON) return DOOR_RULE_OPEN_BOTH;
    if (situation == DOOR_RULE_MAIN_CAR_CALL && hasBothSides(value)) {
        ElevatorControl_setCarCall(me->itsElevatorControl, static_cast<int8_t>(value), DOOR_SIDE_SECONDARY);
    }
    return DOOR_RULE_NO_ACTION;
}

// The door that started opening (side) takes the other door along, with its own open time.
void openOtherDoorToo(const LcdMenu* me, int32_t side) {
    ElevatorControl* ec = me->itsElevatorControl;
    if (side == DOOR_SIDE_MAIN) {
        controller::send(ec, evOpenDoorLeft_create());
        ElevatorControl_setLeftDoorOpenTime(ec, ElevatorControl_getDoorOpenTime(ec, DOOR_SIDE_MAIN));
    } else {
        controller::send(ec, evOpenDoorRight_create());
        ElevatorControl_setRightDoorOpenTime(ec, ElevatorControl_getDoorOpenTime(ec, DOOR_SIDE_SECONDARY));
    }
}

bool reversingInputActive(const LcdMenu* me) {
    IoInterface* io = me->itsIoInterface;
    return IoInterface_readInput(io, IN_DOOR_MAIN_REVERSE) == INPUT_ACTIVE ||
           IoInterface_readInput(io, IN_DOOR_SEC_REVERSE) == INPUT_ACTIVE;
}

int32_t followRule(const LcdMenu* me, int32_t situation, int32_t value) {
    switch (situation) {
        case DOOR_RULE_OWN_FLOOR_BUTTON:
            return DOOR_RULE_OPEN_REQUESTED;
        case DOOR_RULE_OPEN_RELAY_ON: {
            // The door taken along must open onto a landing: only at a floor with doors on both sides.
            if (hasBothSides(carFloor)) openOtherDoorToo(me, value);
            return DOOR_RULE_NO_ACTION;
        }
        case DOOR_RULE_CLOSE_ATTEMPT:
            return reversingInputActive(me) ? DOOR_RULE_KEEP_OPEN : DOOR_RULE_NO_ACTION;
        case DOOR_RULE_OTHER_SIDE_REOPEN:
            return value == REOPEN_BY_PHOTOCELL_OR_FORCE ? DOOR_RULE_REOPEN_TOO : DOOR_RULE_NO_ACTION;
        default:
            return DOOR_RULE_NO_ACTION;
    }
}

}  // namespace

int32_t LcdMenu_applySelectiveDoorRule(LcdMenu* me, int32_t situation, int32_t value) {
    // Only ElevatorControl asks, over the link it set both ways.
    if (!me || !me->itsElevatorControl) return DOOR_RULE_NO_ACTION;
    switch (storeParam.DrSelctv) {
        case RULE_OPEN_REQUESTED:
            return situation == DOOR_RULE_OWN_FLOOR_BUTTON ? DOOR_RULE_OPEN_REQUESTED : DOOR_RULE_NO_ACTION;
        case RULE_OTHER_DOOR_CLOSED:
            return otherDoorClosedRule(me, situation, value);
        case RULE_PARALLEL:
            return parallelRule(me, situation, value);
        case RULE_FOLLOW:
            return followRule(me, situation, value);
        default:
            return DOOR_RULE_NO_ACTION;
    }
}
