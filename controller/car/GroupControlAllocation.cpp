// Call allocation of GroupControl: every elevator of the group runs the same rule on its own state and the
// peers' last records to decide whether it serves an open group request, and which of several cars standing
// at a floor opens its door for a group call.
#include <cstdlib>

#include "controller/car/CarState.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/GroupControlStates.h"
#include "controller/car/GroupControlStore.h"
#include "controller/car/GroupRecordCodes.h"
#include "controller/menu/LcdMenu.h"
#include "controller/system/params/ParameterRecords.h"

namespace {

constexpr int32_t TRACE_LEVEL = 1;
constexpr int32_t GROUP_ELEVATORS = 3;

// An elevator's claim on a call: eligible or not, and its distance (level codes, as an unsigned byte).
struct Claim {
    bool eligible;
    uint8_t distance;
};

uint8_t distance(int32_t a, int32_t b) { return static_cast<uint8_t>(std::abs(a - b)); }

struct Peer {
    uint32_t status;
    uint8_t floor;
    uint8_t setFloor;
    uint8_t prioNo;
};

Peer peer2(const GroupControl* me) {
    return {me->elevator2Status, me->elevator2Floor, me->elevator2SetFloor, me->elevator2PrioNo};
}
Peer peer3(const GroupControl* me) {
    return {me->elevator3Status, me->elevator3Floor, me->elevator3SetFloor, me->elevator3PrioNo};
}

Claim peerClaim(const Peer& p, int32_t call, int32_t dir) {
    const bool up = dir == GROUPCONTROL_DIR_UP;
    if (dir != GROUPCONTROL_DIR_UP && dir != GROUPCONTROL_DIR_DOWN) return {false, 0};
    // Only a car standing with all doors closed is free: one with a door not closed claims nothing, as this car
    // does not.
    if (p.status == GROUP_STATUS_IDLE_CLOSED) return {true, distance(call, p.floor)};
    const bool heading = p.status == (up ? GROUP_STATUS_UP : GROUP_STATUS_DOWN);
    const bool before = up ? p.floor <= call : p.floor >= call;
    if (!heading || !before) return {false, 0};
    return {true, p.setFloor == call ? uint8_t{0} : distance(call, p.floor)};
}

Claim ownClaim(const GroupControl* me, int32_t call, int32_t dir) {
    const ElevatorControl* car = me->itsElevatorControl;
    if (!car || (dir != GROUPCONTROL_DIR_UP && dir != GROUPCONTROL_DIR_DOWN)) return {false, 0};
    const bool up = dir == GROUPCONTROL_DIR_UP;
    const int32_t stop = GroupControl_toLevelCode(ElevatorControl_getPosSetFloor(car));
    const int8_t target = ElevatorControl_getSetFloor(car);
    const int32_t set = target >= 1 && target <= topFloor ? GroupControl_toLevelCode(target) : 0;
    const int32_t here = GroupControl_toLevelCode(carFloor);
    const int32_t next = ElevatorControl_getNextD(car);
    const uint32_t moving = up ? CAR_DIRECTION_UP : CAR_DIRECTION_DOWN;
    if (carDirection == moving) {
        const bool passed = up ? stop > call : (stop < call && stop != 0);
        if (passed) return {false, 0};
        if (set == call || (here == call && stop == 0)) return {true, 0};
        return {true, distance(call, stop)};
    }
    if (next == (up ? ELEVATORCONTROL_DIR_UP : ELEVATORCONTROL_DIR_DOWN)) {
        const bool before = up ? here <= call : here >= call;
        if (carDirection != CAR_DIRECTION_STANDING || !before) return {false, 0};
        return {true, set == call ? uint8_t{0} : distance(call, here)};
    }
    if (next == ELEVATORCONTROL_DIR_NONE && ElevatorControl_areAllDoorsClosed(car)) return {true, distance(call, here)};
    return {false, 0};
}

int32_t result(const GroupControl* me, const char* trace, int32_t value) {
    LcdMenu_trace(me->itsLcdMenu, "%s", TRACE_LEVEL, trace);
    return value;
}

// The door of that side of a peer standing at the call floor: 0 none, 1 not closed, 2 closed and openable.
int32_t peerDoorAt(uint32_t status, uint8_t floor, uint32_t door, int32_t call, int32_t dir) {
    if (status == GROUP_STATUS_OUT_OF_GROUP || floor != call) return 0;
    const bool opposite = (dir == GROUPCONTROL_DIR_UP && status == GROUP_STATUS_DOWN) ||
                          (dir == GROUPCONTROL_DIR_DOWN && status == GROUP_STATUS_UP);
    if (opposite) return 0;
    if (door == GROUP_DOOR_NOT_CLOSED) return 1;
    return door == GROUP_DOOR_MAY_OPEN ? 2 : 0;
}

}  // namespace

int32_t GroupControl_allocateCall(GroupControl* me, int8_t floor, int32_t dir) {
    if (!me) return GROUPCONTROL_ALLOCATE_CANNOT;
    const int32_t call = GroupControl_toLevelCode(floor);
    const Peer peers[] = {peer2(me), peer3(me)};
    const Claim claims[] = {peerClaim(peers[0], call, dir), peerClaim(peers[1], call, dir)};
    // A car out of group service or unavailable to it serves no group call: another car takes it or, later,
    // this one.
    const Claim own = group_store::servesGroupCalls(me) ? ownClaim(me, call, dir) : Claim{};
    LcdMenu_trace(me->itsLcdMenu, "Elev2=%d  Elev3=%d  Loc=%d", TRACE_LEVEL, claims[0].distance, claims[1].distance,
                  own.distance);
    if (!own.eligible) return result(me, "LocElev==NOT", GROUPCONTROL_ALLOCATE_CANNOT);
    if (!claims[0].eligible && !claims[1].eligible)
        return result(me, "Elev2==NOT,Elev3==NOT", GROUPCONTROL_ALLOCATE_HERE);
    // The best peer: the nearer one, on equal distances the smaller PrioNo, on equal PrioNos Elevator3.
    int best = claims[0].eligible ? 0 : 1;
    if (claims[0].eligible && claims[1].eligible) {
        const bool second = claims[1].distance < claims[0].distance ||
                            (claims[1].distance == claims[0].distance && peers[1].prioNo <= peers[0].prioNo);
        best = second ? 1 : 0;
    }
    if (own.distance < claims[best].distance) return result(me, "OK Loc< Oth", GROUPCONTROL_ALLOCATE_HERE);
    if (own.distance > claims[best].distance) return result(me, "CHR  Loc > Oth", GROUPCONTROL_ALLOCATE_OTHER);
    if (me->ownPrioNo < peers[best].prioNo) return result(me, "OK  LocPrio < Oth Prio", GROUPCONTROL_ALLOCATE_HERE);
    return result(me, "CHR Loc > Oth Prio", GROUPCONTROL_ALLOCATE_OTHER);
}

namespace {

// What each peer's door of that side shows at the floor of the call (peerDoorAt of elevators 2 and 3).
struct PeerDoors {
    int32_t elevator2;
    int32_t elevator3;
};
PeerDoors peerDoorsAt(const GroupControl* me, int32_t call, int32_t dir, int32_t side) {
    const bool main = side == DOOR_SIDE_MAIN;
    return {peerDoorAt(me->elevator2Status, me->elevator2Floor, main ? me->elevator2DoorStR : me->elevator2DoorStL,
                       call, dir),
            peerDoorAt(me->elevator3Status, me->elevator3Floor, main ? me->elevator3DoorStR : me->elevator3DoorStL,
                       call, dir)};
}

}  // namespace

int32_t group_control::peerAnsweringAt(const GroupControl* me, int8_t floor, int32_t dir, int32_t side) {
    const auto [r2, r3] = peerDoorsAt(me, GroupControl_toLevelCode(floor), dir, side);
    if (r2 != 0 && r3 != 0) return me->elevator2PrioNo < me->elevator3PrioNo ? 2 : 3;
    return r2 != 0 ? 2 : (r3 != 0 ? 3 : 0);
}

bool group_control::firstOfEqualPrioAt(const GroupControl* me, int8_t floor, int32_t dir, int32_t side, uint8_t prio) {
    const auto [r2, r3] = peerDoorsAt(me, GroupControl_toLevelCode(floor), dir, side);
    // Elevator2 is the elevator after this one (1 -> 2 -> 3 -> 1), Elevator3 the one after that.
    const auto numberOf = [](int32_t offset) { return (storeParam.elevid - 1 + offset) % GROUP_ELEVATORS + 1; };
    const bool below2 = r2 == 0 || me->elevator2PrioNo != prio || storeParam.elevid < numberOf(1);
    const bool below3 = r3 == 0 || me->elevator3PrioNo != prio || storeParam.elevid < numberOf(2);
    return below2 && below3;
}

int32_t GroupControl_checkPeerDoorsAtFloor(GroupControl* me, int8_t floor, int32_t dir, int32_t side, bool checkOnly) {
    if (!me) return checkOnly ? 0 : GROUPCONTROL_NO_PEER;
    const int32_t call = GroupControl_toLevelCode(floor);
    const auto [r2, r3] = peerDoorsAt(me, call, dir, side);
    LcdMenu_trace(me->itsLcdMenu, "floor=%d", TRACE_LEVEL, call);
    LcdMenu_trace(me->itsLcdMenu, "elev2_doorop=%d elev3_doorop=%d", TRACE_LEVEL, r2, r3);
    if (checkOnly) return r2 == 1 || r3 == 1 ? GROUPCONTROL_PEER_DOOR_OPEN : 0;
    if (r2 != 0 && r3 != 0)
        return me->elevator2PrioNo < me->elevator3PrioNo ? me->elevator2PrioNo : me->elevator3PrioNo;
    if (r2 != 0) return me->elevator2PrioNo;
    if (r3 != 0) return me->elevator3PrioNo;
    return GROUPCONTROL_NO_PEER;
}
