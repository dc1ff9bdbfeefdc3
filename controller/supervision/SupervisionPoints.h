// The input and output points Supervision reads and writes beyond those the point table names
// (controller/system/IoPoints.def): the relays, contacts and drive-board signals of its checks.
#pragma once

#include <cstdint>

#include "controller/system/IoPoints.h"

namespace supv {

// Contacts of the safety chain that only Supervision's scans name.
constexpr int32_t IN_FINAL_LIMIT_CAR = 7;
constexpr int32_t IN_SAFETY_GEAR = 8;
constexpr int32_t IN_SILL_FLAP = 12;
constexpr int32_t IN_ROOF_FLAP = 13;
constexpr int32_t IN_SHAFT_DOORS_MACHINE_ROOM = 18;  // landing doors wired to the machine room
constexpr int32_t IN_SHAFT_LOCKS_MACHINE_ROOM = 37;  // landing locks wired to the machine room
constexpr int32_t IN_MACHINE_ROOM_NODE_1 = 182;      // machine-room node answers
constexpr int32_t IN_MACHINE_ROOM_NODE_2 = 183;
constexpr int32_t NODE_COUNT = 16;  // nodes 1..16 of the node list

// Anti-creep device: pawl retracted ("SKN"), pawl extended ("KKN"), buffers.
constexpr int32_t IN_PAWL1_RETRACTED = 101;
constexpr int32_t IN_PAWL1_EXTENDED = 102;
constexpr int32_t IN_PAWL2_RETRACTED = 103;
constexpr int32_t IN_PAWL2_EXTENDED = 104;
constexpr int32_t IN_BUFFER1 = 105;
constexpr int32_t IN_BUFFER2 = 270;

// Drive-board and relay supervision inputs.
constexpr int32_t IN_K205 = 261;
constexpr int32_t IN_K1_ACTIVE = 262;
constexpr int32_t IN_THYRISTOR = 265;
constexpr int32_t IN_TOP_OF_RAMP = 267;
constexpr int32_t IN_SW201 = 269;
constexpr int32_t IN_GZ = 237;

}  // namespace supv
