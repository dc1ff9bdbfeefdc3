// ElevatorControl's plain accessors of its order, direction and travel attributes.
#include "controller/car/ElevatorControl.h"

#include "controller/system/events/Events.h"

int32_t ElevatorControl_getNextD(const ElevatorControl* me) { return me->nextD; }

// Only while no direction is chosen: 0 or 2 choose up, 1 or 3 choose down.
void ElevatorControl_setNextDIfNone(ElevatorControl* me, int32_t code) {
    if (me->nextD != ELEVATORCONTROL_DIR_NONE) return;
    if (code == 0 || code == 2) me->nextD = ELEVATORCONTROL_DIR_UP;
    if (code == 1 || code == 3) me->nextD = ELEVATORCONTROL_DIR_DOWN;
}

int8_t ElevatorControl_getPosSetFloor(const ElevatorControl* me) { return me->posSetFloor; }

// The stop floor of the drive's position logic; a floor of 1 or more is announced to the travel logic.
void ElevatorControl_setPosSetFloor(ElevatorControl* me, int8_t floor) {
    me->posSetFloor = floor;
    if (floor >= 1) controller::send(me, evPosSetFloorChanged_create());
}

uint8_t ElevatorControl_isTravelling(const ElevatorControl* me) { return me->travelling; }
void ElevatorControl_setTravelling(ElevatorControl* me, uint8_t value) { me->travelling = value; }
void ElevatorControl_setLastTravelDir(ElevatorControl* me, int32_t direction) { me->lastTravelDir = direction; }
int8_t ElevatorControl_getSetFloor(const ElevatorControl* me) { return me->setFloor; }
TravelReason ElevatorControl_getTravelReason(const ElevatorControl* me) { return me->travelReason; }
bool ElevatorControl_hasTravelReason(const ElevatorControl* me) { return me->travelReason != 0; }
void ElevatorControl_setTravelReason(ElevatorControl* me, TravelReason reason) { me->travelReason = reason; }

void ElevatorControl_clearOrder(ElevatorControl* me) {
    me->setFloor = 0;
    me->travelReason = TRAVEL_REASON_NONE;
}

void ElevatorControl_setEvacDoorSide(ElevatorControl* me, int32_t side) { me->evacDoorSide = side; }
int32_t ElevatorControl_getAutoTravelMode(const ElevatorControl* me) { return me->autoTravelMode; }
void ElevatorControl_setAutoTravelMode(ElevatorControl* me, int32_t mode) { me->autoTravelMode = mode; }
uint8_t ElevatorControl_getAutoTravelTime(const ElevatorControl* me) { return me->autoTravelTime; }
void ElevatorControl_setAutoTravelTime(ElevatorControl* me, uint8_t seconds) { me->autoTravelTime = seconds; }
