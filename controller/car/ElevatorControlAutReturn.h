// The group choice of the automatic return, shared by region AutReturn and its tests.
#pragma once

#include <cstdint>

// What the last group message of another elevator says: its status, floor and set floor as level codes.
struct AutReturnPeer {
    uint32_t status;
    uint8_t floor;     // floor x 10
    uint8_t setFloor;  // floor x 10
};

// The return floors of the group and the elevator that chooses.
struct AutReturnGroup {
    int8_t elevid;   // this elevator's number
    uint8_t own;     // its return floor
    uint8_t lower;   // return floor of the lower-numbered other elevator
    uint8_t higher;  // return floor of the higher-numbered other elevator
    int8_t locFlr;   // floor served by this elevator alone (0 none): the others' codes from it on count one up
};

// The level code (floor x 10) of the return floor no other elevator holds, 0 none.
int32_t ElevatorControl_chooseGroupReturnCode(const AutReturnGroup& group, const AutReturnPeer (&peers)[2]);
