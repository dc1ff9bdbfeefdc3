// The small idioms TravelControl and CallRegistration share.
#include <initializer_list>

#include "controller/car/CarState.h"
#include "controller/car/DoorTypes.h"
#include "controller/car/ElevatorControlCalls.h"
#include "controller/car/ElevatorControlTravel.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/events/Events.h"

namespace ectravel {

// Small checks of the car's position and the shared ways to send events, mark car calls and light
// lamps. ElevatorControl_isCallFloor guards the call arrays and floorDoorSides: registerCall
// relies on the false result of markCall before it indexes them. Marking and lighting are separate
// steps, so a caller that needs both makes both calls.
bool isTargetFloor(int32_t floor) { return floor >= 1 && floor <= topFloor && ElevatorControl_isCallFloor(floor); }

bool isAtFloor(int32_t floor) { return carFloor == floor && CarState_isDoorZone(carZone); }

bool isStanding() { return carDirection == CAR_DIRECTION_STANDING; }

bool hasSwingDoorType() { return DoorType_isSwing(storeParam.DrR) || DoorType_isSwing(storeParam.DrL); }

void sendSelf(ElevatorControl* me, void* event) { controller::send(me, event); }

void command(ElevatorControl* me, int32_t code) { sendSelf(me, evTravelCommand_create(code)); }

void resetAutomaticDoorOpenTimes(ElevatorControl* me) {
    // drTmCls is in seconds: 3 gives 3000 ms. Both times are stored before the event announces
    // them.
    const int32_t ms = storeParam.drTmCls * 1000;
    me->rightDoorOpenTime = ms;
    me->leftDoorOpenTime = ms;
    sendSelf(me, evRestartDoorOpenTime_create());
}

bool markCall(ElevatorControl* me, int32_t floor, int32_t side) {
    if (!ElevatorControl_isCallFloor(floor)) return false;
    if (side == DOOR_SIDE_SECONDARY) {
        me->carCallL[floor] = 1;
        return true;
    }
    if (side != DOOR_SIDE_MAIN) return false;
    me->carCallR[floor] = 1;
    return true;
}

bool registerCall(ElevatorControl* me, int32_t floor, int32_t side) {
    if (!markCall(me, floor, side)) return false;
    // Selective rule 2 opens both doors for a main-side call, at a floor that has both.
    if (side != DOOR_SIDE_MAIN || storeParam.DrSelctv != 2 || floorDoorSides[floor] != DOOR_SIDE_BOTH) return true;
    // Entry 0 is skipped. Without a secondary-side node at the floor, the main-side call stays
    // alone.
    for (int k = 1; k < FLOOR_NODE_ENTRIES; ++k) {
        const FloorNodeEntry& node = storeParam.floorNodeTable[k];
        if (node.flrNo == floor && node.flrSi == DOOR_SIDE_SECONDARY) me->carCallL[floor] = 1;
    }
    return true;
}

void lightCall(ElevatorControl* me, int32_t floor, int32_t side) {
    if (!ElevatorControl_isCallFloor(floor)) return;
    const uint8_t sides = floorDoorSides[floor];
    const bool oneSide = sides == DOOR_SIDE_SECONDARY || sides == DOOR_SIDE_MAIN;
    for (int32_t s : {DOOR_SIDE_SECONDARY, DOOR_SIDE_MAIN}) {
        // A floor with one door side ignores `side` and passes both rounds; a lamp output of 0
        // means there is none to write.
        if (!oneSide && s != side) continue;
        if (int32_t lamp = ElevatorControl_getCallLampOutput(floor, s))
            IoInterface_writeOutput(me->itsIoInterface, lamp, 1);
    }
}

}  // namespace ectravel
