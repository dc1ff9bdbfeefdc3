// What only GroupControl's own source files share: the numbered states and timeouts generated from the
// region tables, the region functions of the root and the helpers the regions share.
#pragma once

#include <cstdint>

#include "controller/car/GroupControl.h"

// The numbered states, one enum a region, and the timeouts, from the tables (see StatechartStates.h).
#define STATECHART_CLASS GroupControl
#define STATECHART_TABLE "controller/car/GroupControlStatechart.def"
#include "controller/system/StatechartStates.h"

// The regions of the root in entry and dispatch order, from the table's ROOT_REGION rows: each has its
// default entry and its dispatch.
#define ROOT_REGION(region, first, last, nullStep)       \
    void GroupControl_##region##Entry(GroupControl* me); \
    int GroupControl_##region##Dispatch(GroupControl* me, int16_t id);
#include "controller/car/GroupControlStatechart.def"

// The sub-regions of ElevatorEnable in entry and dispatch order: entry, dispatch, and exit (which cancels
// the sub-region's timers and null steps).
#define GROUPCONTROL_ENABLE_REGIONS(X) \
    X(landingArrows)                   \
    X(arrivalSecondary)                \
    X(arrivalMain)                     \
    X(lampTest)                        \
    X(landingCalls)

#define GROUPCONTROL_ENABLE_REGION_DECLARE(region)                     \
    void GroupControl_##region##Entry(GroupControl* me);               \
    int GroupControl_##region##Dispatch(GroupControl* me, int16_t id); \
    void GroupControl_##region##Exit(GroupControl* me);
GROUPCONTROL_ENABLE_REGIONS(GROUPCONTROL_ENABLE_REGION_DECLARE)
#undef GROUPCONTROL_ENABLE_REGION_DECLARE

namespace group_control {

// Starts the timeout of a waiting state with its delay from the tables.
inline void schedule(GroupControl* me, GroupControlTimeout timeout) {
    controller::scheduleTimeout(me, GroupControl_timeoutMs(timeout), timeout);
}

// Enters a transient state: it is left on the next null step (leaveTransient).
inline void enterTransient(GroupControl* me, int32_t& subState, int32_t& active, int32_t state) {
    controller::enterState(subState, active, state);
    RiCReactive_incNullConfigs(&me->ric_reactive);
}
inline void leaveTransient(GroupControl* me) { RiCReactive_decNullConfigs(&me->ric_reactive); }

}  // namespace group_control

namespace group_control {

// One half of a peer's record as it arrives: the sender, then bytes 1..8 or bytes 9..16.
struct RecordHalf {
    uint8_t elevatorNo;
    uint8_t bytes[8];
};

// The bit of Elevator2 and of Elevator3 in GroupControl::peersOutInRecord and peersOutBefore.
constexpr uint8_t PEER_BIT_ELEVATOR2 = 1;
constexpr uint8_t PEER_BIT_ELEVATOR3 = 2;

// Where the data of one peer are kept.
struct PeerData {
    uint32_t GroupControl::*status;
    uint8_t GroupControl::*floor;
    uint8_t GroupControl::*setFloor;
    uint32_t GroupControl::*doorStR;
    uint32_t GroupControl::*doorStL;
    uint8_t GroupControl::*prioNo;
};

// Checks a half field by field; a bad one is traced and must be dropped.
bool isValidFirstHalf(const GroupControl* me, const RecordHalf& half);
bool isValidSecondHalf(const GroupControl* me, const RecordHalf& half);
// Applies a checked half (only while group operation runs).
void applyFirstHalf(GroupControl* me, const PeerData& peer, const RecordHalf& half);
// Of a checked first half only where the peer stands and goes and its doors (only while group operation runs).
void applyPeerPosition(GroupControl* me, const PeerData& peer, const RecordHalf& half);
// The calls a peer took as this elevator keeps them (GroupControl::elevator2Taken or elevator3Taken), the
// other peer's, the peer's status and its elevator number.
struct PeerCalls {
    uint8_t* taken;
    const uint8_t* other;
    uint32_t status;
    int32_t elevator;
    uint8_t floor;  // the peer's floor and door bytes of its last first half
    uint32_t doorStR;
    uint32_t doorStL;
};
void applySecondHalf(GroupControl* me, const RecordHalf& half, const PeerCalls& calls);

// What the second half of a peer's record says of its calls: the open requests (RQ main side, LQ secondary
// side) and the calls it took (SQ).
struct PeerCallMasks {
    uint8_t RQup, RQdw, LQup, LQdw, SQup, SQdw;
};
// The calls a peer took: its SQ masks noted with the door sides this elevator knows them on. A call it no
// longer announces was served or handed back (its RQ/LQ masks then carry it), except that a peer out of
// group service (status 0) that carries it nowhere dropped it unserved, as a copy does that took the number
// of a lost one before its link timed out: the call is an open group request again, as are all of them
// when the link to the peer is lost. Never when the other peer announces the call too or this elevator has
// it for itself.
void notePeerCalls(GroupControl* me, const PeerCalls& calls, const PeerCallMasks& masks);
void reopenPeerCalls(GroupControl* me, const PeerCalls& calls);
// The peer is lost, or silent for longer than an exchange takes (killed and started anew, say): a call lamp
// lit on this elevator's panel that this elevator holds nothing of may stand for a request the peer had
// registered and lit, its record never sent. In group service, with no third car in it, that call opens in
// the group again, lit, so that a car serves it and its lamp goes out there.
void reopenLitCalls(GroupControl* me, const PeerCalls& calls);
// After a stall this copy's panel took the lamp switch-ons and switch-offs its peers sent meanwhile link by
// link, not in the order they were sent: a group lamp another copy lit may be left lit for a call served
// meanwhile. Once the backlog is read, such a lamp of a call this elevator holds nothing of and no linked peer
// announces taken, lit already as the backlog was found, goes out at this panel (only here): the running copies served that call or hold it as a
// request, which their records brought back here, lit, as a press read from the backlog registers nothing.
void putOutStrayLamps(GroupControl* me);
// Notes the group's lamps lit on this panel as a stall's backlog is found (GroupControl::stallLamps), unless
// noted for a backlog still being read.
void noteStallLamps(GroupControl* me);
// Notes the group's lamps of the peer's floor lit on this panel as its record has been read
// (GroupControl::elevator2LampsSeen): an open door in its next record answers only those.
void noteLampsSeen(GroupControl* me, const PeerCalls& calls);

// Out of group service or held by the safety chain, a press of this elevator's own landing buttons (floor,
// side, dir 0 up, 1 down, 9 key switch) goes to the group as a press at a peer's panel would while another
// car of the group is in service; its lamp here stays lit until a peer serves the call. False when there is
// no such car (or no collective group): the press is this elevator's alone.
bool handPressToGroup(GroupControl* me, int8_t floor, int32_t side, int32_t dir);

// The peer whose door GroupControl_checkPeerDoorsAtFloor (checkOnly false) answers a group call by: 2
// Elevator2, 3 Elevator3, 0 none.
int32_t peerAnsweringAt(const GroupControl* me, int8_t floor, int32_t dir, int32_t side);
// A press this elevator leaves to the peer standing at its floor with that door open or openable (dir 2 up,
// 3 down): noted as a call that peer took on that side, so that it opens again in the group when the link to
// the peer is lost (or the peer leaves service) before its door there is seen open.
void leaveToPeerAt(GroupControl* me, int8_t floor, int32_t dir, int32_t side);
// A press of the call of that direction (GROUPCONTROL_DIR_UP or _DOWN) this car leaves to a peer driving to the
// floor for it, which announced it taken: the press is noted as that peer's on its side, so that if the peer is
// lost before it serves the call, the call opens again on the sides pressed, not on every side.
void leaveToDrivingPeer(GroupControl* me, int8_t floor, int32_t dir, int32_t side);
// This car's door of that side stands open at the floor heading up (up true) or down: the peers' calls of
// that direction and side there are served, no calls of theirs any more.
void forgetPeerSidesServedHere(GroupControl* me, int32_t floor, bool up, int32_t side);
// The peers' notes of that side of the call go (a call of this car's own handed to the group).
void forgetPeerSides(GroupControl* me, int32_t floor, bool up, int32_t side);

// This copy reads the records queued for it during a stall: a linked peer's records since the last exchange
// are far more than it sends meanwhile (so counted till the link takes the peer's next record or loses it).
// The presses read among them were made while this copy stood still.
bool readsStallBacklog(const GroupControl* me);
// The record of peer 2 or 3 being taken is the newest of those queued for this copy during a stall, the
// older ones passed over. The peer may have stopped sending long before (its link to this copy timed out):
// what it did since, it did alone.
bool takesStallNewest(const GroupControl* me, int32_t peer);
// A press read among the records queued during a stall of this copy while a peer is in group service: the
// running copies heard it as it was made and registered or served it.
bool heardByRunningCopies(const GroupControl* me);
// A peer's request for this car's floor and side (up: its direction) while the car stands there in group
// service with that door open and no direction: the car answers it by that opening, as it answers a press
// there (the door held open for it), and takes the request's direction, so that the copy of the request sees
// its door open there heading the call's way, which serves it; true, the request is not stored. False: the
// request stands here.
bool answersRequestAtFloor(GroupControl* me, int32_t floor, bool up, int32_t side);

// In the emergency-stop call block the landing calls of this car wait for it while no other car of the
// group is in service; as soon as one is, they go to the group with their lamps lit (and the car drops its
// landing-call order).
void handOverInCallBlock(GroupControl* me);

}  // namespace group_control
