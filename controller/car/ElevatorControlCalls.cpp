// The car-call arrays of both sides, their buttons and their lamps.
#include "controller/car/ElevatorControlCalls.h"

#include "controller/car/CarState.h"
#include "controller/car/ElevatorControlTravel.h"
#include "controller/car/GroupControl.h"
#include "controller/menu/LcdMenu.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceHooks.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/IoInterfaceStatus.h"

namespace {

// Output functions "Ackn send 1" to "Ackn send 3" of the main-side calls at floors 1 to 3.
constexpr int32_t ACK_SEND_FIRST = 66;
// Together with ACK_SEND_FIRST this covers output functions 66 to 68. A car floor above 3 has no
// such function, so clearCalls tests the floor before it writes one.
constexpr int32_t ACK_SEND_FLOORS = 3;

// Only the two single sides own an array. Anything else gives null, so a caller that indexes the
// result without a test must pass exactly the main or the second side.
uint8_t* callArray(ElevatorControl* me, int32_t side) {
    if (side == DOOR_SIDE_SECONDARY) return me->carCallL;
    if (side == DOOR_SIDE_MAIN) return me->carCallR;
    return nullptr;
}

// The range test comes first, so a floor outside the arrays reads as not called instead of being
// used as an index.
bool isCalled(const ElevatorControl* me, int32_t floor) {
    return ElevatorControl_isCallFloor(floor) && (me->carCallL[floor] != 0 || me->carCallR[floor] != 0);
}

void allLampsOff(ElevatorControl* me) {
    // One loop is enough because the second side's lamps 229 to 236 run straight on into the main
    // side's 237 to 244. Moving either block would break this.
    for (int32_t point = ELEVATORCONTROL_CALL_LAMP_SEC; point <= ELEVATORCONTROL_CALL_LAMP_LAST; ++point)
        IoInterface_writeOutput(me->itsIoInterface, point, 0);
}

void ackSendOff(ElevatorControl* me) {
    for (int32_t k = 0; k < ACK_SEND_FLOORS; ++k)
        IoInterface_setOutputFunction(me->itsIoInterface, ACK_SEND_FIRST + k, 0);
}

// Cancels the call of one side at the car's floor and switches its lamp off.
void cancelAtCarFloor(ElevatorControl* me, int32_t side) {
    // carFloor is shared state and may hold a value that is no array index; then there is nothing
    // to cancel.
    if (!ElevatorControl_isCallFloor(carFloor)) return;
    callArray(me, side)[carFloor] = 0;
    // Output 0 stands for no lamp: a floor above ELEVATORCONTROL_BUTTON_FLOORS still loses its
    // call, but nothing is written.
    if (int32_t lamp = ElevatorControl_getCallLampOutput(carFloor, side))
        IoInterface_writeOutput(me->itsIoInterface, lamp, 0);
}

// The car calls of a floor that has no door any more go out with both lamps of the floor.
void clearCallsWithoutDoor(ElevatorControl* me) {
    for (int32_t floor = 1; floor < FLOOR_SLOTS; ++floor) {
        if (CarState_hasDoor(floor) || !isCalled(me, floor)) continue;
        for (const int32_t side : {DOOR_SIDE_SECONDARY, DOOR_SIDE_MAIN}) {
            callArray(me, side)[floor] = 0;
            if (int32_t lamp = ElevatorControl_getCallLampOutput(floor, side))
                IoInterface_writeOutput(me->itsIoInterface, lamp, 0);
        }
    }
}

}  // namespace

bool ElevatorControl_isCallFloor(int32_t floor) { return floor >= 1 && floor < FLOOR_SLOTS; }

void ElevatorControl_floorNodesChanged(ElevatorControl* me) {
    // Until the state machine has started, a changed floor table is ignored here.
    if (!me || !RiCReactive_isStarted(&me->ric_reactive)) return;
    // The calls of the car and of the group go first, so the last step no longer finds them
    // standing for a floor that lost its door.
    clearCallsWithoutDoor(me);
    GroupControl_clearCallsWithoutDoor(me->itsGroupControl);
    ElevatorControl_leaveFloorWithoutDoor(me);
}

// Gives 0 for a floor without lamps or for a side that is not a single one. Floor 3 gives 237 + 3
// - 1 = 239 on the main side and 229 + 3 - 1 = 231 on the second.
int32_t ElevatorControl_getCallLampOutput(int32_t floor, int32_t side) {
    if (floor < 1 || floor > ELEVATORCONTROL_BUTTON_FLOORS) return 0;
    if (side == DOOR_SIDE_MAIN) return ELEVATORCONTROL_CALL_LAMP_MAIN + floor - 1;
    if (side == DOOR_SIDE_SECONDARY) return ELEVATORCONTROL_CALL_LAMP_SEC + floor - 1;
    return 0;
}

// Mode 0 darkens the lamps, mode 1 lights those of standing calls. Mode 1 switches nothing off, so
// a caller that wants the lamps to match the arrays exactly darkens them first, as clearCalls does
// in mode 6.
void ElevatorControl_setCallLamps(ElevatorControl* me, int32_t mode) {
    if (mode == 0) {
        allLampsOff(me);
        return;
    }
    if (mode != 1) return;
    for (int32_t floor = 1; floor <= ELEVATORCONTROL_BUTTON_FLOORS; ++floor) {
        if (me->carCallL[floor])
            IoInterface_writeOutput(me->itsIoInterface, ElevatorControl_getCallLampOutput(floor, 0), 1);
        if (me->carCallR[floor])
            IoInterface_writeOutput(me->itsIoInterface, ElevatorControl_getCallLampOutput(floor, 1), 1);
    }
}

int32_t ElevatorControl_getCarFloorCallButton(const ElevatorControl* /*me*/, int32_t side) {
    if (carFloor < 1 || carFloor > ELEVATORCONTROL_BUTTON_FLOORS) return 0;
    if (side == DOOR_SIDE_SECONDARY) return ELEVATORCONTROL_CALL_BUTTON_SEC + carFloor - 1;
    if (side == DOOR_SIDE_MAIN) return ELEVATORCONTROL_CALL_BUTTON_MAIN + carFloor - 1;
    return 0;
}

// Gives the button of the car's floor only while its call is not set, otherwise 0.
int32_t ElevatorControl_getFreeCallButton(const ElevatorControl* me, int32_t side) {
    int32_t button = ElevatorControl_getCarFloorCallButton(me, side);
    // A nonzero button proves that the side is a single one and that carFloor lies in the button
    // range, which makes the index below valid.
    if (button == 0) return 0;
    const uint8_t* calls = side == DOOR_SIDE_SECONDARY ? me->carCallL : me->carCallR;
    return calls[carFloor] ? 0 : button;
}

// Call buttons 56 to 63 and door buttons 72 and 73 are main side; 64 to 71 and 74 and 75 are
// second side.
int32_t ElevatorControl_getButtonSide(int32_t buttonId) {
    if ((buttonId >= ELEVATORCONTROL_CALL_BUTTON_MAIN && buttonId < ELEVATORCONTROL_CALL_BUTTON_SEC) ||
        buttonId == 72 || buttonId == 73)
        return DOOR_SIDE_MAIN;
    if ((buttonId >= ELEVATORCONTROL_CALL_BUTTON_SEC && buttonId < ELEVATORCONTROL_DOOR_BUTTON_FIRST) ||
        buttonId == 74 || buttonId == 75)
        return DOOR_SIDE_SECONDARY;
    return DOOR_SIDE_NONE;
}

// Inverse of the button numbering: 58 gives 58 - 56 + 1 = 3 and 66 gives 66 - 64 + 1 = 3. Door
// buttons belong to no fixed floor and give 0.
int32_t ElevatorControl_getButtonFloor(int32_t buttonId) {
    if (buttonId >= ELEVATORCONTROL_CALL_BUTTON_MAIN && buttonId < ELEVATORCONTROL_CALL_BUTTON_SEC)
        return buttonId - ELEVATORCONTROL_CALL_BUTTON_MAIN + 1;
    if (buttonId >= ELEVATORCONTROL_CALL_BUTTON_SEC && buttonId < ELEVATORCONTROL_DOOR_BUTTON_FIRST)
        return buttonId - ELEVATORCONTROL_CALL_BUTTON_SEC + 1;
    return 0;
}

int32_t ElevatorControl_getCalledSides(const ElevatorControl* me, int32_t floor) {
    if (!ElevatorControl_isCallFloor(floor)) return DOOR_SIDE_NONE;
    const bool left = me->carCallL[floor] != 0;
    const bool right = me->carCallR[floor] != 0;
    if (left && right) return DOOR_SIDE_BOTH;
    if (left) return DOOR_SIDE_SECONDARY;
    if (right) return DOOR_SIDE_MAIN;
    return DOOR_SIDE_NONE;
}

int32_t ElevatorControl_getHighestCarCall(const ElevatorControl* me) {
    for (int32_t floor = topFloor; floor >= 1; --floor)
        if (isCalled(me, floor)) return floor;
    return 0;
}

// The search includes fromFloor and returns the nearest call in the direction. With calls at 2 and
// 5 and a start at 4, down gives 2 and up gives 5. An out-of-range start is moved to the end of
// the arrays the search begins from; another direction gives 0.
int32_t ElevatorControl_findCarCall(const ElevatorControl* me, int32_t dir, int32_t fromFloor) {
    if (dir == ELEVATORCONTROL_DIR_DOWN) {
        for (int32_t floor = fromFloor < FLOOR_SLOTS ? fromFloor : FLOOR_SLOTS - 1; floor >= 1; --floor)
            if (isCalled(me, floor)) return floor;
    } else if (dir == ELEVATORCONTROL_DIR_UP) {
        for (int32_t floor = fromFloor < 1 ? 1 : fromFloor; floor <= topFloor; ++floor)
            if (isCalled(me, floor)) return floor;
    }
    return 0;
}

// Modes 0, 1 and 2 cancel the second side, the main side or both at the car's floor. Mode 6
// cancels from the car's floor upward, mode 4 cancels everything and also resets the next
// direction and the accepted mark. Other modes change nothing.
void ElevatorControl_clearCalls(ElevatorControl* me, int32_t mode) {
    switch (mode) {
    case 0:
    case 1:
    case 2:
        if (mode != 1) cancelAtCarFloor(me, DOOR_SIDE_SECONDARY);
        if (mode != 0) {
            cancelAtCarFloor(me, DOOR_SIDE_MAIN);
            // The acknowledge functions belong to main-side calls, so mode 0 leaves them alone.
            if (carFloor >= 1 && carFloor <= ACK_SEND_FLOORS)
                IoInterface_setOutputFunction(me->itsIoInterface, ACK_SEND_FIRST + carFloor - 1, 0);
        }
        return;
    case 6:
        for (int32_t floor = carFloor < 1 ? 1 : carFloor; floor <= topFloor && floor < FLOOR_SLOTS; ++floor) {
            me->carCallL[floor] = 0;
            me->carCallR[floor] = 0;
        }
        // The lamps go dark as a whole and are lit again from what is left in the arrays. With the
        // car at 4 and calls at 2 and 6, call 6 is dropped and only lamp 2 returns.
        allLampsOff(me);
        me->setFloor = 0;
        ElevatorControl_setCallLamps(me, 1);
        me->travelReason = TRAVEL_REASON_NONE;
        return;
    case 4:
        for (int32_t floor = 0; floor < FLOOR_SLOTS; ++floor) {
            me->carCallL[floor] = 0;
            me->carCallR[floor] = 0;
        }
        allLampsOff(me);
        me->setFloor = 0;
        me->travelReason = TRAVEL_REASON_NONE;
        me->nextD = ELEVATORCONTROL_DIR_NONE;
        me->carCallAccepted = 0;
        ackSendOff(me);
        return;
    default:
        return;
    }
}

// Marks the call of a floor without lamp or event: side 1 main, side 0 second; other sides and floors nothing.
void ElevatorControl_setCarCall(ElevatorControl* me, int8_t floor, int32_t side) {
    if (!ElevatorControl_isCallFloor(floor)) return;
    if (uint8_t* calls = callArray(me, side)) calls[floor] = 1;
}

namespace {

constexpr int32_t HOOK_CALL_ADMISSION = 13;
constexpr int32_t INPUT_ACTIVE = 1;
constexpr int32_t INPUT_INACTIVE = 0;

bool isActive(ElevatorControl* me, int32_t function) {
    return IoInterface_isInputFunction(me->itsIoInterface, function, INPUT_ACTIVE);
}

bool isDisabledFloor(int32_t floor) {
    for (const int8_t disabled : storeParam.dsblFlr)
        if (disabled == floor) return true;
    return false;
}

// The admission rules while no fire recall runs.
bool isAllowedInNormalService(ElevatorControl* me, int32_t floor) {
    // This input refuses every floor, so it is asked before the rules that look at the floor.
    if (isActive(me, INFN_MINLOAD_EXT)) return false;
    // "Disable Flr n" exists for floors 1..8 only; codes 9 and 10 are landing-call functions.
    if (floor <= INFN_DISABLE_FLR_8 && isActive(me, INFN_DISABLE_FLR_1 + floor - 1)) return false;
    IoInterface* io = me->itsIoInterface;
    // Without the floor-selective function, the cabin-disable input decides alone and for all
    // floors alike.
    if (!IoInterface_isInputFunction(io, INFN_CABINDBL_FLR, IO_LEVEL_ANY)) return !isActive(me, INFN_CABINDISABLE);
    // The cabin counts as enabled only if its disable function exists and reads inactive.
    // Otherwise an active floor-selective input refuses just the floors listed in dsblFlr.
    const bool cabinEnabled = IoInterface_isInputFunction(io, INFN_CABINDISABLE, IO_LEVEL_ANY) &&
                              IoInterface_isInputFunction(io, INFN_CABINDISABLE, INPUT_INACTIVE);
    if (cabinEnabled || !isActive(me, INFN_CABINDBL_FLR)) return true;
    return !isDisabledFloor(floor);
}

}  // namespace

// The two hooks can refuse first, then the range. After that a fire recall replaces the normal
// rules: a fireman state or the emergency-stop block admits the floor, otherwise the recall's
// target floor decides.
bool ElevatorControl_isCarCallAllowed(ElevatorControl* me, int32_t floor) {
    IoInterface* io = me->itsIoInterface;
    if (IoInterface_applySimulatedIo(io, HOOK_CALL_ADMISSION, floor, 0) == 1) return false;
    if (IoInterface_ucmRelayHook(io, HOOK_CALL_ADMISSION, 0) == 1) return false;
    // Both limits are needed: topFloor is a setting of its own and does not prove that the floor
    // fits the call arrays.
    if (floor < 1 || floor > topFloor || !ElevatorControl_isCallFloor(floor)) {
        LcdMenu_trace(me->itsLcdMenu, "Car call for floor %d outside 1..%d refused", 1, floor,
                      static_cast<int>(topFloor));
        return false;
    }
    if (IoInterface_getFireRecallState(io) == FIRE_RECALL_NONE) return isAllowedInNormalService(me, floor);
    if (IoInterface_getFiremanState(io) != FIREMAN_NONE || ElevatorControl_isInEmStopBlockCall(me)) return true;
    const uint32_t fireFloor = IoInterface_queryOperatingMode(io, IO_QUERY_TARGET_FLOOR);
    // With target floor 3 only a call for 3 passes; target 0 means no target is set, and the floor
    // is admitted.
    return static_cast<int32_t>(fireFloor) == floor || fireFloor < 1;
}

// The side passed in matters only where the floor has doors on both sides, and is then returned as
// it came. With one door that door's side wins, and outside the door zone or while travelling the
// answer is none.
int32_t ElevatorControl_getDoorSideAtCarFloor(const ElevatorControl* me, int32_t side) {
    if (!CarState_isDoorZone(carZone) || me->travelling != 0) return DOOR_SIDE_NONE;
    bool main = false;
    bool secondary = false;
    for (const FloorNodeEntry& node : storeParam.floorNodeTable) {
        if (node.flrNo != carFloor) continue;
        if (node.flrSi == DOOR_SIDE_MAIN) main = true;
        if (node.flrSi == DOOR_SIDE_SECONDARY) secondary = true;
    }
    if (main && secondary) return side;
    if (main) return DOOR_SIDE_MAIN;
    if (secondary) return DOOR_SIDE_SECONDARY;
    return DOOR_SIDE_NONE;
}
