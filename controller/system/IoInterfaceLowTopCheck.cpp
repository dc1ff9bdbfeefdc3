// LowTopCheck: the contacts of an installation with a low headroom or a shallow pit ("LowPit", "LowPit door",
// "LowTop door", "LowTop"). Such a contact may open only while a landing door at the car's floor is open:
// there it confirms to car control that the safety check passed; elsewhere it blocks the elevator with an
// error and stops a travelling car.
#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/car/ElevatorControl.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/ErrorState.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceServiceRegions.h"
#include "controller/system/IoInterfaceStatechart.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"

using io_special::isInDoorZoneAt;

namespace {

constexpr int32_t EMERGENCY_STOP_CAUSE = 1;

// Low-top errors of floors 1..8: main side 230..237, second side 240..247; any other floor or side gives the
// generic low-top error, so every number stays in the error catalogue.
constexpr int32_t LOW_TOP_FLOORS = 8;

bool isLowContact(int32_t function) { return function >= INFN_LOWPIT && function <= INFN_LOWTOP; }
bool isPlainContact(int32_t function) { return function == INFN_LOWPIT || function == INFN_LOWTOP; }
bool isLowTop(int32_t function) { return function == INFN_LOWTOP_DOOR || function == INFN_LOWTOP; }

uint8_t carFloorDoorSides() { return CarState_isFloorSlot(carFloor) ? floorDoorSides[carFloor] : 0; }

ErrorNumber lowTopError(uint8_t floor, int32_t side) {
    if (floor < 1 || floor > LOW_TOP_FLOORS) return ERR_V9;
    if (side == DOOR_SIDE_MAIN) return static_cast<ErrorNumber>(ERR_V10 + floor);
    if (side == DOOR_SIDE_SECONDARY) return static_cast<ErrorNumber>(ERR_V20 + floor);
    return ERR_V9;
}

void confirmCheck(IoInterface* me) {
    controller::send(me->itsElevatorControl, evLowTopCheckOk_create());
    ElevatorControl_setLowTopChecked(me->itsElevatorControl, 1);
}

// At a floor with doors on both sides the contact passes only for the side car control asks about (its
// answer is the side + 1), or, when it asks for none, for the side of the open landing door.
void doorCheck(IoInterface* me) {
    const int32_t asked = ElevatorControl_getLowTopCheckSide(me->itsElevatorControl);
    if ((openSwgAt % 10 == me->lowTopSide && asked == 0) || asked == me->lowTopSide + 1) confirmCheck(me);
}

void enterState(IoInterface* me, IoInterfaceLowTopCheckState state) {
    me->LowTopWatch_subState = state;
    me->LowTopCheck_active = state;
}

void enterInactive(IoInterface* me) {
    enterState(me, IoInterface_LT_Inact);
    LcdMenu_trace(me->itsLcdMenu, "%s", 2, "LT_Inact");
    IoInterface_scheduleTimeout(me, IoInterface_LOW_TOP_REST_TIMEOUT);
}

void enterPending(IoInterface* me) {
    enterState(me, IoInterface_LowTopPending);
    IoInterface_scheduleTimeout(me, IoInterface_LOW_TOP_PENDING_TIMEOUT);
    // A plain contact raises its error at once, by the null step.
    if (isPlainContact(me->lowTopFunction)) RiCReactive_incNullConfigs(&me->ric_reactive);
}

void exitPending(IoInterface* me) {
    controller::cancelTimeout(me, IoInterface_LOW_TOP_PENDING_TIMEOUT);
    if (isPlainContact(me->lowTopFunction)) RiCReactive_decNullConfigs(&me->ric_reactive);
}

void stopTravellingCar(IoInterface* me) {
    if (carDirection != CAR_DIRECTION_STANDING)
        ControlFunction_emergencyStop(me->itsControlFunction, EMERGENCY_STOP_CAUSE);
}

void raise(IoInterface* me, ErrorNumber error) {
    actualError = error;
    Supervision_registerError(me->itsSupervision, error, CHECK_PHASE_IDLE);
    io_special::disableGroup(me);
    stopTravellingCar(me);
}

// LowTopAct: the error of a contact that opened away from the door zone of its floor, unless the drive is
// not ready; low-top contacts raise none in inspection operation.
void enterAct(IoInterface* me) {
    enterState(me, IoInterface_LowTopAct);
    RiCReactive_incNullConfigs(&me->ric_reactive);
    if (ControlFunction_isDriveReady(me->itsControlFunction) && !isInDoorZoneAt(me->lowTopFloor)) {
        if (!isLowTop(me->lowTopFunction)) {
            raise(me, ERR_V3);
        } else if (IoInterface_readInput(me, IN_NORMAL_INSPECTION) != 0) {
            raise(me, lowTopError(me->lowTopFloor, me->lowTopSide));
        }
    }
    LcdMenu_trace(me->itsLcdMenu, "%s", 1, "LowTopAct");
}

// LT_Inact takes a low contact: stored, then confirmed at the car's floor or watched when it opened.
void takeContact(IoInterface* me) {
    const evInputFunction* ev = controller::currentEvent<evInputFunction>(me);
    controller::cancelTimeout(me, IoInterface_LOW_TOP_REST_TIMEOUT);
    me->lowTopFloor = ev->floor;
    me->lowTopSide = ev->side;
    me->lowTopFunction = ev->function;
    if (isInDoorZoneAt(ev->floor)) {
        if (carFloorDoorSides() == DOOR_SIDE_BOTH) {
            doorCheck(me);
        } else {
            confirmCheck(me);
        }
        enterInactive(me);
    } else if (ev->level == 0) {
        enterPending(me);
    } else {
        enterInactive(me);
    }
}

bool isClosedAgain(const IoInterface* me, int16_t id) {
    if (id != evInputFunction_id) return false;
    const evInputFunction* ev = controller::currentEvent<evInputFunction>(me);
    return isLowContact(ev->function) && ev->level == 1 && ev->floor == me->lowTopFloor;
}

}  // namespace

void IoInterface_LowTopCheckEntry(IoInterface* me) {
    me->LowTopCheck_subState = IoInterface_LowTopWatch;
    enterInactive(me);
}

int IoInterface_LowTopCheckDispatch(IoInterface* me, int16_t id) {
    switch (static_cast<IoInterfaceLowTopCheckState>(me->LowTopCheck_active)) {
    // LT_Inact: the rest period clears the stored contact; a low contact; a landing swing door opened.
    case IoInterface_LT_Inact:
        if (controller::isTimeout(me, id, IoInterface_LOW_TOP_REST_TIMEOUT)) {
            controller::cancelTimeout(me, IoInterface_LOW_TOP_REST_TIMEOUT);
            me->lowTopFloor = 0;
            me->lowTopSide = DOOR_SIDE_NONE;
            me->lowTopFunction = 0;
            enterInactive(me);
            return 1;
        }
        if (id == evInputFunction_id && isLowContact(controller::currentEvent<evInputFunction>(me)->function)) {
            takeContact(me);
            return 1;
        }
        if (id != evSwingDoorOpenedAtFloor_id) return 0;
        controller::cancelTimeout(me, IoInterface_LOW_TOP_REST_TIMEOUT);
        if (carFloor == me->lowTopFloor && carFloorDoorSides() == DOOR_SIDE_BOTH) {
            doorCheck(me);
            LcdMenu_trace(me->itsLcdMenu, "Check when doors open (%d)", 1,
                          ElevatorControl_getLowTopCheckSide(me->itsElevatorControl));
        }
        enterInactive(me);
        return 1;
    // LowTopPending: a plain contact at once, a door contact after 1.5 s; closed again in time.
    case IoInterface_LowTopPending:
        if (isClosedAgain(me, id)) {
            exitPending(me);
            enterInactive(me);
            return 1;
        }
        if ((id == RiC_NULL_EVENT_ID && isPlainContact(me->lowTopFunction)) ||
            controller::isTimeout(me, id, IoInterface_LOW_TOP_PENDING_TIMEOUT)) {
            exitPending(me);
            enterAct(me);
            return 1;
        }
        return 0;
    // LowTopAct: the null step rests again.
    case IoInterface_LowTopAct:
        if (id != RiC_NULL_EVENT_ID) return 0;
        RiCReactive_decNullConfigs(&me->ric_reactive);
        enterInactive(me);
        return 1;
    case IoInterface_LowTopWatch:
        return 0;
    }
    return 0;
}
