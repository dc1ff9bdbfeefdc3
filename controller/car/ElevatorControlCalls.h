// The car-call arrays with their buttons and lamps: helpers the regions of ElevatorControl share.
#pragma once

#include <cstdint>

#include "controller/car/ElevatorControl.h"

// Input points of the car-call buttons (floor 1..8 added) and door buttons, output points of the call lamps.
constexpr int32_t ELEVATORCONTROL_CALL_BUTTON_MAIN = 56;   // side 1, floor 1
constexpr int32_t ELEVATORCONTROL_CALL_BUTTON_SEC = 64;    // side 0, floor 1
constexpr int32_t ELEVATORCONTROL_DOOR_BUTTON_FIRST = 72;  // 72, 73 side 1; 74, 75 side 0
constexpr int32_t ELEVATORCONTROL_DOOR_BUTTON_LAST = 75;
constexpr int32_t ELEVATORCONTROL_CALL_LAMP_SEC = 229;   // side 0, floor 1
constexpr int32_t ELEVATORCONTROL_CALL_LAMP_MAIN = 237;  // side 1, floor 1
constexpr int32_t ELEVATORCONTROL_CALL_LAMP_LAST = 244;

// True for a floor 1..10 that indexes the call arrays.
bool ElevatorControl_isCallFloor(int32_t floor);
int32_t ElevatorControl_getCallLampOutput(int32_t floor, int32_t side);
void ElevatorControl_setCallLamps(ElevatorControl* me, int32_t mode);
int32_t ElevatorControl_getCarFloorCallButton(const ElevatorControl* me, int32_t side);
int32_t ElevatorControl_getFreeCallButton(const ElevatorControl* me, int32_t side);
int32_t ElevatorControl_getButtonSide(int32_t buttonId);
int32_t ElevatorControl_getButtonFloor(int32_t buttonId);
int32_t ElevatorControl_getCalledSides(const ElevatorControl* me, int32_t floor);
int32_t ElevatorControl_getHighestCarCall(const ElevatorControl* me);
int32_t ElevatorControl_findCarCall(const ElevatorControl* me, int32_t dir, int32_t fromFloor);
bool ElevatorControl_isCarCallAllowed(ElevatorControl* me, int32_t floor);
// The next target in a direction (sets travelReason and reversalTarget with it), 0 none.
int32_t ElevatorControl_chooseTarget(ElevatorControl* me, int32_t dir, int32_t carCallFloor);
// The group request to serve from `floor` in `dir` (sets groupCallState and reversalTarget with it), 0 none.
int32_t ElevatorControl_pickGroupCall(ElevatorControl* me, int32_t floor, int32_t dir);
int32_t ElevatorControl_getDoorSideAtCarFloor(const ElevatorControl* me, int32_t side);
// Door helpers (the door regions).
bool ElevatorControl_hasSwingDoorRelay(ElevatorControl* me, int32_t code);
bool ElevatorControl_latchSwingDoorOpen(ElevatorControl* me, int32_t situation, int32_t side);
void ElevatorControl_closeSimulatedContacts(ElevatorControl* me);
