// GroupControl: the landing calls of this elevator and the group of up to three elevators around them. It
// keeps per floor, direction and door side whether a landing call is registered here, given to this elevator
// by the group or open in the group; lights the acknowledge lamps; exchanges its status with the peers;
// decides which elevator serves a call; drives the position indicators and landing signals; follows the
// elevator's admission to group service and accepts landing-call inputs. Its root has five orthogonal
// regions (GroupControlStatechart.def lists their state words in order).
#pragma once

#include <cstdint>

#include "controller/car/DoorCodes.h"
#include "controller/car/GroupRecordCodes.h"
#include "controller/system/ControllerClass.h"

#define GROUPCONTROL_LINKS(X)        \
    X(GroupControl, IoInterface)     \
    X(GroupControl, ElevatorControl) \
    X(GroupControl, Supervision)     \
    X(GroupControl, ControlFunction) \
    X(GroupControl, LcdMenu)

// Entries of the per-floor call arrays (index 0 carries no floor) and of the queue.
constexpr int GROUPCONTROL_FLOOR_ENTRIES = 15;
constexpr int GROUPCONTROL_QUEUE_SLOTS = 10;
constexpr int GROUPCONTROL_MASK_FLOORS = 8;  // group floors carried by the masks of the group message

// Side codes of the store: 0 secondary, 1 main.
// Direction codes: landing-call events carry 0 up, 1 down (own buttons), 9 key switch, 2 up, 3 down (group);
// the store's operations take 2 up and 1 or 3 down as each states.
constexpr int32_t GROUPCONTROL_DIR_OWN_UP = 0;
constexpr int32_t GROUPCONTROL_DIR_OWN_DOWN = 1;
constexpr int32_t GROUPCONTROL_DIR_UP = 2;
constexpr int32_t GROUPCONTROL_DIR_DOWN = 3;
constexpr int32_t GROUPCONTROL_DIR_KEY_SWITCH = 9;
constexpr int32_t GROUPCONTROL_DIR_EITHER = 0;  // getCallSidesHere, clearCalls: both directions

// Call states of the four call arrays.
constexpr int8_t GROUPCONTROL_CALL_NONE = 0;
constexpr int8_t GROUPCONTROL_CALL_HERE = 1;   // registered here
constexpr int8_t GROUPCONTROL_CALL_GIVEN = 2;  // given to this elevator by the group
constexpr int8_t GROUPCONTROL_CALL_BOTH = 3;

// Bits of the calls a peer took (elevator2Taken, elevator3Taken): the direction it announces, and the sides
// this elevator knew the call on.
constexpr uint8_t GROUPCONTROL_TAKEN_UP_MAIN = 1;
constexpr uint8_t GROUPCONTROL_TAKEN_UP_SECONDARY = 2;
constexpr uint8_t GROUPCONTROL_TAKEN_DOWN_MAIN = 4;
constexpr uint8_t GROUPCONTROL_TAKEN_DOWN_SECONDARY = 8;
constexpr uint8_t GROUPCONTROL_TAKEN_UP = 16;
constexpr uint8_t GROUPCONTROL_TAKEN_DOWN = 32;
// The peer stood at the floor with its door open after it gave up the announcement: it served the call.
constexpr uint8_t GROUPCONTROL_TAKEN_UP_OPENED = 64;
constexpr uint8_t GROUPCONTROL_TAKEN_DOWN_OPENED = 128;

// Which calls GroupControl_clearCalls cancels.
constexpr int32_t GROUPCONTROL_CLEAR_SECONDARY = 0;
constexpr int32_t GROUPCONTROL_CLEAR_MAIN = 1;
constexpr int32_t GROUPCONTROL_CLEAR_BOTH_SIDES = 2;
constexpr int32_t GROUPCONTROL_CLEAR_ALL = 4;        // every floor, lamps of stored calls off
constexpr int32_t GROUPCONTROL_CLEAR_ALL_LAMPS = 5;  // every floor, every call lamp off

// Results of GroupControl_allocateCall.
constexpr int32_t GROUPCONTROL_ALLOCATE_OTHER = 0;
constexpr int32_t GROUPCONTROL_ALLOCATE_HERE = 1;
constexpr int32_t GROUPCONTROL_ALLOCATE_CANNOT = 2;

struct GroupControl {
    RiCReactive ric_reactive;
    uint8_t queueFloor[GROUPCONTROL_QUEUE_SLOTS];  // call queue of the queue model; 0 empty, packed to slot 0
    int8_t callStateDownSecondary[GROUPCONTROL_FLOOR_ENTRIES];  // per floor: 0 none, 1 here, 2 given, 3 both
    int8_t callStateDownMain[GROUPCONTROL_FLOOR_ENTRIES];
    int8_t callStateUpSecondary[GROUPCONTROL_FLOOR_ENTRIES];
    int8_t callStateUpMain[GROUPCONTROL_FLOOR_ENTRIES];
    uint32_t elevator2DoorStL;  // door bytes 5 and 4 of Elevator2's last status record
    uint32_t elevator2DoorStR;
    uint8_t elevator2Floor;     // its floor, as a level code
    uint8_t elevator2PrioNo;    // its priority number
    uint8_t elevator2SetFloor;  // its target floor, as a level code
    uint32_t elevator2Status;   // its status byte (GroupStatus); GROUP_STATUS_OUT_OF_GROUP while its link is lost
    uint32_t elevator3DoorStL;  // the same for Elevator3
    uint32_t elevator3DoorStR;
    uint8_t elevator3Floor;
    uint8_t elevator3PrioNo;
    uint8_t elevator3SetFloor;
    uint32_t elevator3Status;
    // Bit 1 Elevator2, bit 2 Elevator3: the peer's last record taken said it was out of group service
    // (peersOutInRecord), and so did the one before that (peersOutBefore); both set as its link is lost.
    uint8_t peersOutInRecord;
    uint8_t peersOutBefore;
    int8_t callFloor;                                               // floor of the last landing-call event taken
    uint8_t groupRequestDownSecondary[GROUPCONTROL_FLOOR_ENTRIES];  // 1 = open request in the group
    uint8_t groupRequestDownMain[GROUPCONTROL_FLOOR_ENTRIES];
    uint8_t groupRequestUpSecondary[GROUPCONTROL_FLOOR_ENTRIES];
    uint8_t groupRequestUpMain[GROUPCONTROL_FLOOR_ENTRIES];
    uint8_t peerTargetCode;  // targetCallCode of the last second half received from either peer
    uint8_t ownPrioNo;       // this elevator's priority number
    uint8_t sentPrioNo;      // ownPrioNo in the last group message sent: the one the peers hold
    int32_t elevator2Link;   // link progress: 0 nothing, 1 first half first, 2 second half first, 3 both
    int32_t elevator3Link;
    int32_t queueSide[GROUPCONTROL_QUEUE_SLOTS];  // door side of each queue slot; 3 when empty
    int32_t callSide;                             // side of the last landing-call event
    uint8_t arrivalCountSecondary;                // cycles of the arrival signals
    uint8_t arrivalCountMain;
    int8_t flashFloor;  // floor of the running call-acknowledge flash
    int32_t flashSide;  // side and direction of the running call-acknowledge flash
    int32_t flashDir;
    int32_t callDir;         // direction of the last landing-call event
    uint8_t ownNumberKnown;  // 1 once the host has passed the elevator number; no record goes out before
    // Per floor, the calls each peer announced as taken (its SQ masks) with the door sides this elevator knew
    // them on: bits GROUPCONTROL_TAKEN_*. They are open again when the link to that peer is lost, also after
    // the peer served one while it stands at the floor with its door not yet closed again.
    uint8_t elevator2Taken[GROUPCONTROL_FLOOR_ENTRIES];
    uint8_t elevator3Taken[GROUPCONTROL_FLOOR_ENTRIES];
    // Per floor, the group's lamps (kinds 2 and 3) this elevator switched on last: bits
    // GROUPCONTROL_TAKEN_{UP,DOWN}_{MAIN,SECONDARY}. A peer that served such a call may have put the lamp out
    // before this elevator's switch-on reached the panels, so this elevator puts it out again then.
    uint8_t groupLampsLit[GROUPCONTROL_FLOOR_ENTRIES];
    // Per floor, the calls registered here that went to the group with their own lamps (kinds 0 and 1) left
    // lit: the same bits. The lamps go out when a peer serves the call.
    uint8_t handedOwnLamps[GROUPCONTROL_FLOOR_ENTRIES];
    // Per floor, the calls this elevator took while a peer stood at the floor with that side's door not closed,
    // heading the call's way: the same bits. That peer left the call to the group (it cannot serve it, held by
    // its safety chain say), so its door standing open there does not serve it; once seen closed, it may. So
    // too for a call registered here and handed to the group while a peer's door stood open there not heading
    // the other way: no peer heard it, and that door may be closing for good.
    uint8_t takenPastOpenPeer[GROUPCONTROL_FLOOR_ENTRIES];
    // Per floor, the calls this elevator announced taken in a record while a peer announced them too: bits
    // GROUPCONTROL_TAKEN_UP and _DOWN. That peer keeps the sides it had as calls of its own and announces them
    // no more, also once this elevator handed the call back to the group. Forgotten once neither announces it.
    uint8_t takenWithPeer[GROUPCONTROL_FLOOR_ENTRIES];
    // Per floor, the sides of this elevator's open group requests (bits GROUPCONTROL_TAKEN_{UP,DOWN}_{MAIN,
    // SECONDARY}) its records carried only while announcing the call of that direction taken there: a peer
    // takes no request from such a record, so no peer may have heard them. Each shifted by 4: heard (a record
    // carried it without that announcement, or a peer's record requests it too). An open request with neither
    // bit: no record carried it yet.
    uint8_t unheardRequests[GROUPCONTROL_FLOOR_ENTRIES];
    // The calls this car cleared at floor `unopenedFloor` for a door opening there that has not been seen yet:
    // the same bits, and each shifted by 4 for a call registered here. A door of that side seen open serves
    // them; held shut by the safety chain instead, they go back to the group.
    int8_t unopenedFloor;
    uint8_t unopenedCalls;
    // The first halves of each peer's records read since its link last became linked, the ones passed over
    // before it included (counted up to 255).
    uint8_t elevator2LinkedRecords;
    uint8_t elevator3LinkedRecords;
    // The events of each peer's newest record handed to this elevator and not read yet: [0] its first half,
    // [1] its second half; null once read. Of a backlog of a peer's records the link takes only the newest.
    const void* elevator2NewestHalves[2];
    const void* elevator3NewestHalves[2];
    // Each peer's records handed to this elevator and not read yet (counted up to 255; 0 once the newest is read),
    // and the ones its link, waiting for a record, passed over as past.
    uint8_t elevator2QueuedRecords;
    uint8_t elevator3QueuedRecords;
    uint8_t elevator2PassedRecords;
    uint8_t elevator3PassedRecords;
    // Per peer, the floor byte of its last record read and the group's lamps of that floor lit on this panel
    // as that record was read (bits GROUPCONTROL_TAKEN_{UP,DOWN}_{MAIN,SECONDARY}). A peer's output is set on
    // the panel as it comes and its record is read after: a lamp lit since the last record may be the peer's
    // switch-on of a press that a record sent before it, read with it, had not heard yet.
    uint8_t elevator2LampsSeen[2];
    uint8_t elevator3LampsSeen[2];
    // Per floor, the group's lamps lit on this panel (bits GROUPCONTROL_TAKEN_{UP,DOWN}_{MAIN,SECONDARY}) as
    // this copy found a stall's backlog, once `stallLampsNoted`: the peers' switches sent during the stall are
    // set on the panel as the copy runs again. Only those may be left lit for a call served meanwhile
    // (group_control::putOutStrayLamps); a lamp lit since is a press made after the stall, its request on its way.
    uint8_t stallLamps[GROUPCONTROL_FLOOR_ENTRIES];
    uint8_t stallLampsNoted;
    GROUPCONTROL_LINKS(CONTROLLER_LINK_FIELD)
#define STATE_WORD(name) int32_t name;
#include "controller/car/GroupControlStatechart.def"
};

CONTROLLER_CLASS_DECLARE(GroupControl)
GROUPCONTROL_LINKS(CONTROLLER_LINK_DECLARE)
bool GroupControl_isInRoot(const GroupControl* me);

// Plain operations other classes call; all run on the main task's thread.
// The landing-call store (GroupControlCallStore.cpp, GroupControlCallSearch.cpp).
void GroupControl_clearCalls(GroupControl* me, int32_t which, int32_t dir);
void GroupControl_takeCall(GroupControl* me, int8_t floor, int32_t dir);
void GroupControl_publishAllocatedCalls(GroupControl* me);
void GroupControl_releaseOppositeCalls(GroupControl* me, int8_t floor, int32_t dir);
void GroupControl_registerDownCall(GroupControl* me, int8_t floor, int32_t side);
// The calls and open requests of every floor that has no door any more (CarState_hasDoor) are cleared with their
// lamps; a call whose node is gone while its floor keeps a door stays, to be served there.
void GroupControl_clearCallsWithoutDoor(GroupControl* me);
// This car gives up its landing calls without serving them. While a peer is in group service every call
// registered here or given to this elevator goes back to the group as an open request with its lamps lit,
// the peers hear so at once, and the result is true; keepRequests false then empties the store (the car
// leaves group service). Without a peer in service nothing changes and the result is false.
bool GroupControl_handCallsToGroup(GroupControl* me, bool keepRequests);
// In a group (group operation running, a collective model), whether or not a peer is in service: every call
// registered here or given to this elevator becomes an open request of the group, its lamps lit, and the
// peers hear so at once; a peer in service then takes it, or this car once it serves group calls again.
// False outside a group, where nothing changes.
bool GroupControl_leaveCallsToGroup(GroupControl* me);
// This car's door of that side (1 main, 0 secondary) stands open at its floor: the calls cleared there for
// that side are served, and so are the peers' calls of that side there in the car's next direction.
void GroupControl_noteDoorOpened(GroupControl* me, int32_t side);
// A landing call of this car's floor (dir as the landing-call events give it) is answered by opening that
// side's door, not yet open: the call stands cleared for that opening as one cleared on arrival does.
void GroupControl_noteOpeningForCall(GroupControl* me, int32_t side, int32_t dir);
// The safety chain holds shut a door that was to open at this car's floor: the calls cleared there for the
// opening and not yet served go back to the group while a peer is in service (a call registered here with its
// own lamp lit until a peer serves it), and the peers hear so at once; without one they stand with this car
// again, lit, to be served once its door opens there.
void GroupControl_handBackUnopenedCalls(GroupControl* me);
// Neither peer is in group service (both status bytes GROUP_STATUS_OUT_OF_GROUP): nobody serves this car's calls.
inline bool GroupControl_hasNoPeerInGroup(const GroupControl* me) {
    return me->elevator2Status == GROUP_STATUS_OUT_OF_GROUP && me->elevator3Status == GROUP_STATUS_OUT_OF_GROUP;
}
bool GroupControl_hasNoGroupRequest(const GroupControl* me, int8_t floor, int32_t dir);
uint8_t GroupControl_getGroupRequest(const GroupControl* me, int8_t floor, int32_t dir, int32_t side);
bool GroupControl_hasCallAtCurrentFloor(const GroupControl* me, bool down);
int32_t GroupControl_getCallSidesHere(const GroupControl* me, int32_t dir);
int8_t GroupControl_findCallFloor(const GroupControl* me, int32_t dir, int8_t fromFloor);
int8_t GroupControl_findGroupRequestFloor(const GroupControl* me, int32_t dir, int8_t fromFloor);
int8_t GroupControl_findReverseCall(const GroupControl* me, int32_t dir, int8_t limit);
int8_t GroupControl_findReverseGroupRequest(const GroupControl* me, int32_t dir, int8_t limit);
int8_t GroupControl_getNextQueuedFloor(const GroupControl* me);
int32_t GroupControl_getFreeLandingCallButton(const GroupControl* me, int32_t side, int32_t dir);
// The highest floor the store holds: topFloor, at most the last array entry.
int8_t GroupControl_lastStoreFloor();

// The host has passed the elevator number (IoInterface_setElevatorNumber): the priority number starts from it.
void GroupControl_elevatorNumberKnown(GroupControl* me);

// The group message and the group link (GroupControlGroupMessage.cpp, GroupControlGroupLink.cpp).
constexpr int GROUPCONTROL_MESSAGE_BYTES = 17;
uint8_t GroupControl_toLevelCode(int32_t floor);
int32_t GroupControl_getServiceClass(const GroupControl* me);  // 0 available, 1 unavailable, 2 priority service
constexpr int32_t GROUPCONTROL_SERVICE_AVAILABLE = 0;
constexpr int32_t GROUPCONTROL_SERVICE_UNAVAILABLE = 1;
constexpr int32_t GROUPCONTROL_SERVICE_PRIORITY = 2;
// The record of this elevator as it goes out: byte 0 the elevator number, bytes 1..16 the status.
void GroupControl_buildGroupMessage(GroupControl* me, uint8_t record[GROUPCONTROL_MESSAGE_BYTES]);
void GroupControl_sendGroupMessage(GroupControl* me);
bool GroupControl_isNotPeerTarget(const GroupControl* me, int8_t floor, int32_t dir);
// A half of a peer's record (event `half`, first or second) is queued for this elevator: peer 2 Elevator2,
// 3 Elevator3.
void GroupControl_noteRecordHalfQueued(GroupControl* me, int32_t peer, bool first, const void* half);
void GroupControl_applyPeerRequests(GroupControl* me, uint8_t RQup, uint8_t RQdw, uint8_t LQup, uint8_t LQdw,
                                    uint8_t SQup, uint8_t SQdw, uint8_t targetCallCode);
uint8_t GroupControl_getElevator2Floor(const GroupControl* me);
uint8_t GroupControl_getElevator2SetFloor(const GroupControl* me);
uint32_t GroupControl_getElevator2Status(const GroupControl* me);
uint8_t GroupControl_getElevator3Floor(const GroupControl* me);
uint8_t GroupControl_getElevator3SetFloor(const GroupControl* me);
uint32_t GroupControl_getElevator3Status(const GroupControl* me);
void GroupControl_setElevator2Status(GroupControl* me, uint32_t value);
void GroupControl_setElevator3Status(GroupControl* me, uint32_t value);
int32_t GroupControl_getLinkState(const GroupControl* me);
bool GroupControl_isInGroupFailure(const GroupControl* me);
uint8_t GroupControl_advancePrioNo(GroupControl* me);
int32_t GroupControl_getPeerOpenDoorSide(const GroupControl* me);
int32_t GroupControl_getParkOpenSide(const GroupControl* me, int32_t side);

// Call allocation (GroupControlAllocation.cpp).
int32_t GroupControl_allocateCall(GroupControl* me, int8_t floor, int32_t dir);
// Peers standing at the floor with the door of that side open or openable. checkOnly: 500 when a peer's door
// is open there, else 0. Otherwise the smallest PrioNo of those peers (0 is a PrioNo like any other), or
// GROUPCONTROL_NO_PEER when there is none.
constexpr int32_t GROUPCONTROL_NO_PEER = -1;
constexpr int32_t GROUPCONTROL_PEER_DOOR_OPEN = 500;
int32_t GroupControl_checkPeerDoorsAtFloor(GroupControl* me, int8_t floor, int32_t dir, int32_t side, bool checkOnly);

// Position indicators (GroupControlIndicators.cpp): each encoder writes the car indicator when
// storeParam.FlrInd selects it and the landing indicators when storeParam.FlrIndFlr does.
void GroupControl_showFloorGray(GroupControl* me, int32_t floor);
void GroupControl_showFloorBinary(GroupControl* me, int32_t floor);
void GroupControl_showFloorOneOfN(GroupControl* me, int32_t floor);
void GroupControl_showFloorOddCode(GroupControl* me, int32_t floor);
void GroupControl_writeCarIndicator(GroupControl* me, uint8_t code);
void GroupControl_writeLandingIndicators(GroupControl* me, uint8_t code);
extern uint8_t lastCarIndicatorCode;  // the codes last written; an unchanged code is not written again
extern uint8_t lastLandingIndicatorCode;

// State tests.
bool GroupControl_isInElevatorEnable(const GroupControl* me);
bool GroupControl_isInElevatorDisable(const GroupControl* me);
