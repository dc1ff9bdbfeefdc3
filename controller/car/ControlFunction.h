// ControlFunction: the controller's interface to the drive. It orders and stops travels, takes the drive's
// reports of floor, zone and next stopping floor, keeps the car state (controller/car/CarState.h) and tells
// GroupControl, ElevatorControl, LcdMenu and IoInterface, in this order, of every change.
#pragma once

#include <cstdint>

#include "controller/system/ControllerClass.h"

#define CONTROLFUNCTION_LINKS(X)        \
    X(ControlFunction, CarSimulator)    \
    X(ControlFunction, ElevatorControl) \
    X(ControlFunction, Supervision)     \
    X(ControlFunction, LcdMenu)         \
    X(ControlFunction, GroupControl)    \
    X(ControlFunction, IoInterface)

// State numbers of the single region.
enum ControlFunctionState : int32_t {
    ControlFunction_StartWait = 1,  // the first second after the start
    ControlFunction_Idle = 2,
};

// Timeout numbers.
constexpr int16_t ControlFunction_START_WAIT_TIMEOUT = 1;  // 1000 ms

// The drive's operating mode (ControlFunction_getDriveMode). The modes below NORMAL are the steps of learning the
// travel: no speed known yet, the speed known, the up travel learned.
enum class DriveMode : uint8_t {
    INSTALLATION = 0,
    SPEED_KNOWN = 1,
    UP_LEARNED = 2,
    NORMAL = 3,
};

struct ControlFunction {
    RiCReactive ric_reactive;
    uint32_t emergencyStopFlag;  // 1 after an emergency stop; Supervision clears it at a travel start
    uint8_t relevelOn;           // 1 while relevelling is allowed
    uint8_t driveWasReady;       // the drive's readiness at its last report: its loss is told to GroupControl once
    CONTROLFUNCTION_LINKS(CONTROLLER_LINK_FIELD)
    int32_t rootState_subState;
    int32_t rootState_active;
};

CONTROLLER_CLASS_DECLARE(ControlFunction)
CONTROLFUNCTION_LINKS(CONTROLLER_LINK_DECLARE)
bool ControlFunction_isInRoot(const ControlFunction* me);
bool ControlFunction_isInStartWait(const ControlFunction* me);
bool ControlFunction_isInIdle(const ControlFunction* me);

// Travel orders and stops to the drive.
void ControlFunction_startTravel(ControlFunction* me, uint8_t floor, int32_t travelType, uint8_t shortEndFloor);
bool ControlFunction_setTargetFloor(ControlFunction* me, int8_t floor);
void ControlFunction_emergencyStop(ControlFunction* me, int32_t cause);
void ControlFunction_emergencyStopOnFlag(ControlFunction* me, uint8_t flag);

// Reports of the drive.
void ControlFunction_setCarStopped(ControlFunction* me);
void ControlFunction_setCarPosition(ControlFunction* me, uint8_t floor, uint32_t zone);
void ControlFunction_setPositionFloor(ControlFunction* me, int8_t floor);
void ControlFunction_reportDoorZone(ControlFunction* me, int32_t inZone);
void ControlFunction_reportDriveErrors(ControlFunction* me, const uint32_t words[3]);

// Drive state and car-state values.
bool ControlFunction_isDriveReady(const ControlFunction* me);
DriveMode ControlFunction_getDriveMode(const ControlFunction* me);
float ControlFunction_getFloorDistance(const ControlFunction* me, int8_t floor);
void ControlFunction_setFloorDistance(ControlFunction* me, float metres);
void ControlFunction_setCarSpeed(ControlFunction* me, float speed);
uint32_t ControlFunction_getEarlyDoorOpenDistance(const ControlFunction* me);
float ControlFunction_getEarlyDoorOpenSpeed(const ControlFunction* me);

// Door and relevel requests of the drive.
void ControlFunction_doorCommand(ControlFunction* me, uint8_t command);
void ControlFunction_requestRelevel(ControlFunction* me);

// Flags.
uint8_t ControlFunction_isRelevelOn(const ControlFunction* me);
void ControlFunction_setRelevelOn(ControlFunction* me, uint8_t on);
uint32_t ControlFunction_getEmergencyStopFlag(const ControlFunction* me);
void ControlFunction_setEmergencyStopFlag(ControlFunction* me, uint32_t value);

// A text of another part to the trace, at level 2.
void ControlFunction_traceText(ControlFunction* me, const char* text);
