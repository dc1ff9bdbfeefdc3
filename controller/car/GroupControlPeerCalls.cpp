// The calls the peers took: noted from the SQ masks of each peer's records with the door sides this elevator
// had them on, and opened again in the group when the link to that peer is lost, so that the elevators
// still linked allocate them as they would a new call.
#include <utility>

#include "controller/car/CarState.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/GroupControlStates.h"
#include "controller/car/GroupControlStore.h"
#include "controller/menu/LcdMenu.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

using namespace group_store;

void group_store::putOutHandedLamp(GroupControl* me, int32_t floor, bool up, int32_t side) {
    const uint8_t bit = callBit(up, side);
    if ((me->handedOwnLamps[floor] & bit) == 0) return;
    me->handedOwnLamps[floor] = static_cast<uint8_t>(me->handedOwnLamps[floor] & ~bit);
    setLamp(me, floor, side, up ? IO_LAMP_ACK_UP : IO_LAMP_ACK_DOWN, 0);
}

namespace {

constexpr int32_t TRACE_LEVEL = 1;
constexpr uint8_t UP_BITS =
    GROUPCONTROL_TAKEN_UP | GROUPCONTROL_TAKEN_UP_MAIN | GROUPCONTROL_TAKEN_UP_SECONDARY | GROUPCONTROL_TAKEN_UP_OPENED;
constexpr uint8_t DOWN_BITS = GROUPCONTROL_TAKEN_DOWN | GROUPCONTROL_TAKEN_DOWN_MAIN |
                              GROUPCONTROL_TAKEN_DOWN_SECONDARY | GROUPCONTROL_TAKEN_DOWN_OPENED;

uint8_t announcedBit(bool up) { return up ? GROUPCONTROL_TAKEN_UP : GROUPCONTROL_TAKEN_DOWN; }
uint8_t sideBits(bool up) {
    return static_cast<uint8_t>(callBit(up, DOOR_SIDE_MAIN) | callBit(up, DOOR_SIDE_SECONDARY));
}
uint8_t openedBit(bool up) { return up ? GROUPCONTROL_TAKEN_UP_OPENED : GROUPCONTROL_TAKEN_DOWN_OPENED; }

int32_t groupLampKind(bool up) { return up ? IO_LAMP_GROUP_ACK_UP : IO_LAMP_GROUP_ACK_DOWN; }

uint32_t doorOf(const group_control::PeerCalls& calls, int32_t side) {
    return side == DOOR_SIDE_MAIN ? calls.doorStR : calls.doorStL;
}

bool standsAt(const group_control::PeerCalls& calls, int32_t floor) {
    return calls.floor == GroupControl_toLevelCode(floor);
}

// The peer stands at the floor in its door zone: its record names the floor it stops at next while it is still
// on the way (doors away).
bool isThere(const group_control::PeerCalls& calls, int32_t floor) {
    return standsAt(calls, floor) &&
           (doorOf(calls, DOOR_SIDE_MAIN) != GROUP_DOOR_AWAY || doorOf(calls, DOOR_SIDE_SECONDARY) != GROUP_DOOR_AWAY);
}

// The sides on which this elevator has the call of that direction open in the group or given to it.
uint8_t knownSides(const GroupControl* me, bool up, int32_t floor) {
    uint8_t sides = 0;
    for (const int32_t side : SIDES) {
        if (groupRequests(me, up, side)[floor] == 1 || callStates(me, up, side)[floor] >= GROUPCONTROL_CALL_GIVEN) {
            sides = static_cast<uint8_t>(sides | callBit(up, side));
        }
    }
    return sides;
}

// The sides of the call of that direction this elevator requests in the group that no peer may have heard:
// its records carried them only while announcing the call taken (GroupControl::unheardRequests); so too a
// request no record carried yet (opened since the last went out) beside the call given to this elevator, as
// the next record carries it only with that announcement.
uint8_t unheardRequests(const GroupControl* me, bool up, int32_t floor) {
    uint8_t sides = 0;
    for (const int32_t side : SIDES) {
        if (groupRequests(me, up, side)[floor] == 1) sides = static_cast<uint8_t>(sides | callBit(up, side));
    }
    const uint8_t notes = me->unheardRequests[floor];
    const auto unsent = static_cast<uint8_t>(~(notes | notes >> HEARD_SHIFT));
    const bool announced = hasCall(me, up, floor, GROUPCONTROL_CALL_GIVEN);
    return static_cast<uint8_t>(sides & (notes | (announced ? unsent : 0)));
}

// The lamps of a served call this elevator has nothing of: where it switched the group's lamp on, the
// switch-on may have reached the panels after the serving peer's switch-off, so it goes out again; so does
// the own lamp of a call this elevator handed to the group. Told so by the newest record queued during a stall
// of this copy, the peer may have lost its link to this copy long before and, alone, lit the group's lamp
// again for a new press: that lamp is the peer's now, and only this copy's note of it goes. So too where the
// peer served the call at its stop unseen (`post` false): it put its lamps out then, on every panel, and a
// switch-off posted from a record older than a new press of the same button at the peer's panel (this copy
// held meanwhile) would darken the new call.
void putOutLamps(GroupControl* me, int32_t floor, bool up, int32_t side, bool post = true) {
    if (groupRequests(me, up, side)[floor] == 1 || callStates(me, up, side)[floor] >= GROUPCONTROL_CALL_HERE) return;
    const uint8_t bit = callBit(up, side);
    if (!post || group_control::takesStallNewest(me, 2) || group_control::takesStallNewest(me, 3))
        me->groupLampsLit[floor] = static_cast<uint8_t>(me->groupLampsLit[floor] & ~bit);
    if ((me->groupLampsLit[floor] & bit) != 0) setLamp(me, floor, side, groupLampKind(up), 0);
    putOutHandedLamp(me, floor, up, side);
}

// This copy's panel shows the group's lamps (it is not the landing buttons' owner), each naming the direction of
// the call it stands for (no entrance floor).
bool showsGroupLamps(const GroupControl* me) {
    const bool entranceFloor = model() == MODEL_ENTRANCE && storeParam.EntrFlr > 0;
    return groupMode == 1 && storeParam.locCB != storeParam.elevid && isCollective() && model() != MODEL_DIRECT &&
           !entranceFloor && me->itsIoInterface;
}

// The group's lamp of the call is lit at this copy's panel though this elevator lit none and holds nothing of the
// call: another copy lit it, which may be lost since (killed before its request went out, or after a switch-on
// that came after the serving car's switch-off). Not while this copy reads a backlog of records.
bool litHereByOther(const GroupControl* me, int32_t floor, bool up, int32_t side) {
    const uint8_t bit = callBit(up, side);
    return showsGroupLamps(me) && !group_control::readsStallBacklog(me) &&
           ((me->groupLampsLit[floor] | me->handedOwnLamps[floor]) & bit) == 0 &&
           groupRequests(me, up, side)[floor] == 0 && callStates(me, up, side)[floor] == GROUPCONTROL_CALL_NONE &&
           IoInterface_isFloorLampLit(me->itsIoInterface, static_cast<int8_t>(floor), side,
                                      up ? IO_LAMP_ACK_UP : IO_LAMP_ACK_DOWN);
}

uint8_t* lampsSeen(GroupControl* me, const group_control::PeerCalls& calls) {
    return calls.taken == me->elevator2Taken ? me->elevator2LampsSeen : me->elevator3LampsSeen;
}

// The group's lamp of the call was lit on this panel already as the peer's last record before this one was read.
bool litBeforeRecord(GroupControl* me, const group_control::PeerCalls& calls, int32_t floor, bool up, int32_t side) {
    const uint8_t* seen = lampsSeen(me, calls);
    return seen[0] == GroupControl_toLevelCode(floor) && (seen[1] & callBit(up, side)) != 0;
}

// A call the peer served at its floor: whatever this elevator has of it goes, with its lamps, so that no car
// serves it again and no lamp stays lit for it.
void releaseServed(GroupControl* me, int32_t floor, bool up, int32_t side) {
    int8_t& state = callStates(me, up, side)[floor];
    if (state == GROUPCONTROL_CALL_HERE || state == GROUPCONTROL_CALL_BOTH)
        setLamp(me, floor, side, up ? IO_LAMP_ACK_UP : IO_LAMP_ACK_DOWN, 0);
    state = GROUPCONTROL_CALL_NONE;
    groupRequests(me, up, side)[floor] = 0;
    putOutLamps(me, floor, up, side);
}

// The peer served a call it had announced taken: it stands at the floor with that side's door open or about
// to open. True while its door has not closed there again since: until then the call opens again when the
// link to the peer is lost, for its door may never have opened. A call this car holds itself on a side is
// released only once the peer's door of that side is seen open: a door that may open is also the closed door
// of the side the peer stopped there without. The sides the peer handed back (it requests them) are not served.
bool putOutServed(GroupControl* me, const group_control::PeerCalls& calls, int32_t floor, bool up, uint8_t handedBack) {
    if (!standsAt(calls, floor)) return false;
    uint8_t& taken = calls.taken[floor];
    // The sides this elevator knew the call on; none known: it never had the call, only perhaps its lamps.
    const uint8_t known = taken & sideBits(up) & ~handedBack;
    // Once its door was seen open a call pressed here is a new one: the door may be closing for good.
    const bool release = known != 0 && (taken & openedBit(up)) == 0;
    // A door about to open counts while the peer's doors are all closed: once one stands open, a side still
    // closed does not open at this stop. Known on both sides, the call waits for the door that opens.
    const bool doorOpen = doorOf(calls, DOOR_SIDE_MAIN) == GROUP_DOOR_NOT_CLOSED ||
                          doorOf(calls, DOOR_SIDE_SECONDARY) == GROUP_DOOR_NOT_CLOSED;
    const bool bothSides = known == sideBits(up);
    const uint32_t back = up ? GROUP_STATUS_DOWN : GROUP_STATUS_UP;
    bool serving = false;
    for (const int32_t side : SIDES) {
        if ((handedBack & callBit(up, side)) != 0) continue;
        const uint32_t door = doorOf(calls, side);
        // Had here on this side only since the announcement (pressed here, or a call of its own handed to the
        // group after it), or held here for itself on a side the peer did not announce: the peer's open door
        // there serves it, unless the peer heads the other way now (it served its call and turned there).
        const bool later = (known & callBit(up, side)) == 0;
        const bool heldHere = (knownSides(me, up, floor) & callBit(up, side)) != 0 ||
                              callStates(me, up, side)[floor] >= GROUPCONTROL_CALL_HERE;
        // So is a call registered here again since that door was seen open, while it still stands open, where
        // every copy of the group hears this panel's presses (not the landing buttons' owner's): the peer took
        // the same press at its floor and answers it by that opening (not a call taken here past it).
        const bool pressedSince = storeParam.locCB != storeParam.elevid && (taken & openedBit(up)) != 0 &&
                                  callStates(me, up, side)[floor] >= GROUPCONTROL_CALL_HERE &&
                                  (me->takenPastOpenPeer[floor] & callBit(up, side)) == 0;
        if ((later || pressedSince) && door == GROUP_DOOR_NOT_CLOSED && heldHere && calls.status != back)
            releaseServed(me, floor, up, side);
        if (known != 0 && later) continue;
        const bool open = door == GROUP_DOOR_NOT_CLOSED;
        if (open) {
            taken = static_cast<uint8_t>(taken | openedBit(up));
            serving = true;
        } else if (door == GROUP_DOOR_MAY_OPEN && !doorOpen) {
            serving = serving || (taken & openedBit(up)) == 0;
            // Known on both sides, the call waits for the door that opens; known on none, so do its lamps: the
            // peer may open only the other side, and the call stand with a car this elevator did not see take it.
            if (bothSides || known == 0) continue;
        } else {
            continue;
        }
        if (release && (open || callStates(me, up, side)[floor] < GROUPCONTROL_CALL_HERE))
            releaseServed(me, floor, up, side);
        else
            putOutLamps(me, floor, up, side);
        // That door open heading the call's way answers the call: so goes a lamp another copy lit for it here
        // before this record came (one lit since may be the peer's own for a press this record had not heard).
        if (open && calls.status == (up ? GROUP_STATUS_UP : GROUP_STATUS_DOWN) && litHereByOther(me, floor, up, side) &&
            litBeforeRecord(me, calls, floor, up, side))
            setLamp(me, floor, side, groupLampKind(up), 0);
    }
    return serving;
}

// This car stands at the floor in its door zone with that side's door not closed and does not head the other
// way (it heads the call's way or has no direction): a peer that took the call there counts that door as
// serving it and lets the call go.
bool openDoorAnswers(const GroupControl* me, int32_t floor, bool up, int32_t side) {
    const int32_t back = up ? ELEVATORCONTROL_DIR_DOWN : ELEVATORCONTROL_DIR_UP;
    return standsOpenAt(me, floor, side) && ElevatorControl_getNextD(me->itsElevatorControl) != back;
}

// The peer in service no longer announces a call it took and does not hand it back. Where this elevator saw
// its door open at the floor, a side it knew the call on whose door did not open is no call of the peer's
// (its announcement names no side): that side stands in the group again, its lamp lit. Where it saw no door
// open, with no third car in group service, no side of the call held here, the peer no longer driving to
// that floor and the call not announced here while the peer announced it, the peer served the call unseen
// (the records of its stop never came: this copy was held meanwhile), or this car's open door there answered
// it, and this elevator forgets a lamp it lit for it. Else another car took the call too, and a car that keeps a
// call another car took (this one, or a third) announces it no more but still serves it, also once this car
// handed it back to the group. The sides the peer handed back stand in the group anyway. True when a request
// opened.
bool letGo(GroupControl* me, const group_control::PeerCalls& calls, int32_t floor, bool up, uint8_t handedBack) {
    const uint8_t taken = calls.taken[floor];
    const bool seenOpen = (taken & openedBit(up)) != 0;
    const bool peer2 = calls.taken == me->elevator2Taken;
    const uint32_t thirdStatus = peer2 ? me->elevator3Status : me->elevator2Status;
    // Still driving there, the peer keeps the call as its own: this car took it too, and it saw that announced.
    // Standing there in its door zone, it may have served it unseen.
    const bool drivesThere =
        (peer2 ? me->elevator2SetFloor : me->elevator3SetFloor) == GroupControl_toLevelCode(floor) &&
        !isThere(calls, floor);
    const bool servedUnseen = !seenOpen && thirdStatus == GROUP_STATUS_OUT_OF_GROUP && !drivesThere &&
                              !hasCall(me, up, floor, GROUPCONTROL_CALL_HERE) &&
                              (me->takenWithPeer[floor] & announcedBit(up)) == 0;
    bool reopened = false;
    for (const int32_t side : SIDES) {
        const uint8_t bit = callBit(up, side);
        if ((taken & bit) == 0 || (handedBack & bit) != 0) continue;
        // This car standing there with that door open, not heading the other way, answered the call (the peer
        // let it go for that opening): the lamp goes out with a switch-off of this copy's own too. A copy held
        // meanwhile reads its peers' records one link after the other, and may take this copy's switch-on
        // after the peer's switch-off.
        if (servedUnseen) putOutLamps(me, floor, up, side, /*post=*/openDoorAnswers(me, floor, up, side));
        if (!seenOpen) continue;
        // The side that opened put its lamp out here, as did this elevator where that door opened heading the call's
        // way; a call this elevator holds is served here anyway. A lamp another copy lit for the call here that is
        // still lit shows the call standing (that door opened with no direction, say): that copy may be lost.
        uint8_t& request = groupRequests(me, up, side)[floor];
        const bool lit = (me->groupLampsLit[floor] & bit) != 0 || litHereByOther(me, floor, up, side);
        if (!lit || request == 1 || callStates(me, up, side)[floor] >= GROUPCONTROL_CALL_HERE) continue;
        request = 1;
        setLamp(me, floor, side, groupLampKind(up), 1);
        reopened = true;
    }
    return reopened;
}

// A peer that stops at the floor with no direction, or heading the other way where its stop clears both
// directions (the entrance model), puts out the group's lamps of the calls of both directions it had there:
// a call this elevator keeps there stands, and its lamps are lit again.
void relightKept(GroupControl* me, int32_t floor, bool up, int32_t side) {
    const int8_t state = callStates(me, up, side)[floor];
    if (groupRequests(me, up, side)[floor] == 1 || state >= GROUPCONTROL_CALL_GIVEN)
        setLamp(me, floor, side, groupLampKind(up), 1);
    if (state == GROUPCONTROL_CALL_HERE || state == GROUPCONTROL_CALL_BOTH)
        setLamp(me, floor, side, up ? IO_LAMP_ACK_UP : IO_LAMP_ACK_DOWN, 1);
}

// A call taken (or handed to the group) past a peer's open door: once no peer's door stands open there (but
// one heading away), an opening serves it.
void forgetPastOpenPeers(GroupControl* me, int32_t floor, bool up) {
    uint8_t& pastOpen = me->takenPastOpenPeer[floor];
    for (const int32_t side : SIDES) {
        if (!peerOpenNotBackAt(me, floor, up, side)) pastOpen = static_cast<uint8_t>(pastOpen & ~callBit(up, side));
    }
}

// A peer's note of a call loses that side; with no side of it left, nothing of it is noted.
void forgetSide(uint8_t& taken, bool up, int32_t side) {
    taken = static_cast<uint8_t>(taken & ~callBit(up, side));
    if ((taken & sideBits(up)) == 0) taken = static_cast<uint8_t>(taken & ~(up ? UP_BITS : DOWN_BITS));
}

// A peer that served a call at its floor keeps it noted until its door there closes again, should that door
// never have opened. Once another car's door opens there heading the call's way, the call is served whatever
// that peer's door did: its hold of that side goes (the whole of the call's note with the last side), so that
// a loss of that peer, or its leaving group service, opens no call served twice.
void forgetServedHold(uint8_t& taken, bool up, int32_t side) {
    if ((taken & openedBit(up)) != 0) forgetSide(taken, up, side);
}

// A peer standing at the floor with that side's door open and not heading the other way answers a press
// there: a lamp this elevator lit for the call and holds nothing of goes out. Heading the call's way (out of
// group service: not heading the other way, but with a direction) it serves the call there: it may have taken
// and served it between two of its records, announcing nothing. With no direction it may leave the other way
// without the call, which it opened again as this elevator left group service. Whatever this elevator has
// of the call goes with its lamps, a call registered here too (two cars that both took a call keep it as
// their own, and a car the group cannot use registers group calls for itself): no car serves it again.
// The sides the peer requests stand in the group; its opening of another side counts for that side.
void releaseServedAtPeer(GroupControl* me, const group_control::PeerCalls& calls, int32_t floor, bool up,
                         uint8_t requestedSides) {
    const uint8_t pastOpen = me->takenPastOpenPeer[floor];
    if (!standsAt(calls, floor)) return;
    const auto openOn = [&](int32_t side) {
        return doorOf(calls, side) == GROUP_DOOR_NOT_CLOSED && (requestedSides & callBit(up, side)) == 0;
    };
    if (calls.status == (up ? GROUP_STATUS_DOWN : GROUP_STATUS_UP)) {
        for (const int32_t side : SIDES) {
            if (model() == MODEL_ENTRANCE && openOn(side)) relightKept(me, floor, up, side);
        }
        return;
    }
    const bool serves = (!GroupControl_isInElevatorEnable(me) && calls.status != GROUP_STATUS_IDLE_OPEN) ||
                        calls.status == (up ? GROUP_STATUS_UP : GROUP_STATUS_DOWN);
    for (const int32_t side : SIDES) {
        if (!openOn(side)) continue;
        const uint8_t bit = callBit(up, side);
        uint8_t& request = groupRequests(me, up, side)[floor];
        int8_t& state = callStates(me, up, side)[floor];
        // A call taken while this door already stood open there is not served by it, nor is its request once
        // this car handed it back to the group.
        const bool past = (pastOpen & bit) != 0;
        if (serves && !past && (request == 1 || state != GROUPCONTROL_CALL_NONE)) {
            releaseServed(me, floor, up, side);
            continue;
        }
        // A call another peer took stands until a car heading its way opens there: its lamp stays lit. So too
        // where this peer heads its way: the other may have taken it past this open door (left to the group,
        // held by the safety chain say), and it lets the call go itself once this door serves it.
        if ((calls.other[floor] & announcedBit(up)) != 0) continue;
        if (!serves) relightKept(me, floor, up, side);
        putOutLamps(me, floor, up, side);
    }
}

// The peer no longer announces a call it took on the sides this elevator knew it on: where this car serves
// that call at its floor now, or stands there with that side's door open and no direction, its opening is what
// the peer let the call go for, and a group lamp this elevator lit for it goes out (the peer, which never lit
// it, leaves it; the switch-off of the peer's own lamp may reach a panel before this elevator's switch-on did).
// A side the peer still requests stands in the group.
void putOutServedHere(GroupControl* me, const group_control::PeerCalls& calls, int32_t floor, bool up,
                      uint8_t requestedSides) {
    const uint8_t taken = calls.taken[floor];
    if ((taken & announcedBit(up)) == 0) return;
    for (const int32_t side : SIDES) {
        const uint8_t bit = callBit(up, side);
        if ((taken & bit) == 0 || (requestedSides & bit) != 0) continue;
        if (!servesAtFloorNow(me, floor, up, side) && !openDoorAnswers(me, floor, up, side)) continue;
        putOutLamps(me, floor, up, side);
    }
}

bool hasLandingNode(int32_t floor, int32_t side) {
    for (int32_t node = 1; node < FLOOR_NODE_ENTRIES; ++node) {
        const FloorNodeEntry& entry = storeParam.floorNodeTable[node];
        if (entry.flrNo == floor && entry.flrSi == side) return true;
    }
    return false;
}

// A peer announcing a call this elevator knows on no side, while this car serves the floor heading the call's
// way on a side (its door open there, or about to open at its arrival), took it on another side: a press of the
// side served here is answered by this opening. Those other sides are noted, so that a loss of the peer opens
// none served here. With no side served here, none is noted (the call opens on every side).
uint8_t sidesNotServedHere(const GroupControl* me, int32_t floor, bool up) {
    uint8_t served = 0;
    uint8_t others = 0;
    for (const int32_t side : SIDES) {
        if (servesAtFloorNow(me, floor, up, side))
            served = static_cast<uint8_t>(served | callBit(up, side));
        else if (hasLandingNode(floor, side))
            others = static_cast<uint8_t>(others | callBit(up, side));
    }
    return served != 0 ? others : 0;
}

// Opens the call of that floor and direction on the sides the peer's bits name; true when a request opened.
// A call this elevator never had (it was out of service when the call came) opens on every side of the
// floor that has landing buttons.
bool reopen(GroupControl* me, const group_control::PeerCalls& calls, int32_t floor, bool up) {
    const uint8_t taken = calls.taken[floor];
    // Not announced, or the other peer announces the call too: it serves it. Sides the peer keeps as calls of
    // its own (it let the call go before it stood at the floor, as the other announced it) are its alone.
    const bool announced = (taken & announcedBit(up)) != 0;
    const bool kept = !announced && (taken & sideBits(up)) != 0;
    if (!kept && (!announced || (calls.other[floor] & announcedBit(up)) != 0)) return false;
    // The sides noted with the announcement; with none, those of a press of this car's own panel handed to
    // the group (noted on no side, as it stays open here): only a call this elevator had on no side at all
    // opens on every side.
    uint8_t sides = taken & sideBits(up);
    if (sides == 0) sides = me->handedOwnLamps[floor] & sideBits(up);
    bool reopened = false;
    for (const int32_t side : SIDES) {
        if (sides != 0 ? (sides & callBit(up, side)) == 0 : !hasLandingNode(floor, side)) continue;
        // A call this elevator has for itself is served here anyway; so is a call this car serves at its floor
        // now (its door of that side open there heading the call's way, or about to open at its arrival): a
        // group lamp this elevator lit for the peer's call goes out with that opening, which cleared nothing here.
        if (callStates(me, up, side)[floor] >= GROUPCONTROL_CALL_HERE) continue;
        if (servesAtFloorNow(me, floor, up, side)) {
            putOutLamps(me, floor, up, side);
            continue;
        }
        uint8_t& request = groupRequests(me, up, side)[floor];
        reopened = reopened || request == 0;
        request = 1;
        // The call stands in the group again: its lamp is lit until a car serves it.
        setLamp(me, floor, side, groupLampKind(up), 1);
    }
    return reopened;
}

void announceReopened(GroupControl* me, const group_control::PeerCalls& calls) {
    LcdMenu_trace(me->itsLcdMenu, "Calls of elevator %d open again", TRACE_LEVEL, calls.elevator);
    controller::send(me->itsElevatorControl, evPosSetFloorChanged_create());
}

bool inMask(uint8_t mask, int bit) { return (mask & (1u << bit)) != 0; }

// A peer in service that lets a call go before it stands at the floor, neither serving it nor handing it back,
// while the other peer announces it, keeps the sides it had as calls of its own (both cars serve a call both
// took): they stay noted, without the announcement, until its door of that side opens at the floor, so that
// they open again if its link is lost or it starts anew before. A side it requests it handed back; the
// other side, let go as the other peer announces the call, it keeps.
uint8_t keptSides(const group_control::PeerCalls& calls, int32_t floor, bool up, uint8_t requestedSides) {
    const uint8_t taken = static_cast<uint8_t>(calls.taken[floor] & ~requestedSides);
    if (calls.status == 0) return 0;
    const bool announced = (taken & announcedBit(up)) != 0;
    const bool there = isThere(calls, floor);
    const bool letGo = announced && !there && (calls.other[floor] & announcedBit(up)) != 0;
    if (!letGo && announced) return 0;
    uint8_t kept = static_cast<uint8_t>(taken & sideBits(up));
    for (const int32_t side : SIDES) {
        if (there && doorOf(calls, side) == GROUP_DOOR_NOT_CLOSED)
            kept = static_cast<uint8_t>(kept & ~callBit(up, side));
    }
    return kept;
}

}  // namespace

namespace group_control {

void notePeerCalls(GroupControl* me, const PeerCalls& calls, const PeerCallMasks& masks) {
    bool reopened = false;
    for (int bit = 0; bit < GROUPCONTROL_MASK_FLOORS; ++bit) {
        const int32_t floor = floorOfMaskBit(bit);
        if (floor == 0) continue;
        for (const bool up : {true, false}) {
            uint8_t& taken = calls.taken[floor];
            forgetPastOpenPeers(me, floor, up);
            // The peer's door open there heading the call's way serves it: the other peer's hold of it goes.
            uint8_t& otherTaken = (calls.taken == me->elevator2Taken ? me->elevator3Taken : me->elevator2Taken)[floor];
            const bool headingHere =
                standsAt(calls, floor) && calls.status == (up ? GROUP_STATUS_UP : GROUP_STATUS_DOWN);
            for (const int32_t side : SIDES) {
                if (headingHere && doorOf(calls, side) == GROUP_DOOR_NOT_CLOSED) forgetServedHold(otherTaken, up, side);
            }
            if (inMask(up ? masks.SQup : masks.SQdw, bit)) {
                // The peer took the call on the sides this elevator had it on when the peer first announced it;
                // those go here. A press of another side after that stays open: the peer may not know it. Nor
                // may it know a call of this car's own panel handed to the group (no peer hears that panel): its
                // record may not have reached the peer before the peer took the other side, so it stays open
                // until the peer's door of that side opens there; so does a request of this elevator's the peer
                // may not have heard, as this elevator announced the call taken too.
                const bool first = (taken & announcedBit(up)) == 0;
                // Out of group service in its record before, the peer heard none of this car's requests: it took
                // the call on the sides it knew itself. Its next announcement, after this car's record, names them.
                const uint8_t peerBit = calls.taken == me->elevator2Taken ? PEER_BIT_ELEVATOR2 : PEER_BIT_ELEVATOR3;
                if (first && (me->peersOutBefore & peerBit) != 0) continue;
                const uint8_t sides = static_cast<uint8_t>(
                    first ? knownSides(me, up, floor) & ~me->handedOwnLamps[floor] & ~unheardRequests(me, up, floor)
                          : taken & sideBits(up));
                const bool unknown = first && knownSides(me, up, floor) == 0 &&
                                     (me->handedOwnLamps[floor] & sideBits(up)) == 0;
                const uint8_t noted = unknown ? sidesNotServedHere(me, floor, up) : sides;
                taken = static_cast<uint8_t>((taken & ~openedBit(up)) | announcedBit(up) | noted);
                for (const int32_t side : SIDES) {
                    if ((sides & callBit(up, side)) != 0) releaseCall(me, floor, up, side);
                }
                // Its door open there heading the call's way answers the call on that side, whether the peer
                // took it on that side or not (it may announce it still for the other side): a lamp this
                // elevator lit for it and holds nothing of goes out, and a handed press left open here is
                // served (unless it was handed past that open door).
                const uint32_t heading = up ? GROUP_STATUS_UP : GROUP_STATUS_DOWN;
                for (const int32_t side : SIDES) {
                    if (!standsAt(calls, floor) || calls.status != heading ||
                        doorOf(calls, side) != GROUP_DOOR_NOT_CLOSED)
                        continue;
                    const uint8_t sideBit = callBit(up, side);
                    const bool handedOpen = (me->handedOwnLamps[floor] & sideBit) != 0 &&
                                            (me->takenPastOpenPeer[floor] & sideBit) == 0 && (sides & sideBit) == 0;
                    if (handedOpen)
                        releaseServed(me, floor, up, side);
                    else
                        putOutLamps(me, floor, up, side);
                }
                continue;
            }
            const bool requestedMain = inMask(up ? masks.RQup : masks.RQdw, bit);
            const bool requestedSecondary = inMask(up ? masks.LQup : masks.LQdw, bit);
            const bool requested = requestedMain || requestedSecondary;
            const uint8_t requestedSides =
                static_cast<uint8_t>((requestedMain ? callBit(up, DOOR_SIDE_MAIN) : 0) |
                                     (requestedSecondary ? callBit(up, DOOR_SIDE_SECONDARY) : 0));
            // A peer that hands back one side of a call it took and let the other go at its stop served that one.
            const bool letGoSides = !requested || (taken & sideBits(up) & ~requestedSides) != 0;
            if (calls.status == 0 && !requested && GroupControl_isInElevatorEnable(me)) {
                reopened = reopen(me, calls, floor, up) || reopened;
            } else if (calls.status != 0 && letGoSides && (taken & announcedBit(up)) != 0 &&
                       (calls.other[floor] & announcedBit(up)) == 0) {
                if (putOutServed(me, calls, floor, up, requestedSides)) continue;
                reopened = letGo(me, calls, floor, up, requestedSides) || reopened;
            } else if (calls.status != 0 && requestedSides != sideBits(up)) {
                releaseServedAtPeer(me, calls, floor, up, requestedSides);
            }
            if (calls.status != 0) putOutServedHere(me, calls, floor, up, requestedSides);
            taken = static_cast<uint8_t>((taken & ~(up ? UP_BITS : DOWN_BITS)) |
                                         keptSides(calls, floor, up, requestedSides));
        }
    }
    if (reopened) announceReopened(me, calls);
    // A peer out of group service holds no call: a side it took after its last record (killed before the next)
    // is noted nowhere here, but the group lamp it lit on this panel shows it.
    if (calls.status == GROUP_STATUS_OUT_OF_GROUP) reopenLitCalls(me, calls);
}

void leaveToPeerAt(GroupControl* me, int8_t floor, int32_t dir, int32_t side) {
    const int32_t peer = peerAnsweringAt(me, floor, dir, side);
    if (peer == 0 || !isFloor(floor) || !isSide(side)) return;
    const bool up = dir == GROUPCONTROL_DIR_UP;
    uint8_t& taken = (peer == 2 ? me->elevator2Taken : me->elevator3Taken)[floor];
    taken = static_cast<uint8_t>((taken & ~openedBit(up)) | announcedBit(up) | callBit(up, side));
}

void leaveToDrivingPeer(GroupControl* me, int8_t floor, int32_t dir, int32_t side) {
    if (!isFloor(floor) || !isSide(side)) return;
    const bool up = dir == GROUPCONTROL_DIR_UP;
    const uint8_t code = GroupControl_toLevelCode(floor);
    const std::pair<uint8_t*, uint8_t> peers[] = {{me->elevator2Taken, me->elevator2SetFloor},
                                                  {me->elevator3Taken, me->elevator3SetFloor}};
    for (const auto& [peerTaken, setFloor] : peers) {
        uint8_t& taken = peerTaken[floor];
        if (setFloor == code && (taken & announcedBit(up)) != 0)
            taken = static_cast<uint8_t>(taken | callBit(up, side));
    }
}

// A call a peer took whose side this car serves with its own opening (a car call, say, heading the call's way)
// does not stand in the group again when the peer lets it go without opening that side, nor when its link
// is lost. With no side of it left, nothing of it is noted. A group lamp this elevator lit for it goes out with
// that opening: the clearing of this car's stop put out only the calls it held, and the peer may never see the
// door open (its copy restarts, say).
void forgetPeerSidesServedHere(GroupControl* me, int32_t floor, bool up, int32_t side) {
    if (!isFloor(floor) || !isSide(side)) return;
    forgetPeerSides(me, floor, up, side);
    putOutLamps(me, floor, up, side);
}

void forgetPeerSides(GroupControl* me, int32_t floor, bool up, int32_t side) {
    for (uint8_t* peerTaken : {me->elevator2Taken, me->elevator3Taken}) forgetSide(peerTaken[floor], up, side);
}

void reopenPeerCalls(GroupControl* me, const PeerCalls& calls) {
    bool reopened = false;
    if (GroupControl_isInElevatorEnable(me)) {
        const int32_t last = GroupControl_lastStoreFloor();
        for (int32_t floor = 1; floor <= last; ++floor) {
            if (calls.taken[floor] == 0) continue;  // nothing announced: nothing to open
            for (const bool up : {true, false}) reopened = reopen(me, calls, floor, up) || reopened;
        }
    }
    for (int32_t floor = 0; floor < GROUPCONTROL_FLOOR_ENTRIES; ++floor) calls.taken[floor] = 0;
    if (reopened) announceReopened(me, calls);
}

void reopenLitCalls(GroupControl* me, const PeerCalls& calls) {
    const uint32_t thirdStatus = calls.taken == me->elevator2Taken ? me->elevator3Status : me->elevator2Status;
    // The panel of the landing buttons' owner shows no lamp of the group; with an entrance floor a lamp does
    // not name the direction of the call it stands for.
    if (!GroupControl_isInElevatorEnable(me) || thirdStatus != GROUP_STATUS_OUT_OF_GROUP || !showsGroupLamps(me))
        return;
    bool reopened = false;
    for (int32_t floor = 1; isFloor(floor); ++floor) {
        for (const bool up : {true, false}) {
            // A call a peer announced taken stands with it (and opens again when its link is lost).
            const uint8_t announced = announcedBit(up);
            if (((calls.taken[floor] | calls.other[floor]) & announced) != 0) continue;
            for (const int32_t side : SIDES) {
                uint8_t& request = groupRequests(me, up, side)[floor];
                if (request == 1 || callStates(me, up, side)[floor] != GROUPCONTROL_CALL_NONE ||
                    !IoInterface_isFloorLampLit(me->itsIoInterface, static_cast<int8_t>(floor), side,
                                                up ? IO_LAMP_ACK_UP : IO_LAMP_ACK_DOWN))
                    continue;
                // This car serves the call at its floor now (its door of that side open there heading the call's
                // way, or about to open at its arrival): the peer lit the lamp during that stop and would have
                // put it out on seeing the door. It goes out here, as at an arrival.
                if (servesAtFloorNow(me, floor, up, side)) {
                    setLamp(me, floor, side, groupLampKind(up), 0);
                    continue;
                }
                request = 1;
                setLamp(me, floor, side, groupLampKind(up), 1);
                reopened = true;
            }
        }
    }
    if (reopened) announceReopened(me, calls);
}

void putOutStrayLamps(GroupControl* me) {
    for (int32_t floor = 1; isFloor(floor); ++floor) {
        for (const bool up : {true, false}) {
            if (isTakenByLinkedPeer(me, floor, up)) continue;
            for (const int32_t side : SIDES) {
                if (!litHereByOther(me, floor, up, side) || (me->stallLamps[floor] & callBit(up, side)) == 0) continue;
                IoInterface_setFloorLamp(me->itsIoInterface, static_cast<int8_t>(floor), side,
                                         up ? IO_LAMP_ACK_UP : IO_LAMP_ACK_DOWN, 0);
            }
        }
    }
}

void noteStallLamps(GroupControl* me) {
    if (me->stallLampsNoted != 0 || !me->itsIoInterface) return;
    me->stallLampsNoted = 1;
    for (int32_t floor = 0; floor < GROUPCONTROL_FLOOR_ENTRIES; ++floor) {
        me->stallLamps[floor] = 0;
        if (!isFloor(floor)) continue;
        for (const bool up : {true, false}) {
            for (const int32_t side : SIDES) {
                if (IoInterface_isFloorLampLit(me->itsIoInterface, static_cast<int8_t>(floor), side, groupLampKind(up)))
                    me->stallLamps[floor] = static_cast<uint8_t>(me->stallLamps[floor] | callBit(up, side));
            }
        }
    }
}

void noteLampsSeen(GroupControl* me, const PeerCalls& calls) {
    uint8_t* seen = lampsSeen(me, calls);
    seen[0] = calls.floor;
    seen[1] = 0;
    for (int32_t floor = 1; isFloor(floor) && me->itsIoInterface; ++floor) {
        if (!standsAt(calls, floor)) continue;
        for (const bool up : {true, false}) {
            for (const int32_t side : SIDES) {
                if (IoInterface_isFloorLampLit(me->itsIoInterface, static_cast<int8_t>(floor), side, groupLampKind(up)))
                    seen[1] = static_cast<uint8_t>(seen[1] | callBit(up, side));
            }
        }
    }
}

}  // namespace group_control
