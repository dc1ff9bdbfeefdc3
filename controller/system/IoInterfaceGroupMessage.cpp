// Entry and exit of the group message.
#include "controller/system/IoInterfaceGroupMessage.h"

#include "controller/car/GroupControl.h"
#include "controller/system/HostServices.h"
#include "controller/system/IoInterface.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

namespace {

// Turns the group records that the host delivers into events for GroupControl, and hands this
// elevator's own record to the host for broadcast. An incoming record is split into two halves.
// For each half the sender's number, compared with storeParam.elevid, selects a pair of event
// creators, and the half selects one of the two. The event is noted at GroupControl and then sent
// to it.
constexpr int GROUP_ELEVATORS = 3;

// The event of one half of a record: the sender and its eight bytes.
using HalfEvent = void* (*)(uint8_t sender, const uint8_t* b);

// Gives the creators, which take eight separate bytes, one common signature so that they fit into
// PeerEvents. b must point to eight readable bytes; the bytes are passed on one by one, not the
// pointer.
template <auto Create>
void* makeHalf(uint8_t sender, const uint8_t* b) {
    return Create(sender, b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]);
}

struct PeerEvents {
    HalfEvent first;   // bytes 1..8
    HalfEvent second;  // bytes 9..16
};

// GroupControl keeps the next elevator (1 -> 2 -> 3 -> 1) as its elevator 2, the one after next as its
// elevator 3.
constexpr PeerEvents NEXT_ELEVATOR = {makeHalf<evSetElevator2Mess1_create>, makeHalf<evSetElevator2_Mess2_create>};
constexpr PeerEvents ELEVATOR_AFTER_NEXT = {makeHalf<evSetElevator3_Mess1_create>,
                                            makeHalf<evSetElevator3_Mess2_create>};

// The events of a record from `sender`, null when this elevator takes no part or the sender is no peer.
const PeerEvents* peerEventsOf(uint8_t sender) {
    const int own = storeParam.elevid;
    // Tested before the ring formulas, since these also give a number for an own number outside
    // 1..3: own 4 would make elevator 2 its next one.
    if (own < 1 || own > GROUP_ELEVATORS || sender == own) return nullptr;
    // For own 3 the next elevator is 3 % 3 + 1 = 1 and the one after next (3 + 1) % 3 + 1 = 2; for
    // own 2 they are 3 and 1.
    if (sender == own % GROUP_ELEVATORS + 1) return &NEXT_ELEVATOR;
    if (sender == (own + 1) % GROUP_ELEVATORS + 1) return &ELEVATOR_AFTER_NEXT;
    return nullptr;
}

void receiveHalf(IoInterface* me, uint8_t sender, const uint8_t* bytes, HalfEvent PeerEvents::*half) {
    const PeerEvents* events = peerEventsOf(sender);
    // Comes before the event is created, so an ignored half leaves no event behind.
    if (!me || !bytes || !events) return;
    void* event = (events->*half)(sender, bytes);
    // The note comes before the send, so it is in place when the event is handled.
    if (me->itsGroupControl) {
        GroupControl_noteRecordHalfQueued(me->itsGroupControl, events == &NEXT_ELEVATOR ? 2 : 3,
                                          half == &PeerEvents::first, event);
    }
    controller::send(me->itsGroupControl, event);
}

}  // namespace

void IoInterface_receiveGroupMessage(IoInterface* me, uint8_t sender, uint8_t byte1, uint8_t byte2, uint8_t byte3,
                                     uint8_t byte4, uint8_t byte5, uint8_t byte6, uint8_t byte7, uint8_t byte8,
                                     uint8_t byte9, uint8_t byte10, uint8_t byte11, uint8_t byte12, uint8_t byte13,
                                     uint8_t byte14, uint8_t byte15, uint8_t byte16) {
    const uint8_t first[GROUP_MESSAGE_HALF] = {byte1, byte2, byte3, byte4, byte5, byte6, byte7, byte8};
    const uint8_t second[GROUP_MESSAGE_HALF] = {byte9, byte10, byte11, byte12, byte13, byte14, byte15, byte16};
    IoInterface_receiveGroupMessageFirstHalf(me, sender, first);
    IoInterface_receiveGroupMessageSecondHalf(me, sender, second);
}

void IoInterface_receiveGroupMessageFirstHalf(IoInterface* me, uint8_t sender,
                                              const uint8_t bytes[GROUP_MESSAGE_HALF]) {
    receiveHalf(me, sender, bytes, &PeerEvents::first);
}

void IoInterface_receiveGroupMessageSecondHalf(IoInterface* me, uint8_t sender,
                                               const uint8_t bytes[GROUP_MESSAGE_HALF]) {
    receiveHalf(me, sender, bytes, &PeerEvents::second);
}

void IoInterface_sendGroupMessage(IoInterface* me, uint8_t elevatorNumber, const uint8_t payload[16]) {
    (void)me;
    // Only null is caught: the compiler does not check the 16 in the parameter, so the caller must
    // supply 16 readable bytes.
    if (!payload) return;
    const uint8_t* p = payload;
    GuiBroadcastGroupMessage(elevatorNumber, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11],
                             p[12], p[13], p[14], p[15]);
}
