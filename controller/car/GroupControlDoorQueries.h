// The queries of GroupControl about the door sides that park open, which the car doors ask. Neutral
// answers until the group link is built (GroupControlDoorPlaceholders.cpp).
#pragma once

#include <cstdint>

struct GroupControl;

// `side` when that door parks open at the car floor, else 3.
int32_t GroupControl_getParkOpenSide(const GroupControl* me, int32_t side);
// The door side a group peer standing at the car floor reports open, else 3.
int32_t GroupControl_getPeerOpenDoorSide(const GroupControl* me);
