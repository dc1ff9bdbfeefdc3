// The codes of the group record each elevator broadcasts and keeps of its peers: the status byte and the door
// bytes. Every class that writes or reads them uses these names.
#pragma once

#include <cstdint>

// Status byte: the next direction of car control, and whether a standing car has all doors closed. Any other
// next-direction value is sent unchanged.
enum GroupStatus : uint8_t {
    GROUP_STATUS_OUT_OF_GROUP = 0,  // not in group service, or the peer's link is lost
    GROUP_STATUS_IDLE_CLOSED = 1,   // no next direction, all doors closed
    GROUP_STATUS_UP = 2,            // next direction up
    GROUP_STATUS_DOWN = 3,          // next direction down
    GROUP_STATUS_IDLE_OPEN = 4,     // no next direction, a door not closed
    GROUP_STATUS_COUNT,             // not a code: the number of codes
};
// The last status code: a received status above it is not a code.
inline constexpr uint8_t GROUP_STATUS_LAST = GROUP_STATUS_COUNT - 1;

// Door byte of one side (doorStR main, doorStL secondary).
enum GroupDoor : uint8_t {
    GROUP_DOOR_MAY_NOT_OPEN = 0,
    GROUP_DOOR_MAY_OPEN = 1,
    GROUP_DOOR_NOT_CLOSED = 2,
    GROUP_DOOR_AWAY = 3,  // travelling or outside the door zone
    GROUP_DOOR_COUNT,     // not a code: the number of codes
};
// The last door code: a received door byte above it is not a code.
inline constexpr uint8_t GROUP_DOOR_LAST = GROUP_DOOR_COUNT - 1;
