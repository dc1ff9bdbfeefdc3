// Car-control operations whose regions are not built yet: neutral answers, replaced when they are built.
#include "controller/car/ElevatorControlCalls.h"

#include "controller/car/CarState.h"

// TravelControl and CallRegistration not built yet: none of their states is active.
bool ElevatorControl_isInEmStopBlockCall(const ElevatorControl* /*me*/) { return false; }
bool ElevatorControl_isInSetNextDir(const ElevatorControl* /*me*/) { return false; }
bool ElevatorControl_isInRelevel(const ElevatorControl* /*me*/) { return false; }
bool ElevatorControl_isInRemoveFromGroup(const ElevatorControl* /*me*/) { return false; }
bool ElevatorControl_isInIdleSettravel(const ElevatorControl* /*me*/) { return false; }
// No admission rules yet: every call is allowed.
bool ElevatorControl_isCarCallAllowed(ElevatorControl* /*me*/, int32_t /*floor*/) { return true; }
// The door side the floor-node table gives the car floor: only one side, the asked side when both exist,
// none away from the door zone or while travelling.
int32_t ElevatorControl_getDoorSideAtCarFloor(const ElevatorControl* me, int32_t side) {
    if (!CarState_isDoorZone(carZone) || me->travelling != 0) return ELEVATORCONTROL_SIDE_NONE;
    bool main = false;
    bool secondary = false;
    for (int node = 1; node < FLOOR_NODE_ENTRIES; ++node) {
        const FloorNodeEntry& entry = storeParam.floorNodeTable[node];
        if (entry.flrNo != carFloor) continue;
        main = main || entry.flrSi == ELEVATORCONTROL_SIDE_RIGHT;
        secondary = secondary || entry.flrSi == ELEVATORCONTROL_SIDE_LEFT;
    }
    if (main && secondary) return side;
    if (main) return ELEVATORCONTROL_SIDE_RIGHT;
    return secondary ? ELEVATORCONTROL_SIDE_LEFT : ELEVATORCONTROL_SIDE_NONE;
}
