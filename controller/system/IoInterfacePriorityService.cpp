// PriorityService: the one-trip priority call of input function "Prio One Tr.". The calls are cleared, the
// car is sent to the key's floor (or opens its doors there), "Priority Ind" lights, and the service lasts
// storeParam.prioTm minutes, longer while its travel order is still pending.
#include "controller/car/CarState.h"
#include "controller/car/ElevatorControl.h"
#include "controller/menu/LcdMenu.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/IoInterfaceServiceRegions.h"
#include "controller/system/IoInterfaceStatechart.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

using namespace io_special;

namespace {

constexpr int8_t DEFAULT_PRIORITY_MINUTES = 5;  // a setting of 0 (or below) means this
constexpr uint32_t MS_PER_MINUTE = 60000;
constexpr int8_t PRIORITY_AT_FLOOR = 1;
constexpr int8_t PRIORITY_ON_THE_WAY = 10;   // priorityState: floor + this while the car travels there
constexpr int32_t PRIORITY_END_NOTICE = 79;  // the input function car control sends when the trip is over

bool isInput(const IoInterface* me, int16_t id, int32_t function, int32_t level) {
    if (id != evInputFunction_id) return false;
    const evInputFunction* ev = controller::currentEvent<evInputFunction>(me);
    return ev->function == function && ev->level == level;
}

void enterLeaf(IoInterface* me, IoInterfacePriorityServiceState state) {
    me->PriorityActive_subState = state;
    me->PriorityService_active = state;
}

void enterRunning(IoInterface* me) {
    enterLeaf(me, IoInterface_PriorityRunning);
    if (storeParam.prioTm <= 0) storeParam.prioTm = DEFAULT_PRIORITY_MINUTES;
    controller::scheduleTimeout(me, static_cast<uint32_t>(storeParam.prioTm) * MS_PER_MINUTE,
                                IoInterface_PRIORITY_TIMEOUT);
}

// Reopens the doors that are not closed.
void reopenDoors(IoInterface* me) {
    if (ElevatorControl_getDoorStatusL(me->itsElevatorControl) != DOOR_STATUS_CLOSED) {
        controller::send(me->itsElevatorControl, evOpenDoor_create(DOOR_SIDE_SECONDARY, OPEN_REASON_AUTOMATIC));
    }
    if (ElevatorControl_getDoorStatusR(me->itsElevatorControl) != DOOR_STATUS_CLOSED) {
        controller::send(me->itsElevatorControl, evOpenDoor_create(DOOR_SIDE_MAIN, OPEN_REASON_AUTOMATIC));
    }
}

// Entry of PriorityActive: at the key's floor the doors open; elsewhere the car is sent there. A standing car
// gets no command here: car control's idle arbitration orders the service travel from priorityState.
void enterActive(IoInterface* me) {
    me->PriorityService_subState = IoInterface_PriorityActive;
    ElevatorControl_clearCalls(me->itsElevatorControl, CLEAR_ALL_CALLS);
    const int32_t floor = me->lastInputFloor;
    if (floor == 0) {
        me->priorityState = PRIORITY_AT_FLOOR;
        reopenDoors(me);
    } else if (isInDoorZoneAt(floor)) {
        me->priorityState = PRIORITY_AT_FLOOR;
        controller::send(me->itsElevatorControl, evOpenDoor_create(me->lastInputSide, OPEN_REASON_AUTOMATIC));
    } else {
        me->priorityState = static_cast<int8_t>(floor + PRIORITY_ON_THE_WAY);
        if (carDirection != CAR_DIRECTION_STANDING) commandServiceTravel(me, floor, "Priority");
    }
    me->prioritySide = me->lastInputSide;
    IoInterface_setOutputFunction(me, OUTFN_PRIORITY_IND, 1);
    enterRunning(me);
}

void endService(IoInterface* me) {
    controller::cancelTimeout(me, IoInterface_PRIORITY_TIMEOUT);
    if (me->PriorityActive_subState == IoInterface_PriorityTimeUp) RiCReactive_decNullConfigs(&me->ric_reactive);
    me->PriorityActive_subState = 0;
    me->priorityState = 0;
    IoInterface_setOutputFunction(me, OUTFN_PRIORITY_IND, 0);
    releaseGroup(me);
    me->prioritySide = DOOR_SIDE_NONE;
    controller::enterState(me->PriorityService_subState, me->PriorityService_active, IoInterface_PriorityIdle);
}

// PriorityActive's own transition: the key turned again, or car control's notice that the trip is over.
bool endsService(const IoInterface* me, int16_t id) {
    return isInput(me, id, INFN_PRIO_ONE_TR, 1) || isInput(me, id, PRIORITY_END_NOTICE, IO_LEVEL_ANY);
}

// A key whose floor cannot be served gives no priority service at all.
bool isServedFloor(IoInterface* me, int32_t floor) {
    return floor == 0 || isInDoorZoneAt(floor) || isServiceFloor(me, floor, "Priority");
}

}  // namespace

void IoInterface_PriorityServiceEntry(IoInterface* me) {
    controller::enterState(me->PriorityService_subState, me->PriorityService_active, IoInterface_PriorityIdle);
}

int IoInterface_PriorityServiceDispatch(IoInterface* me, int16_t id) {
    switch (static_cast<IoInterfacePriorityServiceState>(me->PriorityService_active)) {
    // PriorityIdle: the key is turned while no fire recall runs.
    case IoInterface_PriorityIdle:
        if (!isInput(me, id, INFN_PRIO_ONE_TR, 1) || me->fireRecallState != FIRE_RECALL_NONE) return 0;
        if (!isServedFloor(me, controller::currentEvent<evInputFunction>(me)->floor)) return 0;
        takeInputFunction(me, id);
        enterActive(me);
        return 1;
    // PriorityRunning: the time is up, or the service ends.
    case IoInterface_PriorityRunning:
        if (controller::isTimeout(me, id, IoInterface_PRIORITY_TIMEOUT)) {
            controller::cancelTimeout(me, IoInterface_PRIORITY_TIMEOUT);
            enterLeaf(me, IoInterface_PriorityTimeUp);
            RiCReactive_incNullConfigs(&me->ric_reactive);
            return 1;
        }
        if (!endsService(me, id)) return 0;
        endService(me);
        return 1;
    // PriorityTimeUp: another period while the travel order is pending, else the end.
    case IoInterface_PriorityTimeUp:
        if (id == RiC_NULL_EVENT_ID) {
            if (ElevatorControl_getSetFloor(me->itsElevatorControl) != 0) {
                RiCReactive_decNullConfigs(&me->ric_reactive);
                enterRunning(me);
                return 1;
            }
            endService(me);
            LcdMenu_trace(me->itsLcdMenu, "%s", 1, "END 2");
            return 1;
        }
        if (!endsService(me, id)) return 0;
        endService(me);
        return 1;
    case IoInterface_PriorityActive:
        return 0;
    }
    return 0;
}
