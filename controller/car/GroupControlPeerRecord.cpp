// The records of the peers: each half is checked field by field before it is stored, then the first half
// gives the peer's status, the PrioNo arbitration and the peers' return floors, the second half its requests.
#include "controller/car/CarState.h"
#include "controller/car/GroupControlStates.h"
#include "controller/car/GroupControlStore.h"
#include "controller/menu/LcdMenu.h"
#include "controller/system/params/ParameterRecords.h"

namespace group_control {

namespace {

enum FirstHalfByte : int { STATUS, FLOOR, SETFLOOR, DOOR_R, DOOR_L, PRIO, RETURN_FLOOR };
enum SecondHalfByte : int { RQ_UP, RQ_DOWN, LQ_UP, LQ_DOWN, SQ_UP, SQ_DOWN, TARGET_CALL };

constexpr uint8_t PRIO_HIGH = 250;  // a PrioNo from here on gives way to every peer
constexpr uint8_t PRIO_LOW_LAST = 3;
constexpr uint8_t PRIO_AFTER_HIGH = 4;
constexpr int32_t TRACE_LEVEL = 1;

// A return-floor code: the elevator and whether its door is kept open; the floor is code % 10.
struct ReturnCode {
    int32_t elevator;  // 1..3, 0 for other codes
    uint8_t doorOpen;
};

ReturnCode decodeReturn(uint8_t code) {
    const int32_t tens = code / 10;
    if (tens >= 1 && tens <= 3) return {tens, 0};
    if (tens >= 11 && tens <= 13) return {tens - 10, 1};
    return {0, 0};
}

// This elevator's floor of the group floor a return-floor code carries.
int32_t returnFloorOf(uint8_t code) {
    int32_t floor = code % 10;
    if (floor != 0 && storeParam.locFlr > 0 && floor >= storeParam.locFlr) floor += 1;
    return floor;
}

// The highest level code a car of this building can report, and one above it for a target up call. Above the
// group floors this elevator has, a peer may have its solitary floor (code g x 10 + 5 over g group floors).
int32_t levelCodeLimit() {
    const int32_t groupFloors = topFloor - (storeParam.locFlr > 0 && storeParam.locFlr <= topFloor ? 1 : 0);
    constexpr int32_t SOLITARY_ABOVE = 5;
    return groupFloors * 10 + SOLITARY_ABOVE + 1;
}

bool dropped(const GroupControl* me, const RecordHalf& half, const char* field, int value) {
    LcdMenu_trace(me->itsLcdMenu, "Group record of elevator %d dropped: %s=%d", TRACE_LEVEL, half.elevatorNo, field,
                  value);
    return false;
}

// The sender's requests less those for a call the other peer serves at its floor now (its door of that side
// open there, heading the call's way): the record was sent before its sender saw that door open, and the
// sender lets the request go once it does. Opened here, this car would take the call and serve it once
// more, its lamp put out by that stop. A peer that cannot serve a call at its floor requests it itself.
uint8_t withoutServedByOther(const GroupControl* me, const PeerCalls& calls, uint8_t mask, bool up, int32_t side) {
    const int32_t other = calls.taken == me->elevator2Taken ? 3 : 2;
    for (int bit = 0; bit < GROUPCONTROL_MASK_FLOORS; ++bit) {
        const int32_t floor = group_store::floorOfMaskBit(bit);
        if (floor != 0 && group_store::isPeerOpenHeadingAt(me, other, floor, up, side))
            mask = static_cast<uint8_t>(mask & ~(1u << bit));
    }
    return mask;
}

}  // namespace

bool isValidFirstHalf(const GroupControl* me, const RecordHalf& half) {
    const uint8_t* b = half.bytes;
    if (b[STATUS] > GROUP_STATUS_LAST) return dropped(me, half, "status", b[STATUS]);
    if (b[FLOOR] > levelCodeLimit()) return dropped(me, half, "floor", b[FLOOR]);
    if (b[SETFLOOR] > levelCodeLimit()) return dropped(me, half, "setfloor", b[SETFLOOR]);
    if (b[DOOR_R] > GROUP_DOOR_LAST) return dropped(me, half, "doorStR", b[DOOR_R]);
    if (b[DOOR_L] > GROUP_DOOR_LAST) return dropped(me, half, "doorStL", b[DOOR_L]);
    const ReturnCode code = decodeReturn(b[RETURN_FLOOR]);
    if (code.elevator != 0 && returnFloorOf(b[RETURN_FLOOR]) > topFloor) {
        return dropped(me, half, "returnFloorCode", b[RETURN_FLOOR]);
    }
    return true;
}

bool isValidSecondHalf(const GroupControl* me, const RecordHalf& half) {
    if (half.bytes[TARGET_CALL] > levelCodeLimit()) return dropped(me, half, "targetCallCode", half.bytes[TARGET_CALL]);
    return true;
}

void applyPeerPosition(GroupControl* me, const PeerData& peer, const RecordHalf& half) {
    if (groupMode != 1) return;
    const uint8_t* b = half.bytes;
    const uint8_t bit = peer.status == &GroupControl::elevator2Status ? PEER_BIT_ELEVATOR2 : PEER_BIT_ELEVATOR3;
    me->peersOutBefore = static_cast<uint8_t>((me->peersOutBefore & ~bit) | (me->peersOutInRecord & bit));
    me->peersOutInRecord = static_cast<uint8_t>(b[STATUS] == GROUP_STATUS_OUT_OF_GROUP ? me->peersOutInRecord | bit
                                                                                       : me->peersOutInRecord & ~bit);
    me->*peer.status = b[STATUS];
    me->*peer.floor = b[FLOOR];
    me->*peer.setFloor = b[SETFLOOR];
    me->*peer.doorStR = b[DOOR_R];
    me->*peer.doorStL = b[DOOR_L];
}

void applyFirstHalf(GroupControl* me, const PeerData& peer, const RecordHalf& half) {
    if (groupMode != 1) return;
    applyPeerPosition(me, peer, half);
    const uint8_t* b = half.bytes;
    me->*peer.prioNo = b[PRIO];

    const uint8_t p = b[PRIO];
    if (p >= PRIO_HIGH)
        me->ownPrioNo = 0;
    else if (p <= PRIO_LOW_LAST && me->ownPrioNo >= PRIO_HIGH)
        me->ownPrioNo = PRIO_AFTER_HIGH;
    else if (p == me->ownPrioNo && me->ownPrioNo >= storeParam.elevid)
        me->ownPrioNo = static_cast<uint8_t>(me->ownPrioNo - storeParam.elevid);
    else if (p == me->ownPrioNo)
        // Below the elevator number the step down would wrap into the PrioNos from 250 on, which set every peer
        // to 0: with three cars those then meet again and wrap, and the numbers never settle (each car weighs
        // another number at each press, and cars at one floor all gave way). Equal PrioNos part upwards then.
        me->ownPrioNo = static_cast<uint8_t>(me->ownPrioNo + storeParam.elevid);

    // The return floors of the two other elevators: B the lower-numbered, C the higher-numbered.
    const ReturnCode code = decodeReturn(b[RETURN_FLOOR]);
    const int32_t own = storeParam.elevid;
    if (code.elevator == 0 || code.elevator == own || own < 1 || own > 3) return;
    const int32_t other = 6 - own - code.elevator;  // the third elevator of 1, 2 and 3
    const auto floor = static_cast<uint8_t>(returnFloorOf(b[RETURN_FLOOR]));
    if (code.elevator < other) {
        storeParam.aRtFlrB = floor;
        storeParam.kpElvBDOp = code.doorOpen;
    } else {
        storeParam.aRtFlrC = floor;
        storeParam.kpElvCDOp = code.doorOpen;
    }
}

void applySecondHalf(GroupControl* me, const RecordHalf& half, const PeerCalls& calls) {
    const uint8_t* b = half.bytes;
    notePeerCalls(me, calls, {b[RQ_UP], b[RQ_DOWN], b[LQ_UP], b[LQ_DOWN], b[SQ_UP], b[SQ_DOWN]});
    GroupControl_applyPeerRequests(me, withoutServedByOther(me, calls, b[RQ_UP], true, DOOR_SIDE_MAIN),
                                   withoutServedByOther(me, calls, b[RQ_DOWN], false, DOOR_SIDE_MAIN),
                                   withoutServedByOther(me, calls, b[LQ_UP], true, DOOR_SIDE_SECONDARY),
                                   withoutServedByOther(me, calls, b[LQ_DOWN], false, DOOR_SIDE_SECONDARY), b[SQ_UP],
                                   b[SQ_DOWN], b[TARGET_CALL]);
    // A peer in service: calls this car keeps in its emergency-stop call block go to it.
    if (groupMode == 1 && calls.status != GROUP_STATUS_OUT_OF_GROUP && group_store::hasOwnCalls(me))
        handOverInCallBlock(me);
    noteLampsSeen(me, calls);
}

}  // namespace group_control
