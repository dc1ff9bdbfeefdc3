// Car-control operations whose regions are not built yet: neutral answers, replaced when they are built.
#include "controller/car/ElevatorControlCalls.h"

// TravelControl and CallRegistration not built yet: none of their states is active.
bool ElevatorControl_isInEmStopBlockCall(const ElevatorControl* /*me*/) { return false; }
bool ElevatorControl_isInSetNextDir(const ElevatorControl* /*me*/) { return false; }
bool ElevatorControl_isInRelevel(const ElevatorControl* /*me*/) { return false; }
bool ElevatorControl_isInRemoveFromGroup(const ElevatorControl* /*me*/) { return false; }
bool ElevatorControl_isInIdleSettravel(const ElevatorControl* /*me*/) { return false; }
// No admission rules yet: every call is allowed.
bool ElevatorControl_isCarCallAllowed(ElevatorControl* /*me*/, int32_t /*floor*/) { return true; }
// No floor-node lookup yet: no particular side.
int32_t ElevatorControl_getDoorSideAtCarFloor(const ElevatorControl* /*me*/, int32_t /*side*/) {
    return ELEVATORCONTROL_SIDE_NONE;
}
