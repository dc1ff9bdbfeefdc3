// The door codes car control answers and its events carry: the door side, the car-door status and the reasons
// of a door opening and of a travel. Every class that passes or compares them uses these names.
#pragma once

#include <cstdint>

// Door side: 1 the main side (the right car door), 0 the secondary side (the left car door); floorDoorSides and
// storeParam.kpDrOp add 2 for both sides and 3 for none; in a door request 2 means both doors and 3 no
// particular side.
enum DoorSide : int32_t {
    DOOR_SIDE_SECONDARY = 0,
    DOOR_SIDE_MAIN = 1,
    DOOR_SIDE_BOTH = 2,
    DOOR_SIDE_NONE = 3,
};

// Status of a car door, as doorStatusL/R keep it and ElevatorControl_getDoorStatusL/R answer it.
enum DoorStatus : int32_t {
    DOOR_STATUS_CLOSED = 0,
    DOOR_STATUS_OPEN_RELAY = 1,  // opening: the open relay is on
    DOOR_STATUS_OPEN = 2,
    DOOR_STATUS_CLOSE_RELAY = 3,  // closing: the close relay is on
};

// Reason of a door opening, the second argument of evOpenDoor: it sets the open time.
enum DoorOpenReason : int32_t {
    OPEN_REASON_CAR_CALL = 1,
    OPEN_REASON_LANDING_CALL = 2,
    OPEN_REASON_AUTOMATIC = 3,
    OPEN_REASON_REVERSAL = 4,
    OPEN_REASON_FOUND_OPEN = 5,
    OPEN_REASON_SUPERVISION = 6,
    OPEN_REASON_CAR_AND_LANDING_CALL = 7,
    OPEN_REASON_FIRE_SERVICE = 8,
    OPEN_REASON_OVERLOAD = 9,
    OPEN_REASON_KEEP_TIME = 10,
    OPEN_REASON_SWING_DOOR_OPENED = 11,
    OPEN_REASON_REFUSED = 12,
};

// Why car control travels (travelReason), as ElevatorControl_getTravelReason answers it.
enum TravelReason : int32_t {
    TRAVEL_REASON_NONE = 0,
    TRAVEL_REASON_COMMAND = 1,  // floor command
    TRAVEL_REASON_SERVICE = 2,  // service travel
    TRAVEL_REASON_CAR_CALL = 3,
    TRAVEL_REASON_LANDING_CALL = 4,
    TRAVEL_REASON_SEND_TO = 5,  // "Send to" input
};
