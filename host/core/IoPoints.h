// The input and output points in the host's terms, and the geometry of the shared image. The points are
// those of the controller's one table (controller/system/IoPoints.def), under the same names, as unsigned
// point numbers. Inputs and outputs are two separate number spaces.
#pragma once

#include <cstdint>

#include "controller/system/IoPoints.h"

namespace HostIo {

#define IO_INPUT(name, point) constexpr uint32_t name = point;
#define IO_OUTPUT(name, point) constexpr uint32_t name = point;
#include "controller/system/IoPoints.def"

// Shared image: one block per instance number 0..4 (block 0 belongs to no instance).
constexpr int kBlockCount = 5;
constexpr uint32_t kCellsPerBlock = 610;
constexpr uint32_t kOutputBase = 305;           // cell of output n is kOutputBase + n
constexpr uint32_t kLastPoint = IO_LAST_POINT;  // points 0..304 in either space; 0 is never used
constexpr uint32_t kClearedAtStart = 275;       // points 0..275 of both spaces are cleared when a copy starts
constexpr int8_t kFirstInstance = 1;
constexpr int8_t kLastInstance = 4;
static_assert(kOutputBase + kLastPoint + 1 == kCellsPerBlock);

constexpr bool IsInstance(int instance) { return instance >= kFirstInstance && instance <= kLastInstance; }
constexpr bool IsPoint(uint32_t point) { return point <= kLastPoint; }

// Floor nodes 1..16 and the landing positions 2 floor + side of floors 1..8.
constexpr int kNodeCount = IO_NODE_COUNT;
constexpr int kPanelFloors = 8;

// The inputs forwarded to the other copies of a group: the landing calls of every node, and the floor
// extra inputs.
constexpr uint32_t kFirstLandingCall = IN_CALL_UP_NODE + 1;
constexpr uint32_t kLastLandingCall = IN_CALL_DOWN_NODE + kNodeCount;
constexpr uint32_t kFirstExtraNodeInput = IN_FLOOR_EXTRA_BASE + 1;
constexpr uint32_t kLastExtraNodeInput = IN_FLOOR_EXTRA_BASE + IO_FLOOR_EXTRA_COUNT;
static_assert(kFirstLandingCall == 117 && kLastLandingCall == 148);
static_assert(kFirstExtraNodeInput == 149 && kLastExtraNodeInput == 180);

constexpr bool IsLandingCall(uint32_t point) { return point >= kFirstLandingCall && point <= kLastLandingCall; }
constexpr bool IsExtraNodeInput(uint32_t point) {
    return point >= kFirstExtraNodeInput && point <= kLastExtraNodeInput;
}

}  // namespace HostIo
