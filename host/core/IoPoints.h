// The input and output points the host itself knows by number, and the geometry of the shared image.
// Inputs and outputs are two separate number spaces.
#pragma once

#include <cstdint>

namespace HostIo {

// Shared image: one block per instance number 0..4 (block 0 belongs to no instance).
constexpr int kBlockCount = 5;
constexpr uint32_t kCellsPerBlock = 610;
constexpr uint32_t kOutputBase = 305;  // cell of output n is kOutputBase + n
constexpr uint32_t kLastPoint = 304;   // points 0..304 in either space; 0 is never used
constexpr uint32_t kClearedAtStart = 275;  // points 0..275 of both spaces are cleared when a copy starts
constexpr int8_t kFirstInstance = 1;
constexpr int8_t kLastInstance = 4;

constexpr bool IsInstance(int instance) { return instance >= kFirstInstance && instance <= kLastInstance; }
constexpr bool IsPoint(uint32_t point) { return point <= kLastPoint; }

// Inputs.
constexpr uint32_t IN_POWER_SUPPLY = 1;
constexpr uint32_t IN_EM_STOP_MACHINE_ROOM = 2;
constexpr uint32_t IN_RECALL_HANDLE = 5;
constexpr uint32_t IN_EM_STOP_IN_CAR = 11;
constexpr uint32_t IN_INSPECTION_HANDLE = 15;
constexpr uint32_t IN_CAR_DOOR_SEC_CLOSED = 17;
constexpr uint32_t IN_SWING_DOOR = 34;
constexpr uint32_t IN_CAR_DOOR_MAIN_LOCKED = 35;
constexpr uint32_t IN_CAR_DOOR_SEC_LOCKED = 36;
constexpr uint32_t IN_SAFETY_CIRCUIT_OK = 53;
constexpr uint32_t IN_CAR_NODE_ACTIVE = 55;
constexpr uint32_t IN_CAR_CALL_MAIN = 55;  // + floor 1..8
constexpr uint32_t IN_CAR_CALL_SEC = 63;   // + floor 1..8
constexpr uint32_t IN_DOOR_OPEN_MAIN = 72;
constexpr uint32_t IN_DOOR_CLOSE_MAIN = 73;
constexpr uint32_t IN_DOOR_OPEN_SEC = 74;
constexpr uint32_t IN_DOOR_CLOSE_SEC = 75;
constexpr uint32_t IN_CAR_ALARM_BUTTON = 89;
constexpr uint32_t IN_NORMAL_INSPECTION = 98;
constexpr uint32_t IN_INSPECTION_DOWN = 99;
constexpr uint32_t IN_INSPECTION_UP = 100;
constexpr uint32_t IN_CALL_UP_NODE = 116;    // + node 1..16
constexpr uint32_t IN_CALL_DOWN_NODE = 132;  // + node 1..16
constexpr uint32_t IN_EXTRA_NODE = 147;      // + 2 node (extra input 1), + 2 node + 1 (extra input 2)
constexpr uint32_t IN_SAFETY_RELAY = 231;
constexpr uint32_t IN_RELAY_220V = 232;
constexpr uint32_t IN_RELAY_24V = 233;
constexpr uint32_t IN_RECALL_SWITCH = 245;
constexpr uint32_t IN_RECALL_DOWN = 246;
constexpr uint32_t IN_RECALL_UP = 247;
constexpr uint32_t IN_KEY_DOWN = 252;
constexpr uint32_t IN_KEY_ESC = 253;
constexpr uint32_t IN_KEY_MANUAL_UP = 254;
constexpr uint32_t IN_KEY_MANUAL_DOWN = 255;
constexpr uint32_t IN_KEY_TOGGLE = 256;
constexpr uint32_t IN_KEY_OK = 258;
constexpr uint32_t IN_KEY_UP = 259;
constexpr uint32_t IN_TRAVEL_RELAY_FEEDBACK = 277;

// The inputs forwarded to the other copies of a group.
constexpr uint32_t kFirstLandingCall = 117;
constexpr uint32_t kLastLandingCall = 148;
constexpr uint32_t kFirstExtraNodeInput = 149;
constexpr uint32_t kLastExtraNodeInput = 180;

constexpr bool IsLandingCall(uint32_t point) { return point >= kFirstLandingCall && point <= kLastLandingCall; }
constexpr bool IsExtraNodeInput(uint32_t point) {
    return point >= kFirstExtraNodeInput && point <= kLastExtraNodeInput;
}

// Outputs.
constexpr uint32_t OUT_ARRIVAL_NODE = 0;    // + node 1..16
constexpr uint32_t OUT_ACK_NODE = 15;       // + 2 node (down), + 2 node + 1 (up)
constexpr uint32_t OUT_DIR_NODE = 47;       // + 2 node (down), + 2 node + 1 (up)
constexpr uint32_t OUT_EXTRA_NODE = 79;     // + 2 node (extra output 1), + 2 node + 1 (extra output 2)
constexpr uint32_t OUT_FLOOR_IND_NODE = 105;  // + 7 node + segment 1..7
constexpr uint32_t OUT_CAR_CALL_ACK_SEC = 228;   // + floor 1..8
constexpr uint32_t OUT_CAR_CALL_ACK_MAIN = 236;  // + floor 1..8
constexpr uint32_t OUT_SAFETY_RELAY = 231;
constexpr uint32_t OUT_TRAVEL_RELAY = 277;
constexpr uint32_t OUT_CAR_EXTRA_1 = 278;
constexpr uint32_t OUT_ALARM_FORWARDED = 287;
constexpr uint32_t OUT_DISPLAY_LIGHT = 293;

// Floor nodes 1..16 and the landing positions 2 floor + side of floors 1..8.
constexpr int kNodeCount = 16;
constexpr int kPanelFloors = 8;

}  // namespace HostIo
