// Plain operations of ElevatorControl that other parts call before its own behaviour is built:
// neutral answers, replaced when the class is built.
#include "controller/car/ElevatorControl.h"

#include "controller/system/events/Events.h"

// The stop floor of the drive's position logic; a floor of 1 or more is announced to the travel logic.
void ElevatorControl_setPosSetFloor(ElevatorControl* me, int8_t floor) {
    me->posSetFloor = floor;
    if (floor >= 1) controller::send(me, evPosSetFloorChanged_create());
}
int8_t ElevatorControl_getPosSetFloor(const ElevatorControl* me) { return me->posSetFloor; }
void ElevatorControl_setLastTravelDir(ElevatorControl* me, int32_t direction) { me->lastTravelDir = direction; }
// No door state machine yet: a car door is never held closed.
bool ElevatorControl_isInIdleDoorClosedLeft(const ElevatorControl* me) { (void)me; return false; }
bool ElevatorControl_isInIdleDoorClosedRight(const ElevatorControl* me) { (void)me; return false; }
// No call block after an emergency stop yet.
bool ElevatorControl_isInEmStopBlockCall(const ElevatorControl* me) { (void)me; return false; }
// No synchronisation travel is ever due yet: the hook does nothing.
int32_t ElevatorControl_checkSyncTravel(ElevatorControl* me, int32_t selector, int32_t value) {
    (void)me;
    (void)selector;
    (void)value;
    return 0;
}
// Door regions not built yet: a door counts as closed while its status is 0.
bool ElevatorControl_isInDoorClosedLeft(const ElevatorControl* me) { return me->doorStatusL == 0; }
bool ElevatorControl_isInDoorClosedRight(const ElevatorControl* me) { return me->doorStatusR == 0; }
// Side 1 the main door's open time, any other side the second door's.
int32_t ElevatorControl_getDoorOpenTime(const ElevatorControl* me, int32_t side) {
    return side == 1 ? me->rightDoorOpenTime : me->leftDoorOpenTime;
}
void ElevatorControl_setLeftDoorOpenTime(ElevatorControl* me, int32_t ms) {
    me->leftDoorOpenTime = ms;
    controller::send(me, evRestartDoorOpenTime_create());
}
void ElevatorControl_setRightDoorOpenTime(ElevatorControl* me, int32_t ms) {
    me->rightDoorOpenTime = ms;
    controller::send(me, evRestartDoorOpenTime_create());
}
// Marks the call of a floor 0..10 without lamp or event: side 1 main, side 0 second; other sides nothing.
void ElevatorControl_setCarCall(ElevatorControl* me, int8_t floor, int32_t side) {
    if (floor < 0 || floor >= static_cast<int8_t>(sizeof me->carCallR)) return;
    if (side == 1) me->carCallR[floor] = 1;
    if (side == 0) me->carCallL[floor] = 1;
}
// Self-monitoring and automatic return not built yet: none of their states is active.
bool ElevatorControl_isInStartMonitoring(const ElevatorControl* me) { (void)me; return false; }
bool ElevatorControl_isInIdleSelfMonitoring(const ElevatorControl* me) { (void)me; return false; }
bool ElevatorControl_isInReturnDisable(const ElevatorControl* me) { (void)me; return false; }
// A car door counts as open while its status is 2; the landing swing door is always closed.
bool ElevatorControl_isInDoorOpenLeft(const ElevatorControl* me) { return me->doorStatusL == 2; }
bool ElevatorControl_isInDoorOpenRight(const ElevatorControl* me) { return me->doorStatusR == 2; }
bool ElevatorControl_isDoorClosed(const ElevatorControl* me) { (void)me; return true; }
int32_t ElevatorControl_getDoorStatusL(const ElevatorControl* me) { return me->doorStatusL; }
int32_t ElevatorControl_getDoorStatusR(const ElevatorControl* me) { return me->doorStatusR; }
// No travel order yet.
int8_t ElevatorControl_getSetFloor(const ElevatorControl* me) { (void)me; return 0; }
// No travel order and no automatic test travels yet.
int32_t ElevatorControl_getTravelReason(const ElevatorControl* me) { (void)me; return 0; }
int32_t ElevatorControl_getAutoTravelMode(const ElevatorControl* me) { (void)me; return 0; }
// The valve self-tests are not built yet: none of their steps is active.
bool ElevatorControl_isInUcmValveTest(const ElevatorControl* me) { (void)me; return false; }
bool ElevatorControl_isInUcmValveTestPause(const ElevatorControl* me) { (void)me; return false; }
bool ElevatorControl_isInVmdValveTest(const ElevatorControl* me) { (void)me; return false; }
// No alarm forward, low-top check or door-move acceptance is kept yet: nothing to reset or set.
void ElevatorControl_resetAlarmForward(ElevatorControl* me) { (void)me; }
void ElevatorControl_clearLowTopCheckSide(ElevatorControl* me) { (void)me; }
void ElevatorControl_setDoorMoveAccept(ElevatorControl* me, int32_t value) {
    (void)me;
    (void)value;
}
