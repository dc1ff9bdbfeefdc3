// Door operations of ElevatorControl whose regions are not built yet: neutral answers from the status words,
// replaced when the door regions are built.
#include "controller/car/ElevatorControlCalls.h"

#include "controller/system/events/Events.h"

uint8_t ElevatorControl_mayOpenDoor(ElevatorControl* /*me*/, int32_t /*side*/) { return 0; }
bool ElevatorControl_isAnyDoorOpen(const ElevatorControl* me) { return me->doorStatusL == 2 || me->doorStatusR == 2; }
bool ElevatorControl_isDoorClosed(const ElevatorControl* /*me*/) { return true; }
bool ElevatorControl_areAllDoorsClosed(const ElevatorControl* me) { return me->doorStatusL == 0 && me->doorStatusR == 0; }
int32_t ElevatorControl_getDoorStatusL(const ElevatorControl* me) { return me->doorStatusL; }
int32_t ElevatorControl_getDoorStatusR(const ElevatorControl* me) { return me->doorStatusR; }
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
void ElevatorControl_resetDoorOpenTimes(ElevatorControl* /*me*/) {}
int32_t ElevatorControl_getLeftDoorOpenReason(const ElevatorControl* me) { return me->leftDoorOpenReason; }
int32_t ElevatorControl_getRightDoorOpenReason(const ElevatorControl* me) { return me->rightDoorOpenReason; }
void ElevatorControl_setDoorMoveAccept(ElevatorControl* me, int32_t value) { me->doorMoveAccept = value; }
void ElevatorControl_resendStoredCall(ElevatorControl* /*me*/) {}
// A door counts as closed while its status is 0 and as open while it is 2; never held closed.
bool ElevatorControl_isInIdleDoorClosedLeft(const ElevatorControl* /*me*/) { return false; }
bool ElevatorControl_isInIdleDoorClosedRight(const ElevatorControl* /*me*/) { return false; }
bool ElevatorControl_isInDoorClosedLeft(const ElevatorControl* me) { return me->doorStatusL == 0; }
bool ElevatorControl_isInDoorClosedRight(const ElevatorControl* me) { return me->doorStatusR == 0; }
bool ElevatorControl_isInDoorOpenLeft(const ElevatorControl* me) { return me->doorStatusL == 2; }
bool ElevatorControl_isInDoorOpenRight(const ElevatorControl* me) { return me->doorStatusR == 2; }
bool ElevatorControl_hasSwingDoorRelay(ElevatorControl* /*me*/, int32_t /*code*/) { return false; }
bool ElevatorControl_latchSwingDoorOpen(ElevatorControl* /*me*/, int32_t /*situation*/, int32_t /*side*/) { return false; }
void ElevatorControl_closeSimulatedContacts(ElevatorControl* /*me*/) {}
