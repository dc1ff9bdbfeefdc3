// The group message of GroupControl: level codes, the 17-byte record this elevator broadcasts, the peer data
// taken from the records of the others and the queries built on them.
#include <cstring>

#include "controller/car/CarState.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/GroupRecordCodes.h"
#include "controller/car/GroupControlStates.h"
#include "controller/car/GroupControlStore.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceGroupMessage.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

using namespace group_store;

namespace {

// Bytes of the record.
enum MessageByte : int {
    BYTE_ELEVATOR_NO = 0,
    BYTE_STATUS = 1,
    BYTE_FLOOR = 2,
    BYTE_SETFLOOR = 3,
    BYTE_DOOR_R = 4,
    BYTE_DOOR_L = 5,
    BYTE_PRIO = 6,
    BYTE_RETURN_FLOOR = 7,
    BYTE_RQ_UP = 9,
    BYTE_RQ_DOWN = 10,
    BYTE_LQ_UP = 11,
    BYTE_LQ_DOWN = 12,
    BYTE_SQ_UP = 13,
    BYTE_SQ_DOWN = 14,
    BYTE_TARGET_CALL = 15,
};

constexpr int32_t SERVICE_AVAILABLE = GROUPCONTROL_SERVICE_AVAILABLE;
constexpr int32_t SERVICE_UNAVAILABLE = GROUPCONTROL_SERVICE_UNAVAILABLE;
constexpr int32_t SERVICE_PRIORITY = GROUPCONTROL_SERVICE_PRIORITY;
constexpr uint8_t START_ATTEMPTS_UNAVAILABLE = 3;
constexpr int8_t PRIORITY_RUNNING = 1;

constexpr int32_t RETURN_CODE_OPEN = 10;  // added to the elevator number when its door is kept open
constexpr int32_t RETURN_FLOORS = 10;     // return floors 0..9 fit the code
constexpr uint8_t PRIO_WRAP_FIRST = 254;
constexpr uint8_t PRIO_AFTER_WRAP = 3;
constexpr int32_t TRACE_LEVEL = 1;
constexpr int8_t DEBUG_LEVEL_MESSAGES = 2;
constexpr int GROUP_ELEVATORS = 3;

// The last record traced, bytes 0..15.
uint8_t lastTracedRecord[16];

// The group floor g (1..8) of this elevator's floor f, and back.
int32_t sourceFloorOf(int32_t groupFloor) {
    return storeParam.locFlr > 0 && groupFloor >= storeParam.locFlr ? groupFloor + 1 : groupFloor;
}

// The store floor of the mask bit (group floor bit + 1), 0 when it is none of the store floors 1..last.
int32_t storeFloorOfMaskBit(int bit, int32_t last) {
    const int32_t floor = sourceFloorOf(bit + 1);
    return floor >= 1 && floor <= last ? floor : 0;
}

uint8_t levelCodeOfTarget(const ElevatorControl* car) {
    const int8_t target = car ? ElevatorControl_getSetFloor(car) : 0;
    return target >= 1 && target <= topFloor ? GroupControl_toLevelCode(target) : 0;
}

uint8_t floorByte(const ElevatorControl* car) {
    if (carDirection == CAR_DIRECTION_STANDING || !car) return GroupControl_toLevelCode(carFloor);
    const int8_t stop = ElevatorControl_getPosSetFloor(car);
    return GroupControl_toLevelCode(stop != 0 ? stop : carFloor);
}

uint8_t doorByte(ElevatorControl* car, int32_t side) {
    const DoorStatus status =
        side == DOOR_SIDE_MAIN ? ElevatorControl_getDoorStatusR(car) : ElevatorControl_getDoorStatusL(car);
    if (status != DOOR_STATUS_CLOSED) return GROUP_DOOR_NOT_CLOSED;
    if (ElevatorControl_isTravelling(car) || !CarState_isDoorZone(carZone)) return GROUP_DOOR_AWAY;
    return ElevatorControl_mayOpenDoor(car, side) == 1 ? GROUP_DOOR_MAY_OPEN : GROUP_DOOR_MAY_NOT_OPEN;
}

uint8_t statusByte(const ElevatorControl* car) {
    switch (ElevatorControl_getNextD(car)) {
    case ELEVATORCONTROL_DIR_UP:
        return GROUP_STATUS_UP;
    case ELEVATORCONTROL_DIR_DOWN:
        return GROUP_STATUS_DOWN;
    case ELEVATORCONTROL_DIR_NONE:
        return ElevatorControl_areAllDoorsClosed(car) ? GROUP_STATUS_IDLE_CLOSED : GROUP_STATUS_IDLE_OPEN;
    default:
        return static_cast<uint8_t>(ElevatorControl_getNextD(car));
    }
}

// (elevator number, plus 10 with the door kept open) x 10 + the return floor as a group floor. A return floor
// that does not fit one digit is not sent, so it never reads as another elevator's code.
uint8_t returnFloorCode() {
    int32_t floor = storeParam.aRtFlr;
    if (storeParam.locFlr > 0 && floor >= storeParam.locFlr) floor -= 1;
    if (floor < 0 || floor >= RETURN_FLOORS) return 0;
    const int32_t elevator = storeParam.elevid + (storeParam.kpRDrOp == 1 ? RETURN_CODE_OPEN : 0);
    return static_cast<uint8_t>(elevator * 10 + floor);
}

// The six floor masks of a record (bit g - 1 for group floor g = 1..8), taken in one pass over the floors:
// RQ and LQ the open group requests of the main and the secondary side, SQ the calls given to this elevator
// on either side.
struct RecordMasks {
    uint8_t rqUp, rqDown, lqUp, lqDown, sqUp, sqDown;
};

RecordMasks recordMasks(const GroupControl* me) {
    RecordMasks masks{};
    const auto given = [](const int8_t* main, const int8_t* secondary, int32_t floor) {
        return main[floor] >= GROUPCONTROL_CALL_GIVEN || secondary[floor] >= GROUPCONTROL_CALL_GIVEN;
    };
    const int32_t last = GroupControl_lastStoreFloor();
    for (int bit = 0; bit < GROUPCONTROL_MASK_FLOORS; ++bit) {
        const int32_t floor = storeFloorOfMaskBit(bit, last);
        if (floor == 0) continue;
        const auto set = [bit](uint8_t& mask, bool on) {
            if (on) mask = static_cast<uint8_t>(mask | (1u << bit));
        };
        set(masks.rqUp, me->groupRequestUpMain[floor] == 1);
        set(masks.rqDown, me->groupRequestDownMain[floor] == 1);
        set(masks.lqUp, me->groupRequestUpSecondary[floor] == 1);
        set(masks.lqDown, me->groupRequestDownSecondary[floor] == 1);
        set(masks.sqUp, given(me->callStateUpMain, me->callStateUpSecondary, floor));
        set(masks.sqDown, given(me->callStateDownMain, me->callStateDownSecondary, floor));
    }
    return masks;
}

uint8_t targetCallCode(const GroupControl* me, const ElevatorControl* car) {
    const int8_t target = car ? ElevatorControl_getSetFloor(car) : 0;
    if (!isFloor(target)) return 0;
    const auto givenOnly = [&](bool up) {
        return callStates(me, up, DOOR_SIDE_MAIN)[target] == GROUPCONTROL_CALL_GIVEN ||
               callStates(me, up, DOOR_SIDE_SECONDARY)[target] == GROUPCONTROL_CALL_GIVEN;
    };
    if (givenOnly(true)) return static_cast<uint8_t>(GroupControl_toLevelCode(target) + 1);
    if (givenOnly(false)) return GroupControl_toLevelCode(target);
    return 0;
}

void traceRecord(const GroupControl* me, const uint8_t* r) {
    if (LcdMenu_getDebugLevel(me->itsLcdMenu) != DEBUG_LEVEL_MESSAGES) return;
    if (std::memcmp(lastTracedRecord, r, sizeof lastTracedRecord) == 0) return;
    std::memcpy(lastTracedRecord, r, sizeof lastTracedRecord);
    LcdMenu_trace(me->itsLcdMenu, "Send elevatorNo=%d status=%d floor=%d setfloor=%d doorStR=%d doorStL=%d PrioNo=%d",
                  TRACE_LEVEL, r[0], r[1], r[2], r[3], r[4], r[5], r[6]);
    LcdMenu_trace(me->itsLcdMenu, "Send elevatorNo=%d RQup=%d RQdw=%d LQup=%d LQdw=%d SQup=%d SQdw=%d", TRACE_LEVEL,
                  r[0], r[9], r[10], r[11], r[12], r[13], r[14]);
}

// The calls this record announces taken while a linked peer announces them too are noted
// (GroupControl::takenWithPeer); a call neither announces is forgotten.
void noteTakenWithPeer(GroupControl* me, const uint8_t* r) {
    const int32_t last = GroupControl_lastStoreFloor();
    for (int bit = 0; bit < GROUPCONTROL_MASK_FLOORS; ++bit) {
        const int32_t floor = storeFloorOfMaskBit(bit, last);
        if (floor == 0) continue;
        for (const bool up : {true, false}) {
            const uint8_t flag = up ? GROUPCONTROL_TAKEN_UP : GROUPCONTROL_TAKEN_DOWN;
            const bool here = (r[up ? BYTE_SQ_UP : BYTE_SQ_DOWN] & (1u << bit)) != 0;
            const bool peer = isTakenByLinkedPeer(me, floor, up);
            uint8_t& with = me->takenWithPeer[floor];
            if (here && peer)
                with = static_cast<uint8_t>(with | flag);
            else if (!here && !peer)
                with = static_cast<uint8_t>(with & ~flag);
        }
    }
}

// The requests this record carries only with the call of their direction announced taken stay noted as
// unheard until one carries them without it (GroupControl::unheardRequests).
void noteUnheardRequests(GroupControl* me, const uint8_t* r) {
    const int32_t last = GroupControl_lastStoreFloor();
    for (int bit = 0; bit < GROUPCONTROL_MASK_FLOORS; ++bit) {
        const int32_t floor = storeFloorOfMaskBit(bit, last);
        if (floor == 0) continue;
        uint8_t& notes = me->unheardRequests[floor];
        for (const bool up : {true, false}) {
            const bool announced = (r[up ? BYTE_SQ_UP : BYTE_SQ_DOWN] & (1u << bit)) != 0;
            for (const int32_t side : SIDES) {
                const uint8_t call = callBit(up, side);
                const auto heard = static_cast<uint8_t>(call << HEARD_SHIFT);
                if (groupRequests(me, up, side)[floor] != 1)
                    notes = static_cast<uint8_t>(notes & ~(call | heard));
                else if (!announced)
                    notes = static_cast<uint8_t>((notes & ~call) | heard);
                else if ((notes & heard) == 0)
                    notes = static_cast<uint8_t>(notes | call);
            }
        }
    }
}

}  // namespace

int32_t group_store::floorOfMaskBit(int bit) { return storeFloorOfMaskBit(bit, GroupControl_lastStoreFloor()); }

uint8_t GroupControl_toLevelCode(int32_t floor) {
    if (floor <= 0) return 0;
    int32_t code = floor * 10;
    if (storeParam.locFlr > 0 && floor == storeParam.locFlr)
        code = floor * 10 - 5;
    else if (storeParam.locFlr > 0 && floor > storeParam.locFlr)
        code = (floor - 1) * 10;
    return static_cast<uint8_t>(code);
}

int32_t GroupControl_getServiceClass(const GroupControl* me) {
    if (!me) return SERVICE_UNAVAILABLE;
    const bool unavailable =
        (me->itsLcdMenu && LcdMenu_isInNoCallButtons(me->itsLcdMenu)) ||
        (me->itsElevatorControl && ElevatorControl_isInRemoveFromGroup(me->itsElevatorControl)) ||
        (me->itsSupervision && Supervision_getStartAttempts(me->itsSupervision) >= START_ATTEMPTS_UNAVAILABLE) ||
        (me->itsIoInterface && IoInterface_readInput(me->itsIoInterface, IN_MAX_LOAD) == 1);
    if (unavailable) return SERVICE_UNAVAILABLE;
    if (me->itsIoInterface && IoInterface_getPriorityState(me->itsIoInterface) == PRIORITY_RUNNING)
        return SERVICE_PRIORITY;
    return SERVICE_AVAILABLE;
}

void GroupControl_buildGroupMessage(GroupControl* me, uint8_t r[GROUPCONTROL_MESSAGE_BYTES]) {
    std::memset(r, 0, GROUPCONTROL_MESSAGE_BYTES);
    ElevatorControl* car = me->itsElevatorControl;
    r[BYTE_ELEVATOR_NO] = static_cast<uint8_t>(storeParam.elevid);
    if (GroupControl_getServiceClass(me) > SERVICE_AVAILABLE || !GroupControl_isInElevatorEnable(me) || !car) {
        r[BYTE_STATUS] = GROUP_STATUS_OUT_OF_GROUP;
        // The calls given to this elevator go back to the group.
        GroupControl_publishAllocatedCalls(me);
    } else {
        r[BYTE_STATUS] = statusByte(car);
        r[BYTE_DOOR_R] = doorByte(car, DOOR_SIDE_MAIN);
        r[BYTE_DOOR_L] = doorByte(car, DOOR_SIDE_SECONDARY);
    }
    r[BYTE_FLOOR] = floorByte(car);
    r[BYTE_SETFLOOR] = levelCodeOfTarget(car);
    r[BYTE_PRIO] = me->ownPrioNo;
    r[BYTE_RETURN_FLOOR] = returnFloorCode();
    const RecordMasks masks = recordMasks(me);
    r[BYTE_RQ_UP] = masks.rqUp;
    r[BYTE_RQ_DOWN] = masks.rqDown;
    r[BYTE_LQ_UP] = masks.lqUp;
    r[BYTE_LQ_DOWN] = masks.lqDown;
    if (r[BYTE_STATUS] != GROUP_STATUS_OUT_OF_GROUP) {
        r[BYTE_SQ_UP] = masks.sqUp;
        r[BYTE_SQ_DOWN] = masks.sqDown;
    }
    r[BYTE_TARGET_CALL] = targetCallCode(me, car);
}

void GroupControl_sendGroupMessage(GroupControl* me) {
    // Until the host has passed the elevator number this elevator would announce itself as another.
    if (!me || !me->ownNumberKnown || storeParam.elevid < 1 || storeParam.elevid > GROUP_ELEVATORS) return;
    uint8_t record[GROUPCONTROL_MESSAGE_BYTES];
    GroupControl_buildGroupMessage(me, record);
    me->sentPrioNo = record[BYTE_PRIO];
    noteTakenWithPeer(me, record);
    noteUnheardRequests(me, record);
    if (me->itsIoInterface) IoInterface_sendGroupMessage(me->itsIoInterface, record[0], record + 1);
    traceRecord(me, record);
}

bool GroupControl_isNotPeerTarget(const GroupControl* me, int8_t floor, int32_t dir) {
    if (!me) return true;
    const int32_t code = GroupControl_toLevelCode(floor) + (dir == GROUPCONTROL_DIR_UP ? 1 : 0);
    return me->peerTargetCode != code;
}

void GroupControl_applyPeerRequests(GroupControl* me, uint8_t RQup, uint8_t RQdw, uint8_t LQup, uint8_t LQdw,
                                    uint8_t SQup, uint8_t SQdw, uint8_t targetCallCode) {
    if (!me || groupMode != 1) return;
    me->peerTargetCode = targetCallCode;
    // The calls the peer took (SQ) were released by side as its calls were noted (group_control::notePeerCalls).
    if (!GroupControl_isInElevatorEnable(me)) return;
    struct Request {
        uint8_t mask;
        bool up;
        int32_t side;
    };
    const Request requests[] = {{RQup, true, DOOR_SIDE_MAIN},
                                {RQdw, false, DOOR_SIDE_MAIN},
                                {LQup, true, DOOR_SIDE_SECONDARY},
                                {LQdw, false, DOOR_SIDE_SECONDARY}};
    if (GroupControl_getServiceClass(me) == SERVICE_AVAILABLE) {
        for (const Request& request : requests) {
            for (int bit = 0; bit < GROUPCONTROL_MASK_FLOORS; ++bit) {
                const int32_t floor = floorOfMaskBit(bit);
                if (!(request.mask & (1u << bit)) || floor == 0) continue;
                // A request that a linked peer announces taken is not opened again: a record sent before its
                // sender saw the announcement would otherwise bring back a call that is served, and the cars
                // would keep handing it to each other.
                if (((request.up ? SQup : SQdw) & (1u << bit)) || isTakenByLinkedPeer(me, floor, request.up)) continue;
                if (callStates(me, request.up, request.side)[floor] >= GROUPCONTROL_CALL_GIVEN) continue;
                // Nor is a request for the call this car serves at its floor now: the record was sent before
                // its sender saw the door open, and the sender lets the request go once it does. Opened here,
                // the car would take it and open its door for it once more.
                if (servesAtFloorNow(me, floor, request.up, request.side)) continue;
                uint8_t& open = groupRequests(me, request.up, request.side)[floor];
                const bool wasClosed = open == 0;
                // A new request for this car's floor while its door stands open there with no direction is
                // answered by that opening, heading the call's way: the copy of the request counts it served.
                // Its group lamp goes out here, as an arrival puts out the lamps of the calls it serves: the
                // copy of the request, killed as it sent it say, may never see that door.
                if (wasClosed && group_control::answersRequestAtFloor(me, floor, request.up, request.side)) {
                    setLamp(me, floor, request.side, request.up ? IO_LAMP_GROUP_ACK_UP : IO_LAMP_GROUP_ACK_DOWN, 0);
                    continue;
                }
                open = 1;
                me->unheardRequests[floor] =
                    static_cast<uint8_t>(me->unheardRequests[floor] | callBit(request.up, request.side) << HEARD_SHIFT);
                if (!wasClosed) continue;
                // A request stands again here: its lamp is lit, though a car that cleared the floor put it out.
                setLamp(me, floor, request.side, request.up ? IO_LAMP_GROUP_ACK_UP : IO_LAMP_GROUP_ACK_DOWN, 1);
                controller::send(me->itsElevatorControl, evPosSetFloorChanged_create());
            }
        }
    }
}

uint8_t GroupControl_getElevator2Floor(const GroupControl* me) { return me ? me->elevator2Floor : 0; }
uint8_t GroupControl_getElevator2SetFloor(const GroupControl* me) { return me ? me->elevator2SetFloor : 0; }
uint32_t GroupControl_getElevator2Status(const GroupControl* me) { return me ? me->elevator2Status : 0; }
uint8_t GroupControl_getElevator3Floor(const GroupControl* me) { return me ? me->elevator3Floor : 0; }
uint8_t GroupControl_getElevator3SetFloor(const GroupControl* me) { return me ? me->elevator3SetFloor : 0; }
uint32_t GroupControl_getElevator3Status(const GroupControl* me) { return me ? me->elevator3Status : 0; }
void GroupControl_setElevator2Status(GroupControl* me, uint32_t value) {
    if (me) me->elevator2Status = value;
}
void GroupControl_setElevator3Status(GroupControl* me, uint32_t value) {
    if (me) me->elevator3Status = value;
}

int32_t GroupControl_getLinkState(const GroupControl* me) {
    if (!me) return 0;
    for (const int32_t word : {1, 2, 3}) {
        if (me->elevator2Link == word || me->elevator3Link == word) return word;
    }
    return 0;
}

uint8_t GroupControl_advancePrioNo(GroupControl* me) {
    if (!me) return 0;
    uint8_t next = static_cast<uint8_t>(me->ownPrioNo + 1);
    if (next >= PRIO_WRAP_FIRST) next = PRIO_AFTER_WRAP;
    me->ownPrioNo = next;
    return next;
}

int32_t GroupControl_getPeerOpenDoorSide(const GroupControl* me) {
    if (!GroupControl_isInElevatorEnable(me) || storeParam.kpDrOp != DOOR_SIDE_NONE) return DOOR_SIDE_NONE;
    const uint8_t here = GroupControl_toLevelCode(carFloor);
    const bool peer2Here = me->elevator2Floor == here;
    const bool peer3Here = me->elevator3Floor == here;
    if ((peer2Here && me->elevator2DoorStR == GROUP_DOOR_NOT_CLOSED) ||
        (peer3Here && me->elevator3DoorStR == GROUP_DOOR_NOT_CLOSED)) {
        return DOOR_SIDE_MAIN;
    }
    if ((peer2Here && me->elevator2DoorStL == GROUP_DOOR_NOT_CLOSED) ||
        (peer3Here && me->elevator3DoorStL == GROUP_DOOR_NOT_CLOSED)) {
        return DOOR_SIDE_SECONDARY;
    }
    return DOOR_SIDE_NONE;
}

int32_t GroupControl_getParkOpenSide(const GroupControl* me, int32_t side) {
    if (!GroupControl_isInElevatorEnable(me)) return DOOR_SIDE_NONE;
    const int32_t floor = carFloor;
    if (side == DOOR_SIDE_MAIN) {
        const bool open = (floor == storeParam.aRtFlr && storeParam.kpRDrOp == 1) ||
                          (floor == storeParam.aRtFlrB && storeParam.kpElvBDOp == 1) ||
                          (floor == storeParam.aRtFlrC && storeParam.kpElvCDOp == 1) ||
                          storeParam.kpDrOp == DOOR_SIDE_MAIN || storeParam.kpDrOp == DOOR_SIDE_BOTH;
        return open ? DOOR_SIDE_MAIN : DOOR_SIDE_NONE;
    }
    const bool open = (floor == storeParam.aRtFlr && storeParam.kpLDrOp == 1) ||
                      storeParam.kpDrOp == DOOR_SIDE_SECONDARY || storeParam.kpDrOp == DOOR_SIDE_BOTH;
    return open ? DOOR_SIDE_SECONDARY : DOOR_SIDE_NONE;
}
