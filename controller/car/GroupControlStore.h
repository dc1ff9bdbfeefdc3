// The landing-call store seen from GroupControl's own sources: which entries a floor and side select, the
// range checks every floor and side passes before it indexes the store, and the call models.
#pragma once

#include <cstdint>

#include "controller/car/GroupControl.h"

namespace group_store {

// storeParam.ctrlstm, read at every use.
constexpr int8_t MODEL_QUEUE = 0;
constexpr int8_t MODEL_COLLECTIVE = 1;
constexpr int8_t MODEL_ENTRANCE = 2;  // collective with an entrance floor
constexpr int8_t MODEL_DIRECT = 3;
int8_t model();
bool isCollective();  // models 1, 2 and 3 keep the call arrays

// The two sides in the order the store visits them: main side first.
constexpr int32_t SIDES[] = {DOOR_SIDE_MAIN, DOOR_SIDE_SECONDARY};

constexpr bool isSide(int32_t side) { return side == DOOR_SIDE_MAIN || side == DOOR_SIDE_SECONDARY; }
// A floor that indexes the store: 1..topFloor, at most the last array entry.
bool isFloor(int32_t floor);

int8_t* callStates(GroupControl* me, bool up, int32_t side);
const int8_t* callStates(const GroupControl* me, bool up, int32_t side);
uint8_t* groupRequests(GroupControl* me, bool up, int32_t side);
const uint8_t* groupRequests(const GroupControl* me, bool up, int32_t side);

// A call of that direction at the floor on either side with a state of at least `minState`.
bool hasCall(const GroupControl* me, bool up, int32_t floor, int8_t minState);
// An open group request of that direction at the floor on either side.
bool hasGroupRequest(const GroupControl* me, bool up, int32_t floor);

// This car claims and takes group calls: it is in group service and available to the group.
bool servesGroupCalls(const GroupControl* me);

// This car serves the call at its floor now: heading the call's way, it stands there with that side's door
// not closed, or its arrival there opens that door next.
bool servesAtFloorNow(const GroupControl* me, int32_t floor, bool up, int32_t side);
// This car stands at the floor in its door zone with that side's door not closed.
bool standsOpenAt(const GroupControl* me, int32_t floor, int32_t side);

// A call registered here or given to this elevator on any floor.
bool hasOwnCalls(const GroupControl* me);

// Landing calls are suspended while the car is fully loaded or a priority service runs.
bool callsSuspended(const GroupControl* me);

// The bit of a call of that direction and side in the per-floor bit sets (GROUPCONTROL_TAKEN_*).
uint8_t callBit(bool up, int32_t side);
// GroupControl::unheardRequests: the bits of the requests a peer heard are the call bits shifted by this.
constexpr int HEARD_SHIFT = 4;
// IoInterface_setFloorLamp through the link (nothing without it); the group's lamps switched on are noted.
void setLamp(GroupControl* me, int32_t floor, int32_t side, int32_t kind, int32_t value);

// The lamps the other elevators show for the open group requests stored here go out.
void switchOffRequestLamps(GroupControl* me);
// Every call lamp of this elevator's own panel goes out (floors 0 to 16).
void switchOffOwnCallLamps(GroupControl* me);

// This elevator's floor of the group floor a mask bit of the group message carries (bit g - 1 for group
// floor g), 0 when the store has no such floor.
int32_t floorOfMaskBit(int bit);

// The hand-over of one call to the group: its group request opens and the part the group gave this elevator
// goes; ownToo: the part registered here goes too, its own lamp left lit until a peer serves the call.
void handOver(GroupControl* me, int32_t floor, bool up, int32_t side, bool ownToo);
// The release of one call a peer took or served: its group request closes, and the part the group gave this
// elevator goes (in group service it stays as a call of its own).
void releaseCall(GroupControl* me, int32_t floor, bool up, int32_t side);

// The own lamp of a call registered here and handed to the group (handedOwnLamps) goes out.
void putOutHandedLamp(GroupControl* me, int32_t floor, bool up, int32_t side);

// Peer 2 or 3 (Elevator2, Elevator3) stands at the floor with that side's door not closed and its next
// direction the call's.
bool isPeerOpenHeadingAt(const GroupControl* me, int32_t peer, int32_t floor, bool up, int32_t side);
// A peer stands at the floor with that side's door not closed and its next direction the call's.
bool peerOpenHeadingAt(const GroupControl* me, int32_t floor, bool up, int32_t side);
// A peer in group service stands at the floor with that side's door not closed, not heading the other way.
bool peerOpenNotBackAt(const GroupControl* me, int32_t floor, bool up, int32_t side);
// The call of that floor, direction and side came here while a peer's door stood open there (past true), or
// not: GroupControl::takenPastOpenPeer.
void notePastOpenPeer(GroupControl* me, int32_t floor, bool up, int32_t side, bool past);

// A peer in group service announced the call taken in its last record (noted per floor from its SQ masks).
bool isTakenByLinkedPeer(const GroupControl* me, int32_t floor, bool up);

// Every call given to this elevator goes back to the group (its group request 1, a state 3 becomes 1, 2
// becomes 0), except at `keepFloor` and `protectedFloor` (0: none).
void returnGivenCalls(GroupControl* me, int32_t keepFloor, int32_t protectedFloor);

}  // namespace group_store
