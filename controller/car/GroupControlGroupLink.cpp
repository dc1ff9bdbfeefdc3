// Region group link of GroupControl: the link to each peer (sending this elevator's record, receiving the two
// halves of the peer's, noticing its silence) and the link status with the group failure.
#include "controller/car/CarState.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/GroupControlStates.h"
#include "controller/car/GroupLinkErrors.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/ErrorCatalogue.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

using group_control::PeerData;
using group_control::RecordHalf;
using group_control::schedule;

namespace {

constexpr int32_t LINK_NONE = 0;
constexpr int32_t LINK_FIRST_HALF = 1;
constexpr int32_t LINK_SECOND_HALF = 2;
constexpr int32_t LINK_BOTH = 3;
constexpr int32_t TRACE_LEVEL = 1;
constexpr int32_t GROUP_ELEVATORS = 3;
// More records of one peer while its link is linked than it sends in that time, delays and bursts
// included, come from a stall of this copy.
constexpr uint8_t STALL_RECORDS = 10;

using ReadHalf = RecordHalf (*)(const GroupControl* me);

template <class Ev>
RecordHalf readFirstHalf(const GroupControl* me) {
    const Ev* e = controller::currentEvent<Ev>(me);
    return {e->elevatorNo,
            {e->status, e->floor, e->setfloor, e->doorStR, e->doorStL, e->PrioNo, e->returnFloorCode, e->byte8}};
}

template <class Ev>
RecordHalf readSecondHalf(const GroupControl* me) {
    const Ev* e = controller::currentEvent<Ev>(me);
    return {e->elevatorNo, {e->RQup, e->RQdw, e->LQup, e->LQdw, e->SQup, e->SQdw, e->targetCallCode, e->byte16}};
}

// The link to one peer: its words, states, timeouts, events and traces.
struct PeerLink {
    int32_t GroupControl::*subState;
    int32_t GroupControl::*active;
    int32_t GroupControl::*waitSubState;
    int32_t GroupControl::*receivingSubState;
    int32_t GroupControl::*link;
    PeerData data;
    uint8_t (GroupControl::*taken)[GROUPCONTROL_FLOOR_ENTRIES];
    uint8_t GroupControl::*linkedRecords;
    const void* (GroupControl::*newestHalves)[2];
    uint8_t GroupControl::*queuedRecords;
    uint8_t GroupControl::*passedRecords;
    int32_t offset;  // the peer's elevator number: the own number plus this, cyclically in 1..3
    GroupControlGroupLinkState wait, send, receiving, gotFirstHalf, gotSecondHalf, linked, lost;
    GroupControlTimeout waitTimeout, sendTimeout, receivingTimeout, linkedTimeout;
    int16_t firstHalfId, secondHalfId;
    ReadHalf readFirst, readSecond;
    const char* firstHalfTrace;
    const char* secondHalfTrace;
};

constexpr PeerLink ELEVATOR2 = {
    &GroupControl::linkElevator2_subState,
    &GroupControl::linkElevator2_active,
    &GroupControl::Elevator2Wait_subState,
    &GroupControl::Elevator2Receiving_subState,
    &GroupControl::elevator2Link,
    {&GroupControl::elevator2Status, &GroupControl::elevator2Floor, &GroupControl::elevator2SetFloor,
     &GroupControl::elevator2DoorStR, &GroupControl::elevator2DoorStL, &GroupControl::elevator2PrioNo},
    &GroupControl::elevator2Taken,
    &GroupControl::elevator2LinkedRecords,
    &GroupControl::elevator2NewestHalves,
    &GroupControl::elevator2QueuedRecords,
    &GroupControl::elevator2PassedRecords,
    1,
    GroupControl_Elevator2Wait,
    GroupControl_Elevator2Send,
    GroupControl_Elevator2Receiving,
    GroupControl_Elevator2GotFirstHalf,
    GroupControl_Elevator2GotSecondHalf,
    GroupControl_Elevator2Linked,
    GroupControl_Elevator2Lost,
    GroupControl_ELEVATOR2_WAIT_TIMEOUT,
    GroupControl_ELEVATOR2_SEND_TIMEOUT,
    GroupControl_ELEVATOR2_RECEIVING_TIMEOUT,
    GroupControl_ELEVATOR2_LINKED_TIMEOUT,
    evSetElevator2Mess1_id,
    evSetElevator2_Mess2_id,
    readFirstHalf<evSetElevator2Mess1>,
    readSecondHalf<evSetElevator2_Mess2>,
    "evSetElevator2Mess1",
    "evSetElevator2_Mess2"};

constexpr PeerLink ELEVATOR3 = {
    &GroupControl::linkElevator3_subState,
    &GroupControl::linkElevator3_active,
    &GroupControl::Elevator3Wait_subState,
    &GroupControl::Elevator3Receiving_subState,
    &GroupControl::elevator3Link,
    {&GroupControl::elevator3Status, &GroupControl::elevator3Floor, &GroupControl::elevator3SetFloor,
     &GroupControl::elevator3DoorStR, &GroupControl::elevator3DoorStL, &GroupControl::elevator3PrioNo},
    &GroupControl::elevator3Taken,
    &GroupControl::elevator3LinkedRecords,
    &GroupControl::elevator3NewestHalves,
    &GroupControl::elevator3QueuedRecords,
    &GroupControl::elevator3PassedRecords,
    2,
    GroupControl_Elevator3Wait,
    GroupControl_Elevator3Send,
    GroupControl_Elevator3Receiving,
    GroupControl_Elevator3GotFirstHalf,
    GroupControl_Elevator3GotSecondHalf,
    GroupControl_Elevator3Linked,
    GroupControl_Elevator3Lost,
    GroupControl_ELEVATOR3_WAIT_TIMEOUT,
    GroupControl_ELEVATOR3_SEND_TIMEOUT,
    GroupControl_ELEVATOR3_RECEIVING_TIMEOUT,
    GroupControl_ELEVATOR3_LINKED_TIMEOUT,
    evSetElevator3_Mess1_id,
    evSetElevator3_Mess2_id,
    readFirstHalf<evSetElevator3_Mess1>,
    readSecondHalf<evSetElevator3_Mess2>,
    "evSetElevator3_Mess1",
    "evSetElevator3_Mess2"};

group_control::PeerCalls peerCalls(GroupControl* me, const PeerLink& peer) {
    const PeerLink& other = &peer == &ELEVATOR2 ? ELEVATOR3 : ELEVATOR2;
    return {me->*peer.taken,       me->*other.taken,
            me->*peer.data.status, (storeParam.elevid - 1 + peer.offset) % GROUP_ELEVATORS + 1,
            me->*peer.data.floor,  me->*peer.data.doorStR,
            me->*peer.data.doorStL};
}

// --- link to one peer ---

void setLeaf(GroupControl* me, const PeerLink& peer, GroupControlGroupLinkState state) { me->*peer.active = state; }

void enterSend(GroupControl* me, const PeerLink& peer) {
    me->*peer.waitSubState = peer.send;
    setLeaf(me, peer, peer.send);
    GroupControl_sendGroupMessage(me);
    schedule(me, peer.sendTimeout);
}

void enterWait(GroupControl* me, const PeerLink& peer) {
    me->*peer.subState = peer.wait;
    schedule(me, peer.waitTimeout);
    enterSend(me, peer);
}

void exitWait(GroupControl* me, const PeerLink& peer) {
    controller::cancelTimeout(me, peer.sendTimeout);
    controller::cancelTimeout(me, peer.waitTimeout);
    me->*peer.waitSubState = 0;
}

void enterReceiving(GroupControl* me, const PeerLink& peer, GroupControlGroupLinkState half) {
    me->*peer.subState = peer.receiving;
    me->*peer.receivingSubState = half;
    setLeaf(me, peer, half);
    schedule(me, peer.receivingTimeout);
    RiCReactive_incNullConfigs(&me->ric_reactive);  // the null step to Linked
}

void exitReceiving(GroupControl* me, const PeerLink& peer) {
    controller::cancelTimeout(me, peer.receivingTimeout);
    RiCReactive_decNullConfigs(&me->ric_reactive);
    me->*peer.receivingSubState = 0;
}

// Only the lost peer's status is cleared: the other peer's link is not in question. The calls it had taken
// go back to the group. Until the link is back the peer hears none of this car's requests (its copy held, say,
// leaving a press it reads from the stall's backlog to the running copies): its first record then counts as
// one out of group service, so that its first announcement closes no request here.
void enterLost(GroupControl* me, const PeerLink& peer) {
    me->*peer.data.status = 0;
    me->*peer.linkedRecords = 0;
    const uint8_t outBit = &peer == &ELEVATOR2 ? group_control::PEER_BIT_ELEVATOR2 : group_control::PEER_BIT_ELEVATOR3;
    me->peersOutInRecord = static_cast<uint8_t>(me->peersOutInRecord | outBit);
    me->peersOutBefore = static_cast<uint8_t>(me->peersOutBefore | outBit);
    group_control::reopenPeerCalls(me, peerCalls(me, peer));
    group_control::reopenLitCalls(me, peerCalls(me, peer));
    if (groupMode == 1 && me->*peer.link > LINK_NONE) {
        controller::send(me, evGroupLinkLost_create());
        groupMode = 0;
    }
    group_control::enterTransient(me, me->*peer.subState, me->*peer.active, peer.lost);
}

void enterLinked(GroupControl* me, const PeerLink& peer) {
    controller::enterState(me->*peer.subState, me->*peer.active, peer.linked);
    // The first exchange after the newest record of a stall's backlog: the backlog is read.
    const bool backlogRead = me->*peer.linkedRecords > STALL_RECORDS && me->*peer.passedRecords == 0;
    me->*peer.linkedRecords = me->*peer.passedRecords;
    me->*peer.passedRecords = 0;
    if (groupMode == 0) controller::send(me, evGroupLinkUp_create());
    groupMode = 1;
    if (me->linkStatus_subState == GroupControl_GroupFailure) controller::send(me, evGroupLinkUp_create());
    schedule(me, peer.linkedTimeout);
    if (group_control::readsStallBacklog(me)) return;
    if (backlogRead) group_control::putOutStrayLamps(me);
    me->stallLampsNoted = 0;  // no backlog left: the next one notes its lamps anew
}

void takeHalf(GroupControl* me, const RecordHalf& half, bool first, const PeerLink& peer) {
    if (first)
        group_control::applyFirstHalf(me, peer.data, half);
    else
        group_control::applySecondHalf(me, half, peerCalls(me, peer));
}

int dispatchPeer(GroupControl* me, int16_t id, const PeerLink& peer) {
    const bool first = id == peer.firstHalfId;
    const bool second = id == peer.secondHalfId;
    RecordHalf half{};
    if (first || second) {
        half = first ? peer.readFirst(me) : peer.readSecond(me);
        const bool valid =
            first ? group_control::isValidFirstHalf(me, half) : group_control::isValidSecondHalf(me, half);
        if (!valid) return 1;
    }
    // A half read while more records of the peer wait behind it than it sends between two exchanges starts a
    // backlog this copy finds after a stall: it and every record of the backlog but the newest are past.
    bool past = false;
    if (first || second) {
        const void*& newest = (me->*peer.newestHalves)[first ? 0 : 1];
        uint8_t& queued = me->*peer.queuedRecords;
        const void* event = me->ric_reactive.currentEvent;
        if (first && queued > 0) --queued;
        past = newest != nullptr && newest != event && (queued > STALL_RECORDS || me->*peer.passedRecords > 0);
        if (newest == event) {
            newest = nullptr;
            if (first) queued = 0;
        }
    }
    const int32_t state = me->*peer.subState;
    if (state == peer.wait) {
        if (controller::isTimeout(me, id, peer.sendTimeout)) {
            group_control::reopenLitCalls(me, peerCalls(me, peer));
            enterSend(me, peer);
            return 1;
        }
        if (controller::isTimeout(me, id, peer.waitTimeout)) {
            exitWait(me, peer);
            enterLost(me, peer);
            return 1;
        }
        if (!first && !second) return 0;
        // After a stall this copy finds every record the peer sent meanwhile queued at once: the link takes
        // the newest, what the peer is and holds now, not the oldest, which tells of calls served long ago (a
        // lamp put out for one of them would darken a newer call's).
        uint8_t& passed = me->*peer.passedRecords;
        if (past && first) group_control::noteStallLamps(me);
        if (past && first && passed < UINT8_MAX) ++passed;
        if (past) return 1;
        exitWait(me, peer);
        LcdMenu_trace(me->itsLcdMenu, "%s", TRACE_LEVEL, first ? peer.firstHalfTrace : peer.secondHalfTrace);
        me->*peer.link = first ? LINK_FIRST_HALF : LINK_SECOND_HALF;
        enterReceiving(me, peer, first ? peer.gotFirstHalf : peer.gotSecondHalf);
        takeHalf(me, half, first, peer);
        return 1;
    }
    if (state == peer.receiving) {
        if (controller::isTimeout(me, id, peer.receivingTimeout)) {
            exitReceiving(me, peer);
            enterLost(me, peer);
            return 1;
        }
        if (id == RiC_NULL_EVENT_ID && me->*peer.link == LINK_BOTH) {
            exitReceiving(me, peer);
            enterLinked(me, peer);
            return 1;
        }
        const int32_t got = me->*peer.receivingSubState;
        if ((got == peer.gotSecondHalf && first) || (got == peer.gotFirstHalf && second)) {
            me->*peer.link = LINK_BOTH;
            me->*peer.receivingSubState = first ? peer.gotFirstHalf : peer.gotSecondHalf;
            setLeaf(me, peer, first ? peer.gotFirstHalf : peer.gotSecondHalf);
            takeHalf(me, half, first, peer);
            return 1;
        }
        return 0;
    }
    if (state == peer.linked) {
        // Far more records between two exchanges than the peer sends meanwhile: this copy ran again after a
        // stall and finds every record sent since queued at once, with the presses made meanwhile. Those
        // presses are judged by where the peer is now, not where it was before the stall: the newer records
        // give its position and doors. Its calls wait for the exchange.
        uint8_t& records = me->*peer.linkedRecords;
        if (first && records < UINT8_MAX) ++records;
        if (first && records > STALL_RECORDS) {
            group_control::noteStallLamps(me);
            group_control::applyPeerPosition(me, peer.data, half);
        }
        if (!controller::isTimeout(me, id, peer.linkedTimeout)) return 0;
        enterWait(me, peer);
        return 1;
    }
    if (state == peer.lost) {
        if (id != RiC_NULL_EVENT_ID) return 0;
        group_control::leaveTransient(me);
        enterWait(me, peer);
        return 1;
    }
    return 0;
}

// --- link status ---

void enterLinkOk(GroupControl* me) {
    controller::enterState(me->linkStatus_subState, me->linkStatus_active, GroupControl_LinkOk);
    controller::send(me, evRestartGroupOutputs_create());
}

void enterFailureRetry(GroupControl* me) {
    me->GroupFailure_subState = GroupControl_FailureRetry;
    me->linkStatus_active = GroupControl_FailureRetry;
    const ElevatorControl* car = me->itsElevatorControl;
    if (car && ElevatorControl_isInIdleSettravel(car) && ElevatorControl_getSetFloor(car) == 0 &&
        Supervision_isInIdle(me->itsSupervision)) {
        LcdMenu_trace(me->itsLcdMenu, "Restart...", TRACE_LEVEL);
    }
    schedule(me, GroupControl_FAILURE_RETRY_TIMEOUT);
}

void exitGroupFailure(GroupControl* me) {
    controller::cancelTimeout(me, GroupControl_FAILURE_WAIT_TIMEOUT);
    controller::cancelTimeout(me, GroupControl_FAILURE_RETRY_TIMEOUT);
    me->GroupFailure_subState = 0;
}

void enterGroupFailure(GroupControl* me) {
    me->linkStatus_subState = GroupControl_GroupFailure;
    LcdMenu_trace(me->itsLcdMenu, "Group failure", TRACE_LEVEL);
    // Without a link word above 0 nothing is registered.
    const ErrorNumber error = GroupLink_failureError(GroupControl_getLinkState(me), 0);
    if (error != 0) Supervision_registerError(me->itsSupervision, error, CHECK_PHASE_IDLE);
    if (me->elevator2Link > LINK_NONE) me->elevator2Link = LINK_NONE;
    if (me->elevator3Link > LINK_NONE) me->elevator3Link = LINK_NONE;
    me->GroupFailure_subState = GroupControl_FailureWait;
    me->linkStatus_active = GroupControl_FailureWait;
    schedule(me, GroupControl_FAILURE_WAIT_TIMEOUT);
}

int dispatchLinkStatus(GroupControl* me, int16_t id) {
    if (me->linkStatus_subState == GroupControl_LinkOk) {
        if (id == evGroupLinkLost_id) {
            enterGroupFailure(me);
            return 1;
        }
        if (id != evGroupLinkUp_id) return 0;
        enterLinkOk(me);
        return 1;
    }
    if (me->linkStatus_subState != GroupControl_GroupFailure) return 0;
    if (controller::isTimeout(me, id, GroupControl_FAILURE_WAIT_TIMEOUT) ||
        controller::isTimeout(me, id, GroupControl_FAILURE_RETRY_TIMEOUT)) {
        enterFailureRetry(me);
        return 1;
    }
    if (id == evGroupLinkLost_id) {
        exitGroupFailure(me);
        enterGroupFailure(me);
        return 1;
    }
    if (id != evGroupLinkUp_id) return 0;
    exitGroupFailure(me);
    enterLinkOk(me);
    return 1;
}

}  // namespace

void GroupControl_groupLinkEntry(GroupControl* me) {
    controller::enterState(me->groupLink_subState, me->groupLink_active, GroupControl_GroupLink);
    enterWait(me, ELEVATOR2);
    enterLinkOk(me);
    enterWait(me, ELEVATOR3);
}

int GroupControl_groupLinkDispatch(GroupControl* me, int16_t id) {
    if (me->groupLink_subState != GroupControl_GroupLink) return 0;
    int result = dispatchPeer(me, id, ELEVATOR2);
    result |= dispatchLinkStatus(me, id);
    result |= dispatchPeer(me, id, ELEVATOR3);
    return result;
}

bool group_control::readsStallBacklog(const GroupControl* me) {
    // The link's own timeout, run out during the stall too, may take it from linked to wait before the presses
    // queued meanwhile are read: the backlog's count stands till the next record or the loss of the peer.
    for (const PeerLink* peer : {&ELEVATOR2, &ELEVATOR3}) {
        const int32_t state = me->*peer->subState;
        if ((state == peer->linked || state == peer->wait) && me->*peer->linkedRecords > STALL_RECORDS) return true;
    }
    return false;
}

bool group_control::takesStallNewest(const GroupControl* me, int32_t peer) {
    return me->*(peer == 2 ? ELEVATOR2 : ELEVATOR3).passedRecords > 0;
}

void GroupControl_noteRecordHalfQueued(GroupControl* me, int32_t peer, bool first, const void* half) {
    if (!me || (peer != 2 && peer != 3)) return;
    const PeerLink& link = peer == 2 ? ELEVATOR2 : ELEVATOR3;
    (me->*link.newestHalves)[first ? 0 : 1] = half;
    uint8_t& queued = me->*link.queuedRecords;
    if (first && queued < UINT8_MAX) ++queued;
}

bool GroupControl_isInGroupFailure(const GroupControl* me) {
    return me && me->linkStatus_subState == GroupControl_GroupFailure;
}
