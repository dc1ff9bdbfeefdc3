// The group message between the elevators of a group: IoInterface is the only door between the host and
// GroupControl for these 17-byte records (the sender's number, then 16 status bytes that GroupControl
// reads). Only elevators 1, 2 and 3 take part.
#pragma once

#include <cstdint>

struct IoInterface;

constexpr int GROUP_MESSAGE_HALF = 8;  // status bytes per half of a record

// A record from the host (its GUI thread, holding the main task's lock); this elevator's own record
// coming back is ignored. GroupControl receives the two halves as two events, first half first.
void IoInterface_receiveGroupMessage(IoInterface* me, uint8_t sender, uint8_t byte1, uint8_t byte2, uint8_t byte3,
                                     uint8_t byte4, uint8_t byte5, uint8_t byte6, uint8_t byte7, uint8_t byte8,
                                     uint8_t byte9, uint8_t byte10, uint8_t byte11, uint8_t byte12, uint8_t byte13,
                                     uint8_t byte14, uint8_t byte15, uint8_t byte16);
// One half of a record by the same rule: bytes 1..8 or bytes 9..16.
void IoInterface_receiveGroupMessageFirstHalf(IoInterface* me, uint8_t sender, const uint8_t bytes[GROUP_MESSAGE_HALF]);
void IoInterface_receiveGroupMessageSecondHalf(IoInterface* me, uint8_t sender,
                                               const uint8_t bytes[GROUP_MESSAGE_HALF]);
// GroupControl's own record to every elevator, this one included.
void IoInterface_sendGroupMessage(IoInterface* me, uint8_t elevatorNumber, const uint8_t payload[16]);
