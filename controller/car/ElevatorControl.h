// ElevatorControl: car control, one of the nine parts of ElevatorSystem. It owns the car calls of both door
// sides and their lamps, chooses the next direction, orders supervised travels, relevels, returns the car,
// drives the car doors and the swing landing doors, forwards the alarm button and runs the relay self-test.
// Its root has nine orthogonal regions (ElevatorControlStatechart.def lists their state words in order).
#pragma once

#include <cstdint>

#include "controller/car/DoorCodes.h"
#include "controller/system/ControllerClass.h"

#define ELEVATORCONTROL_LINKS(X)         \
    X(ElevatorControl, Battery)          \
    X(ElevatorControl, CarDoorSimulator) \
    X(ElevatorControl, ControlFunction)  \
    X(ElevatorControl, IoInterface)      \
    X(ElevatorControl, LcdMenu)          \
    X(ElevatorControl, Supervision)      \
    X(ElevatorControl, GroupControl)

// Codes of nextD and lastTravelDir.
constexpr int32_t ELEVATORCONTROL_DIR_NONE = 0;
constexpr int32_t ELEVATORCONTROL_DIR_DOWN = 1;
constexpr int32_t ELEVATORCONTROL_DIR_UP = 2;
// Floors with car-call buttons and lamps.
constexpr int32_t ELEVATORCONTROL_BUTTON_FLOORS = 8;

struct ElevatorControl {
    RiCReactive ric_reactive;
    int32_t landingOrderFloor;    // floor of the last direct landing-call order
    int32_t landingOrderSide;     // its side
    uint8_t carCallAccepted;      // 1 after a car call was acknowledged as a destination
    uint32_t lowTopChecked;       // 1 when IoInterface reports the LowTop/LowPit check passed
    TravelReason travelReason;    // 0 none, 1 floor command, 2 service travel, 3 car call, 4 landing call, 5 "Send to"
    int32_t travelCommand;        // last TravelCommand code taken
    int16_t alarmForwardTime;     // seconds of the alarm-forward delay
    uint8_t autoTravelTime;       // seconds between automatic test travels
    int32_t lowTopCheckSide;      // side (1 or 2) of a pending LowTop check, 0 none
    int32_t doorOpenCount;        // car-door openings since the last contact-bridging test
    int32_t allocationDelay;      // ms before a group allocation is confirmed
    int32_t stopDelay;            // ms between the stop and the door decision
    int32_t carButtonId;          // car-call button input handled by TurnDoorControl, 0 after a release
    uint8_t carCallL[11];         // car call registered for side 0, index = floor (0 is no floor)
    uint8_t carCallR[11];         // car call registered for side 1, index = floor
    int32_t doorButtonId;         // input of the last door-button event
    uint8_t doorClosed;           // landing swing door closed
    int32_t closeBlockedTimeL;    // seconds during which closing of the left door has been blocked
    int32_t closeBlockedTimeR;    // the same for the right door
    uint8_t doorLeftClosed;       // left car door closed
    int32_t doorMoveAccept;       // 1 doors may be moved by the arrival logic, 2 doors stay as they are
    uint8_t reopenCountL;         // door reversals since the left door last closed
    uint8_t reopenCountR;         // the same for the right door
    uint8_t doorRightClosed;      // right car door closed
    uint32_t doorRunTime;         // door run time in ms
    int32_t doorStatusL;          // left door status: 0 closed, 1 open relay on, 2 open, 3 close relay on
    int32_t doorStatusR;          // right door status, same codes
    uint8_t retargetAllowed;      // 1 while a new destination may replace the target of a running travel
    int32_t evacDoorSide;         // door side to open at the evacuation floor (set by IoInterface)
    int32_t groupCallState;       // 0 checking, 1 settled, 2 up call pending, 3 down call pending
    uint8_t groupCallFloor;       // floor of the group call whose allocation is pending
    int32_t leftDoorOpenTime;     // open time of the left car door in ms
    int32_t nextD;                // next travel direction: 0 none, 1 down, 2 up
    int8_t posSetFloor;           // floor at which the drive's position logic will stop the car
    int32_t lastTravelDir;        // direction of the last normal travel, 1 or 2
    uint8_t autReturnActive;      // 1 while an automatic return to an intermediate position runs
    uint8_t returnToFloorOne;     // 1 after the periodic return to floor 1 was commanded, 2 while it runs
    uint8_t reversalTarget;       // 1 when the current target is an opposite-direction call
    int32_t rightDoorOpenTime;    // open time of the right car door in ms
    int8_t setFloor;              // target of the current order: 0 none, 1..topFloor, or 100 and 101
    int32_t arrivalOpenReason;    // door-open reason chosen on arrival
    int32_t leftDoorOpenReason;   // reason of the last left-door opening
    int32_t rightDoorOpenReason;  // reason of the last right-door opening
    int32_t sourceSide;           // door side chosen for the next opening
    int32_t doorButtonValue;      // value of the last door-button event, 1 pressed
    int32_t swgDoorOpenTime;      // open time of a swing landing door in ms
    int32_t syncTravel;           // synchronisation-travel interval in minutes
    int32_t autoTravelMode;       // automatic test travels: 0 none, 1 stop up, 2 stop down, 3 random
    uint32_t doorBridgeActive;    // 1 while the contact-bridging test drives the overbridge relay
    uint8_t bridgedCloseRuns;     // bit 1 << side: that door's closing run saw its contacts bridged since its last poll
    int32_t autoReturnThreshold;  // one-second ticks before an automatic return
    int32_t timeReturnCount;      // one-second tick counter of the automatic return
    uint8_t travelling;           // 1 from the start of a travel until the arrival decision
    int32_t travelMode;           // travel type sent with setFloor in the travel order
    ELEVATORCONTROL_LINKS(CONTROLLER_LINK_FIELD)
#define STATE_WORD(name) int32_t name;
#include "controller/car/ElevatorControlStatechart.def"
};

CONTROLLER_CLASS_DECLARE(ElevatorControl)
ELEVATORCONTROL_LINKS(CONTROLLER_LINK_DECLARE)
void ElevatorControl_rootDefaultEntry(ElevatorControl* me);
bool ElevatorControl_isInRoot(const ElevatorControl* me);

// Plain operations other classes call. None blocks; all run on the main task's thread.
// Calls, orders and travel (ElevatorControlCalls.cpp, ElevatorControlOperations.cpp).
void ElevatorControl_clearCalls(ElevatorControl* me, int32_t mode);
void ElevatorControl_setCarCall(ElevatorControl* me, int8_t floor, int32_t side);
int32_t ElevatorControl_getNextD(const ElevatorControl* me);
void ElevatorControl_setNextDIfNone(ElevatorControl* me, int32_t code);
int8_t ElevatorControl_getPosSetFloor(const ElevatorControl* me);
void ElevatorControl_setPosSetFloor(ElevatorControl* me, int8_t floor);
uint8_t ElevatorControl_isTravelling(const ElevatorControl* me);
void ElevatorControl_setTravelling(ElevatorControl* me, uint8_t value);
void ElevatorControl_setLastTravelDir(ElevatorControl* me, int32_t direction);
int8_t ElevatorControl_getSetFloor(const ElevatorControl* me);
TravelReason ElevatorControl_getTravelReason(const ElevatorControl* me);
bool ElevatorControl_hasTravelReason(const ElevatorControl* me);
void ElevatorControl_setTravelReason(ElevatorControl* me, TravelReason reason);
void ElevatorControl_clearOrder(ElevatorControl* me);
// The floor nodes changed: the car and landing calls of a floor left without a door are cleared with their lamps,
// and an order for such a floor is given up or, while the car travels, moved to the nearest floor ahead that
// has a door.
void ElevatorControl_floorNodesChanged(ElevatorControl* me);
void ElevatorControl_setEvacDoorSide(ElevatorControl* me, int32_t side);
int32_t ElevatorControl_getAutoTravelMode(const ElevatorControl* me);
void ElevatorControl_setAutoTravelMode(ElevatorControl* me, int32_t mode);
uint8_t ElevatorControl_getAutoTravelTime(const ElevatorControl* me);
void ElevatorControl_setAutoTravelTime(ElevatorControl* me, uint8_t seconds);
bool ElevatorControl_isInEmStopBlockCall(const ElevatorControl* me);
bool ElevatorControl_isInSetNextDir(const ElevatorControl* me);
// The arrival at this floor has decided to open the door of `side` (main or secondary) and cleared the calls
// there, and that door has not begun to open yet.
bool ElevatorControl_isOpeningAtArrival(const ElevatorControl* me, int32_t side);
bool ElevatorControl_isInRelevel(const ElevatorControl* me);
bool ElevatorControl_isInRemoveFromGroup(const ElevatorControl* me);
bool ElevatorControl_isInIdleSettravel(const ElevatorControl* me);

// Doors (ElevatorControlDoorOperations.cpp and the door regions).
uint8_t ElevatorControl_mayOpenDoor(ElevatorControl* me, int32_t side);
bool ElevatorControl_isAnyDoorOpen(const ElevatorControl* me);
bool ElevatorControl_isDoorClosed(const ElevatorControl* me);
bool ElevatorControl_areAllDoorsClosed(const ElevatorControl* me);
DoorStatus ElevatorControl_getDoorStatusL(const ElevatorControl* me);
DoorStatus ElevatorControl_getDoorStatusR(const ElevatorControl* me);
int32_t ElevatorControl_getDoorOpenTime(const ElevatorControl* me, int32_t side);
void ElevatorControl_setLeftDoorOpenTime(ElevatorControl* me, int32_t ms);
void ElevatorControl_setRightDoorOpenTime(ElevatorControl* me, int32_t ms);
void ElevatorControl_resetDoorOpenTimes(ElevatorControl* me);
int32_t ElevatorControl_getLeftDoorOpenReason(const ElevatorControl* me);
int32_t ElevatorControl_getRightDoorOpenReason(const ElevatorControl* me);
void ElevatorControl_setDoorMoveAccept(ElevatorControl* me, int32_t value);
void ElevatorControl_resendStoredCall(ElevatorControl* me);
bool ElevatorControl_isInIdleDoorClosedLeft(const ElevatorControl* me);
bool ElevatorControl_isInIdleDoorClosedRight(const ElevatorControl* me);
bool ElevatorControl_isInDoorClosedLeft(const ElevatorControl* me);
bool ElevatorControl_isInDoorClosedRight(const ElevatorControl* me);
bool ElevatorControl_isInDoorOpenLeft(const ElevatorControl* me);
bool ElevatorControl_isInDoorOpenRight(const ElevatorControl* me);
bool ElevatorControl_isInDoorOpenRelayLeft(const ElevatorControl* me);
bool ElevatorControl_isInDoorOpenRelayRight(const ElevatorControl* me);
bool ElevatorControl_isInDoorClosingLeft(const ElevatorControl* me);
bool ElevatorControl_isInDoorClosingRight(const ElevatorControl* me);
bool ElevatorControl_isSwingDoorOpen(const ElevatorControl* me);
// The car door of `side` counts as closed for the selective door rule: status 0, or closed with its close
// relay on or released.
bool ElevatorControl_isCarDoorClosed(const ElevatorControl* me, int32_t side);

// Periphery: automatic return, low-top check, alarm forward, synchronisation travel, self-monitoring.
uint8_t ElevatorControl_isAutReturnActive(const ElevatorControl* me);
int32_t ElevatorControl_getLowTopCheckSide(const ElevatorControl* me);
void ElevatorControl_setLowTopChecked(ElevatorControl* me, uint32_t value);
void ElevatorControl_clearLowTopCheckSide(ElevatorControl* me);
void ElevatorControl_resetAlarmForward(ElevatorControl* me);
int32_t ElevatorControl_checkSyncTravel(ElevatorControl* me, int32_t selector, int32_t value);
bool ElevatorControl_isInStartMonitoring(const ElevatorControl* me);
bool ElevatorControl_isInUcmValveTestPause(const ElevatorControl* me);
bool ElevatorControl_isInVmdValveTest(const ElevatorControl* me);
bool ElevatorControl_isInUcmValveTest(const ElevatorControl* me);
bool ElevatorControl_isInIdleSelfMonitoring(const ElevatorControl* me);
bool ElevatorControl_isInReturnDisable(const ElevatorControl* me);
