// The input and output points by name, the extent of the shared image and the floor-node geometry of
// the points. Inputs and outputs are two separate number spaces.
#pragma once

#include <cstdint>

#define IO_INPUT(name, point) constexpr int32_t name = point;
#define IO_OUTPUT(name, point) constexpr int32_t name = point;
#include "controller/system/IoPoints.def"

// Points 0..304 exist in either space; 0 is never used.
constexpr int32_t IO_FIRST_POINT = 1;
constexpr int32_t IO_LAST_POINT = 304;
constexpr bool IoPoints_isPoint(int64_t point) { return point >= IO_FIRST_POINT && point <= IO_LAST_POINT; }
// A terminal number kept in a parameter, as a point: 0 when it is 0 (a free slot) or lies outside the image.
constexpr int32_t IoPoints_terminal(int64_t stored) {
    return IoPoints_isPoint(stored) ? static_cast<int32_t>(stored) : 0;
}

constexpr int32_t IO_NODE_COUNT = 16;         // floor nodes 1..16
constexpr int32_t IO_FLOOR_EXTRA_COUNT = 32;  // two extra terminals per floor node
constexpr int32_t IO_CAB_EXTRA_INPUTS = 8;
constexpr int32_t IO_CTRL_EXTRA_INPUTS = 5;
constexpr int32_t IO_CAB_EXTRA_OUTPUTS = 11;
constexpr int32_t IO_CTRL_EXTRA_OUTPUTS = 4;

// The shaft door contacts of floor nodes 1..16.
constexpr int32_t IN_SHAFT_DOOR_FIRST = IN_SHAFT_DOOR_NODE + 1;
constexpr int32_t IN_SHAFT_DOOR_LAST = IN_SHAFT_DOOR_NODE + IO_NODE_COUNT;

// The terminals of control extra inputs 1..5 (entry n - 1).
constexpr int32_t IO_CTRL_EXTRA_INPUT_TERMINALS[IO_CTRL_EXTRA_INPUTS] = {
    IN_CTRL_EXTRA_1, IN_CTRL_EXTRA_2, IN_CTRL_EXTRA_3, IN_CTRL_EXTRA_4, IN_CTRL_EXTRA_5};
// The terminals of cabin extra outputs 1..11 (entry n - 1): 278..285, then 266..268.
constexpr int32_t IO_CAB_EXTRA_OUTPUT_TERMINALS[IO_CAB_EXTRA_OUTPUTS] = {
    OUT_CAB_EXTRA_BASE + 1, OUT_CAB_EXTRA_BASE + 2, OUT_CAB_EXTRA_BASE + 3, OUT_CAB_EXTRA_BASE + 4,
    OUT_CAB_EXTRA_BASE + 5, OUT_CAB_EXTRA_BASE + 6, OUT_CAB_EXTRA_BASE + 7, OUT_CAB_EXTRA_BASE + 8,
    OUT_CAB_EXTRA_9,        OUT_CAB_EXTRA_9 + 1,    OUT_CAB_EXTRA_9 + 2};

// The node that owns floor extra terminal j (1..32).
constexpr int32_t IoPoints_nodeOfFloorExtra(int32_t j) { return (j + 1) / 2; }
