// The car state every controller part reads: floor, direction, zone, distance from the floor level, speed
// and the few shared flags around them. Plain globals that only the main task's thread reads and writes.
// The floor-node results `topFloor` and `floorDoorSides` live with the parameter records.
#pragma once

#include <cstdint>

#include "controller/car/DoorCodes.h"
#include "controller/system/params/ParameterRecords.h"

// Codes of carDirection.
constexpr uint32_t CAR_DIRECTION_DOWN = 1;
constexpr uint32_t CAR_DIRECTION_UP = 2;
constexpr uint32_t CAR_DIRECTION_STANDING = 3;

// Codes of carZone; INFLOOR, INUNDER and INOVER are the door zone.
constexpr uint32_t CAR_ZONE_UNDER = 0;
constexpr uint32_t CAR_ZONE_INFLOOR = 1;
constexpr uint32_t CAR_ZONE_OVER = 2;
constexpr uint32_t CAR_ZONE_INUNDER = 3;
constexpr uint32_t CAR_ZONE_INOVER = 4;
constexpr uint32_t CAR_ZONE_COUNT = 5;

// Travel types: the second argument of a travel order and `travelMode`.
constexpr int32_t TRAVEL_DOWN = 6;
constexpr int32_t TRAVEL_DOWN_RELEVEL = 7;
constexpr int32_t TRAVEL_UP = 16;
constexpr int32_t TRAVEL_UP_RELEVEL = 18;
constexpr int32_t TRAVEL_NONE = 19;

constexpr bool CarState_isDoorZone(uint32_t zone) {
    return zone == CAR_ZONE_INFLOOR || zone == CAR_ZONE_INUNDER || zone == CAR_ZONE_INOVER;
}

// True when `floor` indexes the per-floor arrays (floorDoorSides, the car-call arrays): 0..10.
constexpr bool CarState_isFloorSlot(int32_t floor) { return floor >= 0 && floor < FLOOR_SLOTS; }

// The door sides of `floor` (floorDoorSides); DOOR_SIDE_NONE for a floor outside the table.
inline uint8_t CarState_floorDoorSides(int32_t floor) {
    return CarState_isFloorSlot(floor) ? floorDoorSides[floor] : static_cast<uint8_t>(DOOR_SIDE_NONE);
}

// True for a floor 1..topFloor with a door on either side: a floor where a call can be served.
inline bool CarState_hasDoor(int32_t floor) {
    return floor >= 1 && floor <= topFloor && CarState_floorDoorSides(floor) != DOOR_SIDE_NONE;
}

extern int8_t carFloor;           // floor the car is at or passing
extern uint32_t carDirection;     // CAR_DIRECTION_*
extern uint32_t carZone;          // CAR_ZONE_*
extern float floorDistance;       // metres from the floor level, positive below it
extern float carSpeed;            // metres per second, positive upwards
extern uint8_t noNextFloor;       // 1 while the car is on its final approach
extern uint32_t fullLoad;         // 1 while the car is fully loaded; updated only while standing
extern int8_t openSwgAt;          // floor * 10 + side of the open landing swing door, 0 none
extern uint8_t groupMode;         // 1 while group operation with a peer elevator runs
extern uint32_t doorMoveBlocked;  // 1 while the safety-circuit watch blocks door movement
extern uint32_t hereLampHold;     // 1 while car control holds the car at its floor during a travel order
extern uint32_t carNodeActive;    // 1 while the car node answers
