// The landing-call store of GroupControl: the arrays and the queue, cancelling, taking and handing back calls.
#include <algorithm>

#include "controller/car/CarState.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/GroupControlStates.h"
#include "controller/car/GroupControlStore.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/params/ParameterRecords.h"

namespace group_store {

int8_t model() { return storeParam.ctrlstm; }

bool isCollective() { return model() >= MODEL_COLLECTIVE; }

bool isFloor(int32_t floor) { return floor >= 1 && floor <= GroupControl_lastStoreFloor(); }

int8_t* callStates(GroupControl* me, bool up, int32_t side) {
    const bool main = side == DOOR_SIDE_MAIN;
    if (up) return main ? me->callStateUpMain : me->callStateUpSecondary;
    return main ? me->callStateDownMain : me->callStateDownSecondary;
}

const int8_t* callStates(const GroupControl* me, bool up, int32_t side) {
    return callStates(const_cast<GroupControl*>(me), up, side);
}

uint8_t* groupRequests(GroupControl* me, bool up, int32_t side) {
    const bool main = side == DOOR_SIDE_MAIN;
    if (up) return main ? me->groupRequestUpMain : me->groupRequestUpSecondary;
    return main ? me->groupRequestDownMain : me->groupRequestDownSecondary;
}

const uint8_t* groupRequests(const GroupControl* me, bool up, int32_t side) {
    return groupRequests(const_cast<GroupControl*>(me), up, side);
}

bool hasCall(const GroupControl* me, bool up, int32_t floor, int8_t minState) {
    if (!isFloor(floor)) return false;
    return std::any_of(std::begin(SIDES), std::end(SIDES),
                       [&](int32_t side) { return callStates(me, up, side)[floor] >= minState; });
}

bool hasGroupRequest(const GroupControl* me, bool up, int32_t floor) {
    if (!isFloor(floor)) return false;
    return std::any_of(std::begin(SIDES), std::end(SIDES),
                       [&](int32_t side) { return groupRequests(me, up, side)[floor] == 1; });
}

// A car held by an open safety-chain contact can neither travel nor open: it takes no group call.
bool servesGroupCalls(const GroupControl* me) {
    return GroupControl_isInElevatorEnable(me) &&
           GroupControl_getServiceClass(me) != GROUPCONTROL_SERVICE_UNAVAILABLE && doorMoveBlocked == 0;
}

bool standsOpenAt(const GroupControl* me, int32_t floor, int32_t side) {
    const ElevatorControl* car = me->itsElevatorControl;
    if (!car || floor != carFloor || !CarState_isDoorZone(carZone)) return false;
    const DoorStatus door =
        side == DOOR_SIDE_MAIN ? ElevatorControl_getDoorStatusR(car) : ElevatorControl_getDoorStatusL(car);
    return carDirection == CAR_DIRECTION_STANDING && door != DOOR_STATUS_CLOSED;
}

bool servesAtFloorNow(const GroupControl* me, int32_t floor, bool up, int32_t side) {
    const ElevatorControl* car = me->itsElevatorControl;
    if (!car || floor != carFloor || !CarState_isDoorZone(carZone)) return false;
    if (ElevatorControl_getNextD(car) != (up ? ELEVATORCONTROL_DIR_UP : ELEVATORCONTROL_DIR_DOWN)) return false;
    return ElevatorControl_isOpeningAtArrival(car, side) || standsOpenAt(me, floor, side);
}

bool hasOwnCalls(const GroupControl* me) {
    for (int32_t floor = 1; isFloor(floor); ++floor) {
        if (hasCall(me, true, floor, GROUPCONTROL_CALL_HERE) || hasCall(me, false, floor, GROUPCONTROL_CALL_HERE))
            return true;
    }
    return false;
}

bool callsSuspended(const GroupControl* me) {
    return fullLoad == 1 || (me->itsIoInterface && IoInterface_getPriorityState(me->itsIoInterface) > 0);
}

uint8_t callBit(bool up, int32_t side) {
    const bool main = side == DOOR_SIDE_MAIN;
    if (up) return main ? GROUPCONTROL_TAKEN_UP_MAIN : GROUPCONTROL_TAKEN_UP_SECONDARY;
    return main ? GROUPCONTROL_TAKEN_DOWN_MAIN : GROUPCONTROL_TAKEN_DOWN_SECONDARY;
}

void setLamp(GroupControl* me, int32_t floor, int32_t side, int32_t kind, int32_t value) {
    const bool groupLamp = kind == IO_LAMP_GROUP_ACK_UP || kind == IO_LAMP_GROUP_ACK_DOWN;
    if (groupLamp && floor >= 0 && floor < GROUPCONTROL_FLOOR_ENTRIES && isSide(side)) {
        uint8_t& lit = me->groupLampsLit[floor];
        const uint8_t bit = callBit(kind == IO_LAMP_GROUP_ACK_UP, side);
        lit = static_cast<uint8_t>(value != 0 ? lit | bit : lit & ~bit);
    }
    if (me->itsIoInterface) IoInterface_setFloorLamp(me->itsIoInterface, static_cast<int8_t>(floor), side, kind, value);
}

void handOver(GroupControl* me, int32_t floor, bool up, int32_t side, bool ownToo) {
    int8_t& state = callStates(me, up, side)[floor];
    const bool given = state >= GROUPCONTROL_CALL_GIVEN;
    const bool own = state == GROUPCONTROL_CALL_HERE || state == GROUPCONTROL_CALL_BOTH;
    if (!given && !(ownToo && own)) return;
    groupRequests(me, up, side)[floor] = 1;
    if (ownToo && own) {
        me->handedOwnLamps[floor] = static_cast<uint8_t>(me->handedOwnLamps[floor] | callBit(up, side));
        state = GROUPCONTROL_CALL_NONE;
        // No peer heard this call: a peer's door standing open there already heading the call's way (closing,
        // say) does not serve it, only an opening it makes after it. A peer there with no direction answers
        // the request by its opening, taking the call's direction (group_control::answersRequestAtFloor).
        notePastOpenPeer(me, floor, up, side, peerOpenHeadingAt(me, floor, up, side));
        // A peer that announced the call while this car held this side took it perhaps on the other side only
        // (both cars serve a call they both took): its note of this side goes, and the request stands until a
        // peer's door of this side opens here, as for a call handed before the peer announced it.
        group_control::forgetPeerSides(me, floor, up, side);
    } else {
        state = own ? GROUPCONTROL_CALL_HERE : GROUPCONTROL_CALL_NONE;
    }
}

void releaseCall(GroupControl* me, int32_t floor, bool up, int32_t side) {
    groupRequests(me, up, side)[floor] = 0;
    int8_t& state = callStates(me, up, side)[floor];
    if (state <= GROUPCONTROL_CALL_HERE) return;
    // In service the part the group gave stays as a call of this car: two cars that took one call both serve
    // it. Out of service this car serves none of it.
    const bool serving = GroupControl_isInElevatorEnable(me);
    const bool keptAsOwn = state == GROUPCONTROL_CALL_GIVEN && serving;
    state = state == GROUPCONTROL_CALL_BOTH || serving ? GROUPCONTROL_CALL_HERE : GROUPCONTROL_CALL_NONE;
    // A given call kept as this car's own is lit on its own panel as a call registered here is.
    if (keptAsOwn) setLamp(me, floor, side, up ? IO_LAMP_ACK_UP : IO_LAMP_ACK_DOWN, 1);
}

namespace {

// Peer 2 or 3 (Elevator2, Elevator3) stands at the floor with that side's door not closed: heading the call's
// way, or (anyWayButBack) in group service and not heading the other way.
bool peerOpenAt(const GroupControl* me, int32_t peer, int32_t floor, bool up, int32_t side, bool anyWayButBack) {
    const bool second = peer == 2;
    const uint32_t status = second ? me->elevator2Status : me->elevator3Status;
    const uint32_t door = side == DOOR_SIDE_MAIN ? (second ? me->elevator2DoorStR : me->elevator3DoorStR)
                                                 : (second ? me->elevator2DoorStL : me->elevator3DoorStL);
    const uint32_t back = up ? GROUP_STATUS_DOWN : GROUP_STATUS_UP;
    const bool way = anyWayButBack ? status != GROUP_STATUS_OUT_OF_GROUP && status != back
                                   : status == (up ? GROUP_STATUS_UP : GROUP_STATUS_DOWN);
    return way && (second ? me->elevator2Floor : me->elevator3Floor) == GroupControl_toLevelCode(floor) &&
           door == GROUP_DOOR_NOT_CLOSED;
}

}  // namespace

bool isPeerOpenHeadingAt(const GroupControl* me, int32_t peer, int32_t floor, bool up, int32_t side) {
    return peerOpenAt(me, peer, floor, up, side, false);
}

bool peerOpenHeadingAt(const GroupControl* me, int32_t floor, bool up, int32_t side) {
    return peerOpenAt(me, 2, floor, up, side, false) || peerOpenAt(me, 3, floor, up, side, false);
}

bool peerOpenNotBackAt(const GroupControl* me, int32_t floor, bool up, int32_t side) {
    return peerOpenAt(me, 2, floor, up, side, true) || peerOpenAt(me, 3, floor, up, side, true);
}

bool isTakenByLinkedPeer(const GroupControl* me, int32_t floor, bool up) {
    const uint8_t announced = up ? GROUPCONTROL_TAKEN_UP : GROUPCONTROL_TAKEN_DOWN;
    return (me->elevator2Status != GROUP_STATUS_OUT_OF_GROUP && (me->elevator2Taken[floor] & announced) != 0) ||
           (me->elevator3Status != GROUP_STATUS_OUT_OF_GROUP && (me->elevator3Taken[floor] & announced) != 0);
}

void notePastOpenPeer(GroupControl* me, int32_t floor, bool up, int32_t side, bool past) {
    uint8_t& pastOpen = me->takenPastOpenPeer[floor];
    const uint8_t bit = callBit(up, side);
    pastOpen = static_cast<uint8_t>(past ? pastOpen | bit : pastOpen & ~bit);
}

void returnGivenCalls(GroupControl* me, int32_t keepFloor, int32_t protectedFloor) {
    for (int32_t floor = 1; isFloor(floor); ++floor) {
        if (floor == keepFloor || floor == protectedFloor) continue;
        for (const bool up : {true, false}) {
            for (const int32_t side : SIDES) handOver(me, floor, up, side, false);
        }
    }
}

constexpr int32_t LAMP_FLOORS_LAST = 16;  // the lamp switch-offs of every floor reach floors up to 16

void switchOffRequestLamps(GroupControl* me) {
    for (int32_t floor = 1; isFloor(floor); ++floor) {
        for (const int32_t side : SIDES) {
            if (groupRequests(me, true, side)[floor] == 1) setLamp(me, floor, side, IO_LAMP_GROUP_ACK_UP, 0);
            if (groupRequests(me, false, side)[floor] == 1) setLamp(me, floor, side, IO_LAMP_GROUP_ACK_DOWN, 0);
        }
    }
}

void switchOffOwnCallLamps(GroupControl* me) {
    for (int32_t floor = 0; floor <= LAMP_FLOORS_LAST; ++floor) {
        for (const int32_t kind : {IO_LAMP_ACK_UP, IO_LAMP_ACK_DOWN}) {
            setLamp(me, floor, DOOR_SIDE_MAIN, kind, 0);
            setLamp(me, floor, DOOR_SIDE_SECONDARY, kind, 0);
        }
    }
}

}  // namespace group_store

using namespace group_store;

namespace {

constexpr int UNOPENED_OWN_SHIFT = 4;  // GroupControl::unopenedCalls: the bits of the calls registered here

bool isUpDir(int32_t dir) { return dir == GROUPCONTROL_DIR_UP; }
bool isDownDir(int32_t dir) { return dir == GROUPCONTROL_DIR_OWN_DOWN; }

// The calls noted for an opening at this car's floor; those noted at another floor are forgotten.
uint8_t& unopenedCallsHere(GroupControl* me) {
    if (me->unopenedFloor != carFloor) {
        me->unopenedFloor = static_cast<int8_t>(carFloor);
        me->unopenedCalls = 0;
    }
    return me->unopenedCalls;
}

// A call of this car's floor is served by a door opening there that is not seen yet (own: registered here).
void noteUnopenedCall(GroupControl* me, bool up, int32_t side, bool own) {
    uint8_t& calls = unopenedCallsHere(me);
    const uint8_t bit = callBit(up, side);
    calls = static_cast<uint8_t>(calls | bit | (own ? bit << UNOPENED_OWN_SHIFT : 0));
}

// --- queue model ---

void emptySlot(GroupControl* me, int slot) {
    me->queueFloor[slot] = 0;
    me->queueSide[slot] = DOOR_SIDE_NONE;
}

// Moves the filled slots towards slot 0 in their order.
void packQueue(GroupControl* me) {
    int to = 0;
    for (int from = 0; from < GROUPCONTROL_QUEUE_SLOTS; ++from) {
        if (me->queueFloor[from] == 0) continue;
        if (from != to) {
            me->queueFloor[to] = me->queueFloor[from];
            me->queueSide[to] = me->queueSide[from];
            emptySlot(me, from);
        }
        ++to;
    }
}

void clearQueueAt(GroupControl* me, int32_t which) {
    bool removed = false;
    for (int slot = 0; slot < GROUPCONTROL_QUEUE_SLOTS; ++slot) {
        if (me->queueFloor[slot] == 0 || me->queueFloor[slot] != carFloor) continue;
        if (which != GROUPCONTROL_CLEAR_BOTH_SIDES && me->queueSide[slot] != which) continue;
        emptySlot(me, slot);
        removed = true;
    }
    for (const int32_t side : {DOOR_SIDE_SECONDARY, DOOR_SIDE_MAIN}) {
        if (which == GROUPCONTROL_CLEAR_BOTH_SIDES || which == side) setLamp(me, carFloor, side, IO_LAMP_ACK_DOWN, 0);
    }
    if (removed) packQueue(me);
}

void clearQueue(GroupControl* me, int32_t which) {
    if (which == GROUPCONTROL_CLEAR_SECONDARY || which == GROUPCONTROL_CLEAR_MAIN ||
        which == GROUPCONTROL_CLEAR_BOTH_SIDES) {
        clearQueueAt(me, which);
    } else if (which == GROUPCONTROL_CLEAR_ALL) {
        for (int slot = 0; slot < GROUPCONTROL_QUEUE_SLOTS; ++slot) emptySlot(me, slot);
        for (int32_t floor = 1; floor <= LAMP_FLOORS_LAST; ++floor) {
            setLamp(me, floor, DOOR_SIDE_SECONDARY, IO_LAMP_ACK_DOWN, 0);
            setLamp(me, floor, DOOR_SIDE_MAIN, IO_LAMP_ACK_DOWN, 0);
        }
    }
}

// --- collective models ---

// This car, its records showing no door (not available to the group), serves at its floor a call a peer took
// too: that peer cannot see the opening and still serves the call, so its lamp stays lit until that peer
// opens there. Not so at the panel of the landing buttons' owner, which the peer's switch-off never reaches.
bool peerServesUnseen(const GroupControl* me, bool up) {
    const bool doorsShown =
        GroupControl_getServiceClass(me) == GROUPCONTROL_SERVICE_AVAILABLE && GroupControl_isInElevatorEnable(me);
    return !doorsShown && storeParam.locCB != storeParam.elevid && isTakenByLinkedPeer(me, carFloor, up);
}

void clearUpHere(GroupControl* me, int32_t side) {
    int8_t& state = callStates(me, true, side)[carFloor];
    if (state < GROUPCONTROL_CALL_HERE) return;
    groupRequests(me, true, side)[carFloor] = 0;
    const bool keepLit = peerServesUnseen(me, true);
    if (!keepLit) setLamp(me, carFloor, side, IO_LAMP_GROUP_ACK_UP, 0);
    if (carFloor == topFloor) setLamp(me, carFloor, side, IO_LAMP_GROUP_ACK_DOWN, 0);
    state = GROUPCONTROL_CALL_NONE;
    if (!keepLit) setLamp(me, carFloor, side, IO_LAMP_ACK_UP, 0);
    // Below the entrance floor every call was registered as an up call, down presses included.
    if (model() == MODEL_ENTRANCE && carFloor < storeParam.EntrFlr) setLamp(me, carFloor, side, IO_LAMP_ACK_DOWN, 0);
}

void clearDownHere(GroupControl* me, int32_t side) {
    int8_t& state = callStates(me, false, side)[carFloor];
    if (state < GROUPCONTROL_CALL_HERE) return;
    groupRequests(me, false, side)[carFloor] = 0;
    const bool keepLit = peerServesUnseen(me, false);
    if (!keepLit) setLamp(me, carFloor, side, IO_LAMP_GROUP_ACK_DOWN, 0);
    if (carFloor == 1) setLamp(me, carFloor, side, IO_LAMP_GROUP_ACK_UP, 0);
    state = GROUPCONTROL_CALL_NONE;
    if (!keepLit) setLamp(me, carFloor, side, IO_LAMP_ACK_DOWN, 0);
    if (model() == MODEL_ENTRANCE && storeParam.EntrFlr > 0 && carFloor > storeParam.EntrFlr) {
        setLamp(me, carFloor, side, IO_LAMP_ACK_UP, 0);
    }
}

void clearArrays(GroupControl* me) {
    for (const bool up : {true, false}) {
        for (const int32_t side : SIDES) {
            std::fill_n(callStates(me, up, side), GROUPCONTROL_FLOOR_ENTRIES, GROUPCONTROL_CALL_NONE);
            std::fill_n(groupRequests(me, up, side), GROUPCONTROL_FLOOR_ENTRIES, 0);
        }
    }
}

// The lamps of the stored calls off, then the store emptied.
void clearAllStored(GroupControl* me) {
    for (int32_t floor = 0; floor < GROUPCONTROL_FLOOR_ENTRIES; ++floor) {
        for (const int32_t side : SIDES) {
            const int8_t up = callStates(me, true, side)[floor];
            const int8_t down = callStates(me, false, side)[floor];
            if (up > GROUPCONTROL_CALL_NONE) setLamp(me, floor, side, IO_LAMP_ACK_UP, 0);
            if (up > GROUPCONTROL_CALL_HERE) setLamp(me, floor, side, IO_LAMP_GROUP_ACK_UP, 0);
            if (down > GROUPCONTROL_CALL_NONE) setLamp(me, floor, side, IO_LAMP_ACK_DOWN, 0);
            if (down > GROUPCONTROL_CALL_HERE) setLamp(me, floor, side, IO_LAMP_GROUP_ACK_DOWN, 0);
        }
    }
    clearArrays(me);
}

void clearAllLamps(GroupControl* me) {
    clearArrays(me);
    for (int32_t floor = 0; floor <= LAMP_FLOORS_LAST; ++floor) {
        for (const int32_t kind : {IO_LAMP_GROUP_ACK_UP, IO_LAMP_GROUP_ACK_DOWN, IO_LAMP_ACK_UP, IO_LAMP_ACK_DOWN}) {
            setLamp(me, floor, DOOR_SIDE_MAIN, kind, 0);
            setLamp(me, floor, DOOR_SIDE_SECONDARY, kind, 0);
        }
    }
}

void clearCollective(GroupControl* me, int32_t which, int32_t dir) {
    if (which == GROUPCONTROL_CLEAR_ALL) return clearAllStored(me);
    if (which == GROUPCONTROL_CLEAR_ALL_LAMPS) return clearAllLamps(me);
    if (!isFloor(carFloor)) return;
    const bool up = dir == GROUPCONTROL_DIR_EITHER || isUpDir(dir);
    const bool down = dir == GROUPCONTROL_DIR_EITHER || isDownDir(dir);
    unopenedCallsHere(me);
    for (const int32_t side : SIDES) {
        if (which != GROUPCONTROL_CLEAR_BOTH_SIDES && which != side) continue;
        for (const bool dirUp : {true, false}) {
            const int8_t state = callStates(me, dirUp, side)[carFloor];
            if (!(dirUp ? up : down) || state < GROUPCONTROL_CALL_HERE) continue;
            noteUnopenedCall(me, dirUp, side, state == GROUPCONTROL_CALL_HERE || state == GROUPCONTROL_CALL_BOTH);
        }
        if (up) clearUpHere(me, side);
        if (down) clearDownHere(me, side);
        // This car opens there for the calls of its direction: the own lamp of such a call it handed to the group
        // goes out too, unless the call still stands here as a request.
        for (const bool dirUp : {true, false}) {
            if ((dirUp ? up : down) && groupRequests(me, dirUp, side)[carFloor] == 0)
                putOutHandedLamp(me, carFloor, dirUp, side);
        }
    }
}

}  // namespace

int8_t GroupControl_lastStoreFloor() {
    return static_cast<int8_t>(std::min<int32_t>(topFloor, GROUPCONTROL_FLOOR_ENTRIES - 1));
}

void GroupControl_clearCalls(GroupControl* me, int32_t which, int32_t dir) {
    if (!me) return;
    if (model() == MODEL_QUEUE) return clearQueue(me, which);
    if (isCollective()) clearCollective(me, which, dir);
}

void GroupControl_takeCall(GroupControl* me, int8_t floor, int32_t dir) {
    if (!me) return;
    // A car that serves no group calls takes no group request; it still hands back the calls given to it.
    const bool taking = servesGroupCalls(me) && (dir == GROUPCONTROL_DIR_UP || dir == GROUPCONTROL_DIR_DOWN);
    if (taking && isFloor(floor)) {
        const bool up = dir == GROUPCONTROL_DIR_UP;
        for (const int32_t side : SIDES) {
            uint8_t& request = groupRequests(me, up, side)[floor];
            if (request != 1) continue;
            request = 0;
            int8_t& state = callStates(me, up, side)[floor];
            // A call registered here stays so when the group gives it too.
            const bool own = state == GROUPCONTROL_CALL_HERE || state == GROUPCONTROL_CALL_BOTH;
            state = own ? GROUPCONTROL_CALL_BOTH : GROUPCONTROL_CALL_GIVEN;
            // The call stands here now: its lamp is lit on the others' panels, though a car that cleared the
            // floor for both directions put it out while the request still stood.
            setLamp(me, floor, side, up ? IO_LAMP_GROUP_ACK_UP : IO_LAMP_GROUP_ACK_DOWN, 1);
            notePastOpenPeer(me, floor, up, side, peerOpenHeadingAt(me, floor, up, side));
        }
    }
    // The target the car is already committed to keeps its calls.
    const ElevatorControl* car = me->itsElevatorControl;
    const bool committed = car && (noNextFloor == 1 || ElevatorControl_isInSetNextDir(car));
    returnGivenCalls(me, floor, committed ? ElevatorControl_getSetFloor(car) : 0);
}

// A car whose record says it is out of group service serves none of the calls given to it: they go back to
// the group (a call registered here stays so).
void GroupControl_publishAllocatedCalls(GroupControl* me) {
    if (me) returnGivenCalls(me, 0, 0);
}

// The opposite direction goes back to the group; a call registered here stays registered.
void GroupControl_releaseOppositeCalls(GroupControl* me, int8_t floor, int32_t dir) {
    if (!me || !isFloor(floor) || (!isUpDir(dir) && !isDownDir(dir))) return;
    const bool opposite = !isUpDir(dir);  // true: the up call goes back
    for (const int32_t side : SIDES) {
        int8_t& kept = callStates(me, !opposite, side)[floor];
        int8_t& released = callStates(me, opposite, side)[floor];
        if (kept <= GROUPCONTROL_CALL_HERE || released <= GROUPCONTROL_CALL_HERE) continue;
        handOver(me, floor, opposite, side, false);
    }
}

bool GroupControl_leaveCallsToGroup(GroupControl* me) {
    if (!me || !isCollective() || groupMode != 1) return false;
    for (int32_t floor = 1; isFloor(floor); ++floor) {
        for (const bool up : {true, false}) {
            for (const int32_t side : SIDES) handOver(me, floor, up, side, true);
        }
    }
    GroupControl_sendGroupMessage(me);
    return true;
}

bool GroupControl_handCallsToGroup(GroupControl* me, bool keepRequests) {
    if (!me || GroupControl_hasNoPeerInGroup(me) || !GroupControl_leaveCallsToGroup(me)) return false;
    if (!keepRequests) clearArrays(me);
    return true;
}

void GroupControl_noteDoorOpened(GroupControl* me, int32_t side) {
    if (!me || !isSide(side)) return;
    // The door opens heading the calls of its direction here: the peers' holds of them are served.
    const int32_t next =
        me->itsElevatorControl ? ElevatorControl_getNextD(me->itsElevatorControl) : ELEVATORCONTROL_DIR_NONE;
    // A peer that cannot see this opening still serves its call: it stays noted, its lamp lit.
    const bool nextUp = next == ELEVATORCONTROL_DIR_UP;
    if ((nextUp || next == ELEVATORCONTROL_DIR_DOWN) && !peerServesUnseen(me, nextUp))
        group_control::forgetPeerSidesServedHere(me, carFloor, nextUp, side);
    if (me->unopenedFloor != carFloor) return;
    for (const bool up : {true, false}) {
        const uint8_t bit = callBit(up, side);
        me->unopenedCalls = static_cast<uint8_t>(me->unopenedCalls & ~(bit | bit << UNOPENED_OWN_SHIFT));
    }
}

void GroupControl_noteOpeningForCall(GroupControl* me, int32_t side, int32_t dir) {
    const ElevatorControl* car = me ? me->itsElevatorControl : nullptr;
    if (!car || !isFloor(carFloor) || !isSide(side)) return;
    const DoorStatus status =
        side == DOOR_SIDE_MAIN ? ElevatorControl_getDoorStatusR(car) : ElevatorControl_getDoorStatusL(car);
    if (status == DOOR_STATUS_OPEN) return;
    const bool own = dir == GROUPCONTROL_DIR_OWN_UP || dir == GROUPCONTROL_DIR_OWN_DOWN;
    noteUnopenedCall(me, dir == GROUPCONTROL_DIR_OWN_UP || dir == GROUPCONTROL_DIR_UP, side, own);
}

void GroupControl_handBackUnopenedCalls(GroupControl* me) {
    if (!me || me->unopenedFloor != carFloor || me->unopenedCalls == 0) return;
    const uint8_t calls = me->unopenedCalls;
    me->unopenedCalls = 0;
    const bool collective = model() == MODEL_COLLECTIVE || model() == MODEL_ENTRANCE;
    if (!collective || groupMode != 1 || !isFloor(carFloor)) return;
    // Without a peer in service the calls stand with this car again, to be served once its door opens here.
    const bool toGroup = !GroupControl_hasNoPeerInGroup(me);
    for (const bool up : {true, false}) {
        for (const int32_t side : SIDES) {
            const uint8_t bit = callBit(up, side);
            if ((calls & bit) == 0) continue;
            const bool own = (calls & bit << UNOPENED_OWN_SHIFT) != 0;
            int8_t& state = callStates(me, up, side)[carFloor];
            if (own) {
                state = state >= GROUPCONTROL_CALL_GIVEN ? GROUPCONTROL_CALL_BOTH : GROUPCONTROL_CALL_HERE;
                setLamp(me, carFloor, side, up ? IO_LAMP_ACK_UP : IO_LAMP_ACK_DOWN, 1);
            } else if (state == GROUPCONTROL_CALL_NONE) {
                state = GROUPCONTROL_CALL_GIVEN;
            }
            // Lit on the others' panels too, after the clearing's switch-off: an open request of the group, or
            // a call this car keeps.
            setLamp(me, carFloor, side, up ? IO_LAMP_GROUP_ACK_UP : IO_LAMP_GROUP_ACK_DOWN, 1);
            if (toGroup) handOver(me, carFloor, up, side, true);
        }
    }
    GroupControl_sendGroupMessage(me);
}

void GroupControl_clearCallsWithoutDoor(GroupControl* me) {
    if (!me) return;
    bool removed = false;
    for (int slot = 0; slot < GROUPCONTROL_QUEUE_SLOTS; ++slot) {
        if (me->queueFloor[slot] == 0 || CarState_hasDoor(me->queueFloor[slot])) continue;
        setLamp(me, me->queueFloor[slot], me->queueSide[slot], IO_LAMP_ACK_DOWN, 0);
        emptySlot(me, slot);
        removed = true;
    }
    if (removed) packQueue(me);
    // Floors beyond topFloor too: the store keeps its entries when the top floor comes down.
    for (int32_t floor = 1; floor < GROUPCONTROL_FLOOR_ENTRIES; ++floor) {
        if (CarState_hasDoor(floor)) continue;
        for (const bool up : {true, false}) {
            const int32_t ownLamp = up ? IO_LAMP_ACK_UP : IO_LAMP_ACK_DOWN;
            const int32_t groupLamp = up ? IO_LAMP_GROUP_ACK_UP : IO_LAMP_GROUP_ACK_DOWN;
            for (const int32_t side : SIDES) {
                int8_t& state = callStates(me, up, side)[floor];
                uint8_t& request = groupRequests(me, up, side)[floor];
                if (state >= GROUPCONTROL_CALL_HERE) setLamp(me, floor, side, ownLamp, 0);
                if (state > GROUPCONTROL_CALL_HERE || request == 1) setLamp(me, floor, side, groupLamp, 0);
                state = GROUPCONTROL_CALL_NONE;
                request = 0;
            }
        }
        me->handedOwnLamps[floor] = 0;
    }
}

void GroupControl_registerDownCall(GroupControl* me, int8_t floor, int32_t side) {
    if (!me || !isFloor(floor) || !isSide(side)) return;
    callStates(me, false, side)[floor] = GROUPCONTROL_CALL_HERE;
}
