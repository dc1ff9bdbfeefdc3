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
