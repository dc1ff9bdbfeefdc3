// The queries of GroupControl that the car doors ask: free landing-call buttons, the door sides that park
// open, and whether the elevator has been taken out of group service. Neutral answers until the group
// service and the landing-call store are built (GroupControlDoorPlaceholders.cpp).
#pragma once

#include <cstdint>

struct GroupControl;

// The landing-call input of the car floor's node for side and direction (2 up, 1 down) while no such call is
// registered, else 0.
int32_t GroupControl_getFreeLandingCallButton(const GroupControl* me, int32_t side, int32_t dir);
// `side` when that door parks open at the car floor, else 3.
int32_t GroupControl_getParkOpenSide(const GroupControl* me, int32_t side);
// The door side a group peer standing at the car floor reports open, else 3.
int32_t GroupControl_getPeerOpenDoorSide(const GroupControl* me);
bool GroupControl_isInElevatorDisable(const GroupControl* me);
void GroupControl_clearCalls(GroupControl* me, int32_t which, int32_t dir);
