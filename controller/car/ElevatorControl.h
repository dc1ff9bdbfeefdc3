// ElevatorControl: one of the nine parts of ElevatorSystem.
#pragma once

#include <cstdint>

#include "controller/system/ControllerClass.h"

#define ELEVATORCONTROL_LINKS(X) X(ElevatorControl, IoInterface) X(ElevatorControl, GroupControl) X(ElevatorControl, ControlFunction) X(ElevatorControl, LcdMenu) X(ElevatorControl, Supervision) X(ElevatorControl, Battery) X(ElevatorControl, CarDoorSimulator)

struct ElevatorControl {
    RiCReactive ric_reactive;
    int8_t posSetFloor;     // floor at which the drive's position logic will stop the car (set by ControlFunction)
    int32_t lastTravelDir;  // direction of the last normal travel (set by ControlFunction), 1 or 2
    uint8_t carCallL[11];       // car call registered for side 0, index = floor
    uint8_t carCallR[11];       // car call registered for side 1, index = floor
    int32_t doorStatusL;        // left door status: 0 closed, 1 open relay on, 2 open, 3 close relay on
    int32_t doorStatusR;        // right door status, same codes
    int32_t leftDoorOpenTime;   // open time of the left car door in ms
    int32_t rightDoorOpenTime;  // open time of the right car door in ms
    ELEVATORCONTROL_LINKS(CONTROLLER_LINK_FIELD)
    int32_t rootState_subState;
    int32_t rootState_active;
};

CONTROLLER_CLASS_DECLARE(ElevatorControl)
ELEVATORCONTROL_LINKS(CONTROLLER_LINK_DECLARE)
bool ElevatorControl_isInRoot(const ElevatorControl* me);
void ElevatorControl_setPosSetFloor(ElevatorControl* me, int8_t floor);
int8_t ElevatorControl_getPosSetFloor(const ElevatorControl* me);
void ElevatorControl_setLastTravelDir(ElevatorControl* me, int32_t direction);
bool ElevatorControl_isInIdleDoorClosedLeft(const ElevatorControl* me);
bool ElevatorControl_isInIdleDoorClosedRight(const ElevatorControl* me);
bool ElevatorControl_isInEmStopBlockCall(const ElevatorControl* me);
int32_t ElevatorControl_checkSyncTravel(ElevatorControl* me, int32_t selector, int32_t value);
bool ElevatorControl_isInDoorClosedLeft(const ElevatorControl* me);
bool ElevatorControl_isInDoorClosedRight(const ElevatorControl* me);
int32_t ElevatorControl_getDoorOpenTime(const ElevatorControl* me, int32_t side);
void ElevatorControl_setLeftDoorOpenTime(ElevatorControl* me, int32_t ms);
void ElevatorControl_setRightDoorOpenTime(ElevatorControl* me, int32_t ms);
void ElevatorControl_setCarCall(ElevatorControl* me, int8_t floor, int32_t side);
bool ElevatorControl_isInStartMonitoring(const ElevatorControl* me);
bool ElevatorControl_isInIdleSelfMonitoring(const ElevatorControl* me);
bool ElevatorControl_isInReturnDisable(const ElevatorControl* me);
bool ElevatorControl_isInDoorOpenLeft(const ElevatorControl* me);
bool ElevatorControl_isInDoorOpenRight(const ElevatorControl* me);
bool ElevatorControl_isDoorClosed(const ElevatorControl* me);
int32_t ElevatorControl_getDoorStatusL(const ElevatorControl* me);
int32_t ElevatorControl_getDoorStatusR(const ElevatorControl* me);
int8_t ElevatorControl_getSetFloor(const ElevatorControl* me);
int32_t ElevatorControl_getTravelReason(const ElevatorControl* me);
int32_t ElevatorControl_getAutoTravelMode(const ElevatorControl* me);
bool ElevatorControl_isInUcmValveTest(const ElevatorControl* me);
bool ElevatorControl_isInUcmValveTestPause(const ElevatorControl* me);
bool ElevatorControl_isInVmdValveTest(const ElevatorControl* me);
void ElevatorControl_resetAlarmForward(ElevatorControl* me);
void ElevatorControl_clearLowTopCheckSide(ElevatorControl* me);
void ElevatorControl_setDoorMoveAccept(ElevatorControl* me, int32_t value);
