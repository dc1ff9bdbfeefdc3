// Standard outputs, output terminals and output functions, the landing-panel lamps and the door relays.
//
// Terminal numbers and function codes come from the parameter records, which a setup file may fill with
// any value: a programmable slot whose terminal lies outside the image is free, and nothing outside the
// image is ever handed to the host.
#include <cstddef>
#include <iterator>

#include "controller/car/DoorCodes.h"
#include "controller/car/DoorTypes.h"
#include "controller/menu/LcdMenu.h"
#include "controller/system/CarDoorSimulator.h"
#include "controller/system/HostServices.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceInputInternal.h"
#include "controller/system/IoInterfaceOutputIndex.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

using controller::io::OUTPUT_SLOT_COUNT;
using controller::io::OutputPoints;
using controller::io::outputSlotTerminal;

namespace {

constexpr int32_t REDRAW_ORDER = 0;
constexpr uint8_t COMMON_MINUS = 0;  // an output common of 0 inverts the output

constexpr uint32_t INDICATOR_BLANK_FIRST = 5;  // FlrIndFlr 5 and 6 have no fire or out-of-service segment
constexpr uint32_t INDICATOR_BLANK_LAST = 6;
constexpr int32_t SEGMENT_OUT_OF_SERVICE = 6;
constexpr int32_t SEGMENT_FIRE = 7;
constexpr int32_t SEGMENT_SOUND_ACK = 5;
constexpr int32_t INDICATOR_SEGMENTS = 7;
constexpr uint8_t SOUND_ACK_FLOORS = 8;
constexpr int32_t SOUND_ACK_MIN_TERMINAL = 225;  // programmable sound-acknowledge terminals lie above
constexpr int32_t NODE_OWN_OUTPUT_LIMIT = 225;   // a node's own outputs lie below
constexpr uint32_t NODE_FLOOR_OUTPUTS = 0b11;    // the floor extra outputs of one node, as bits
constexpr int32_t CALL_ACK_FLOORS = 4;           // "CallAck 1:1" .. "CallAck 4:1" follow the lamps
constexpr int32_t FIRST_SHARED_CAB_OUTPUT = 9;   // cabin extra outputs 9..11 share 266..268 with the car indicator

// A value through an output common of 0: 1 becomes 0, every other value 1.
int32_t inverted(int32_t value) { return value == 1 ? 0 : 1; }

const FloorNodeEntry& floorNode(int32_t node) { return storeParam.floorNodeTable[node]; }
bool isAtPosition(int32_t node, int32_t floor, int32_t side) {
    return floorNode(node).flrNo == floor && floorNode(node).flrSi == side;
}

void hostOutput(int32_t point, int32_t value) {
    if (IoPoints_isPoint(point)) GuiSetOutput(static_cast<uint32_t>(point), value);
}

// Once per programmable slot whose terminal is `terminal` and whose output common is 0.
int32_t throughSlotCommons(int32_t terminal, int32_t value) {
    for (int slot = 0; slot < OUTPUT_SLOT_COUNT; ++slot) {
        if (outputSlotTerminal(slot) == terminal && storeParam3.ExOutSt[slot] == COMMON_MINUS) value = inverted(value);
    }
    return value;
}

// The ranges of standard outputs with a common of their own.
struct CommonRange {
    int32_t first;
    int32_t last;
    uint8_t StoreParam::*common;
};
constexpr CommonRange COMMON_RANGES[] = {
    {OUT_ARRIVAL_NODE + 1, OUT_ARRIVAL_NODE + IO_NODE_COUNT, &StoreParam::ArrSgn},
    {OUT_ARROW_DOWN_NODE + 2, OUT_ARROW_UP_NODE + 2 * IO_NODE_COUNT, &StoreParam::DrSgn},
    {OUT_TRAVEL_DIR_FIRST, OUT_ARROW_UP, &StoreParam::MvDir},
};

// The cabin extra output n (1..11) on `point`, 0 when it is none.
constexpr int32_t findCabinExtraOutput(int32_t point) {
    for (int32_t n = 1; n <= IO_CAB_EXTRA_OUTPUTS; ++n) {
        if (IO_CAB_EXTRA_OUTPUT_TERMINALS[n - 1] == point) return n;
    }
    return 0;
}

// The relays whose writes command the car door simulator.
constexpr int32_t DOOR_RELAYS[] = {OUT_DOOR_OPEN_RELAY_SEC, OUT_DOOR_OPEN_RELAY_MAIN, OUT_DOOR_CLOSE_RELAY_SEC,
                                   OUT_DOOR_CLOSE_RELAY_MAIN};

// Per point of the image, what a write of it looks up: its cabin extra output, the common ranges it lies in
// (range i as bit i) and whether it is a door relay. Points outside the image are in none.
struct OutputPointTable {
    int8_t cabinExtra[IO_LAST_POINT + 1] = {};
    uint8_t commonRanges[IO_LAST_POINT + 1] = {};
    bool doorRelay[IO_LAST_POINT + 1] = {};
};

constexpr OutputPointTable outputPointTable() {
    OutputPointTable table;
    for (int32_t point = IO_FIRST_POINT; point <= IO_LAST_POINT; ++point) {
        table.cabinExtra[point] = static_cast<int8_t>(findCabinExtraOutput(point));
        for (std::size_t i = 0; i < std::size(COMMON_RANGES); ++i) {
            if (point >= COMMON_RANGES[i].first && point <= COMMON_RANGES[i].last) {
                table.commonRanges[point] = static_cast<uint8_t>(table.commonRanges[point] | 1u << i);
            }
        }
    }
    for (const int32_t relay : DOOR_RELAYS) table.doorRelay[relay] = true;
    return table;
}

constexpr OutputPointTable OUTPUT_POINTS = outputPointTable();

constexpr bool liesInImage() {
    for (const CommonRange& range : COMMON_RANGES) {
        if (!IoPoints_isPoint(range.first) || !IoPoints_isPoint(range.last)) return false;
    }
    for (const int32_t terminal : IO_CAB_EXTRA_OUTPUT_TERMINALS) {
        if (!IoPoints_isPoint(terminal)) return false;
    }
    for (const int32_t relay : DOOR_RELAYS) {
        if (!IoPoints_isPoint(relay)) return false;
    }
    return true;
}
static_assert(liesInImage(), "the table covers every point a range, a cabin extra output or a door relay names");

// The polarity of the standard outputs with a common of their own: the first range of the point whose
// common is 0 inverts.
int32_t throughStandardCommon(int32_t point, int32_t value) {
    if (!IoPoints_isPoint(point)) return value;
    for (uint32_t ranges = OUTPUT_POINTS.commonRanges[point]; ranges != 0; ranges &= ranges - 1) {
        if (storeParam.*COMMON_RANGES[__builtin_ctz(ranges)].common == COMMON_MINUS) return inverted(value);
    }
    return value;
}

// The cabin extra output n (1..11) on `point`, 0 when it is none.
int32_t cabinExtraOutput(int32_t point) { return IoPoints_isPoint(point) ? OUTPUT_POINTS.cabinExtra[point] : 0; }

// True when the standard output `point` itself is not written.
bool isBlocked(int32_t point) {
    if (point >= OUT_FIRST_UNUSED && point <= OUT_LAST_UNUSED) return true;
    // 266..268 carry a cabin function instead of the car indicator when one is configured.
    const int32_t n = cabinExtraOutput(point);
    return n >= FIRST_SHARED_CAB_OUTPUT && storeParam.EXOUTCb[n] > 0;
}

void* simOpenDoorLeft() { return evSimOpenDoorLeft_create(); }
void* simCloseDoorLeft() { return evSimCloseDoorLeft_create(); }
void* simOpenDoorRight() { return evSimOpenDoorRight_create(); }
void* simCloseDoorRight() { return evSimCloseDoorRight_create(); }

// An open relay opens its door when switched on; switched off, it closes a swing door with roof.
struct OpenRelay {
    int32_t point;
    int8_t StoreParam::*doorType;
    void* (*open)();
    void* (*close)();
};
constexpr OpenRelay OPEN_RELAYS[] = {
    {OUT_DOOR_OPEN_RELAY_SEC, &StoreParam::DrL, simOpenDoorLeft, simCloseDoorLeft},
    {OUT_DOOR_OPEN_RELAY_MAIN, &StoreParam::DrR, simOpenDoorRight, simCloseDoorRight},
};

constexpr bool coversOpenRelays() {
    for (const OpenRelay& relay : OPEN_RELAYS) {
        if (!OUTPUT_POINTS.doorRelay[relay.point]) return false;
    }
    return true;
}
static_assert(coversOpenRelays(), "every open relay is a door relay of the table");

void commandDoorSimulator(IoInterface* me, int32_t point, int32_t value) {
    // Most writes are of no relay.
    if (!IoPoints_isPoint(point) || !OUTPUT_POINTS.doorRelay[point]) return;
    for (const OpenRelay& relay : OPEN_RELAYS) {
        if (relay.point != point) continue;
        if (value == 1)
            controller::send(me->itsCarDoorSimulator, relay.open());
        else if (value == 0 && DoorType_hasRoof(storeParam.*relay.doorType)) {
            controller::send(me->itsCarDoorSimulator, relay.close());
        }
        return;
    }
    if (point == OUT_DOOR_CLOSE_RELAY_SEC && value == 1) controller::send(me->itsCarDoorSimulator, simCloseDoorLeft());
    if (point == OUT_DOOR_CLOSE_RELAY_MAIN && !DoorType_hasRoof(storeParam.DrR)) {
        controller::send(me->itsCarDoorSimulator, simCloseDoorRight());
    }
}

// The own standard outputs of node k: arrival, acknowledges, arrows, extra outputs, indicator segments.
bool isNodeOwnOutput(int32_t node, int32_t terminal) {
    const int32_t own[] = {OUT_ARRIVAL_NODE + node,        OUT_ACK_DOWN_NODE + 2 * node,
                           OUT_ACK_UP_NODE + 2 * node,     OUT_ARROW_DOWN_NODE + 2 * node,
                           OUT_ARROW_UP_NODE + 2 * node,   OUT_FLOOR_EXTRA_BASE + 2 * node - 1,
                           OUT_FLOOR_EXTRA_BASE + 2 * node};
    for (const int32_t point : own) {
        if (point == terminal) return true;
    }
    const int32_t segment = terminal - (OUT_IND_NODE + INDICATOR_SEGMENTS * node);
    return segment >= 1 && segment <= INDICATOR_SEGMENTS;
}

// One segment of every landing indicator of a node with a floor.
void setIndicatorSegment(IoInterface* me, int32_t segment, int32_t value) {
    const uint32_t coding = storeParam.FlrIndFlr;
    if (coding >= INDICATOR_BLANK_FIRST && coding <= INDICATOR_BLANK_LAST) return;
    const int32_t shown = coding == 1 || coding == 3 ? inverted(value) : value;
    for (int32_t node = 1; node <= IO_NODE_COUNT; ++node) {
        if (floorNode(node).flrNo > 0) {
            IoInterface_writeOutput(me, OUT_IND_NODE + INDICATOR_SEGMENTS * node + segment, shown);
        }
    }
}

// The lamps of IoInterface_setFloorLamp: point = base + step * node.
struct FloorLamp {
    int32_t kind;
    int32_t base;
    int32_t step;
    bool toGroup;
};
constexpr FloorLamp FLOOR_LAMPS[] = {
    {IO_LAMP_ACK_UP, OUT_ACK_UP_NODE, 2, false},      {IO_LAMP_ACK_DOWN, OUT_ACK_DOWN_NODE, 2, false},
    {IO_LAMP_GROUP_ACK_UP, OUT_ACK_UP_NODE, 2, true}, {IO_LAMP_GROUP_ACK_DOWN, OUT_ACK_DOWN_NODE, 2, true},
    {IO_LAMP_ARROW_UP, OUT_ARROW_UP_NODE, 2, false},  {IO_LAMP_ARROW_DOWN, OUT_ARROW_DOWN_NODE, 2, false},
    {IO_LAMP_ARRIVAL, OUT_ARRIVAL_NODE, 1, false},
};

// Calls visit(i) for every set bit i of `mask`, lowest first.
template <class Visit>
void forEachBit(uint32_t mask, Visit visit) {
    for (; mask != 0; mask &= mask - 1) visit(__builtin_ctz(mask));
}

// The other elevators of the group by storeParam.locCB 0..3 (bit n - 1 for elevator n).
constexpr uint8_t GROUP_PEERS[] = {0b111, 0b110, 0b101, 0b011};
constexpr int8_t GROUP_ELEVATORS = 3;

}  // namespace

void IoInterface_writeOutput(IoInterface* me, int32_t point, int32_t value) {
    IoInterface_applySimulatedIo(me, point, value, 0);
    bool dropped = IoInterface_terminal247Hook(me, IO_HOOK_OUTPUT_WRITE, point, value);
    if (!dropped) {
        dropped = isBlocked(point);
        value = throughStandardCommon(point, value);
        if (point == OUT_TRAVEL_RELAY) controller::send(me->itsLcdMenu, evSafetyCircuitOpen_create(REDRAW_ORDER));
    }
    // What IoInterface_mapTerminal answers for IO_MAP_WRITE_OUTPUT, without its dispatch on the kind.
    const int32_t redirected = controller::io::outputMappingOf(point);
    if (redirected == IO_MAP_OUTPUT_TAKEN) dropped = true;
    if (!dropped) hostOutput(point, value);
    if (redirected != 0 && redirected != IO_MAP_OUTPUT_TAKEN) {
        hostOutput(redirected, throughSlotCommons(redirected, value));
    }
    if (!dropped) commandDoorSimulator(me, point, value);
}

void IoInterface_writeTerminal(IoInterface* me, int32_t point, int32_t value) {
    (void)me;
    value = throughSlotCommons(point, value);
    const int32_t floorOutput = point - OUT_FLOOR_EXTRA_BASE;
    if (floorOutput >= 1 && floorOutput <= IO_FLOOR_EXTRA_COUNT) {
        const uint8_t common = floorOutput % 2 == 1 ? storeParam.ExO1Fl : storeParam.ExO2Fl;
        if (common == COMMON_MINUS) value = inverted(value);
    }
    if (const int32_t n = cabinExtraOutput(point)) {
        // 266..268 follow their common only while they carry a cabin function.
        const bool carriesFunction = n < FIRST_SHARED_CAB_OUTPUT || storeParam.EXOUTCb[n] > 0;
        if (carriesFunction && storeParam.ExOCb[n - 1] == COMMON_MINUS) value = inverted(value);
    }
    hostOutput(point, value);
}

void IoInterface_setOutputFunction(IoInterface* me, int32_t function, int32_t value) {
    // Code 0 is "NONE", the code of every unassigned terminal: it drives nothing.
    if (function == OUTFN_NONE) return;
    if (function == OUTFN_FIRE_IND) IoInterface_setFireIndicators(me, value);
    if (function == OUTFN_OUT_OF_SERV) IoInterface_setOutOfServiceIndicators(me, value);
    if (function == OUTFN_SOUND_ACKNOW) IoInterface_writeSoundAckOutputs(me, value);
    const OutputPoints points = controller::io::outputPointsOf(function);
    forEachBit(points.slots, [&](int slot) {
        const int32_t terminal = outputSlotTerminal(slot);
        if (function == OUTFN_SOUND_ACKNOW && terminal <= SOUND_ACK_MIN_TERMINAL) return;
        IoInterface_writeTerminal(me, terminal, value);
    });
    forEachBit(points.control, [&](int bit) { IoInterface_writeTerminal(me, OUT_CTRL_EXTRA_BASE + bit + 1, value); });
    forEachBit(points.cabin,
               [&](int bit) { IoInterface_writeTerminal(me, IO_CAB_EXTRA_OUTPUT_TERMINALS[bit], value); });
    // The floor table keeps "Sound Acknow." and "Gong" under the code of standard output 0.
    const bool isFloorSound = function == OUTFN_SOUND_ACKNOW || function == OUTFN_GONG;
    const uint32_t floorOutputs =
        isFloorSound ? controller::io::outputPointsOf(OUTFN_STANDARD_OUTPUT).floor : points.floor;
    forEachBit(floorOutputs, [&](int bit) { IoInterface_writeTerminal(me, OUT_FLOOR_EXTRA_BASE + bit + 1, value); });
}

void IoInterface_setFloorOutputFunction(IoInterface* me, int32_t function, int32_t value, int32_t floor, int32_t side) {
    if (function == OUTFN_NONE) return;
    for (int32_t node = 1; node <= IO_NODE_COUNT; ++node) {
        if (!isAtPosition(node, floor, side)) continue;
        const OutputPoints points = controller::io::outputPointsOf(function);
        forEachBit(points.slots, [&](int slot) {
            const int32_t terminal = outputSlotTerminal(slot);
            if (terminal < NODE_OWN_OUTPUT_LIMIT && isNodeOwnOutput(node, terminal)) {
                IoInterface_writeTerminal(me, terminal, value);
            }
        });
        // The node's two floor extra outputs are j = 2 * node - 1 and 2 * node: bits 2 * node - 2 and up.
        forEachBit(points.floor & NODE_FLOOR_OUTPUTS << (2 * node - 2),
                   [&](int bit) { IoInterface_writeTerminal(me, OUT_FLOOR_EXTRA_BASE + bit + 1, value); });
    }
    if (function == OUTFN_SOUND_ACKNOW) IoInterface_writeFloorSoundAck(me, value, floor, side);
}

namespace {

const FloorLamp* floorLamp(int32_t kind) {
    for (const FloorLamp& row : FLOOR_LAMPS) {
        if (row.kind == kind) return &row;
    }
    return nullptr;
}

}  // namespace

void IoInterface_setFloorLamp(IoInterface* me, int8_t floor, int32_t side, int32_t kind, int32_t value) {
    const FloorLamp* lamp = floorLamp(kind);
    if (!lamp) return;
    // An elevator outside the group of three shows the group's lamps of its own calls on its own panel: the
    // lamps of the group belong to the elevators that serve its calls.
    const bool toGroup = lamp->toGroup && storeParam.elevid >= 1 && storeParam.elevid <= GROUP_ELEVATORS;
    for (int32_t node = 1; node <= IO_NODE_COUNT; ++node) {
        if (!isAtPosition(node, floor, side)) continue;
        const int32_t point = lamp->base + lamp->step * node;
        if (toGroup)
            IoInterface_postOutputToGroup(me, point, value);
        else
            IoInterface_writeOutput(me, point, value);
    }
    if (kind <= IO_LAMP_GROUP_ACK_DOWN && side == DOOR_SIDE_MAIN && floor >= 1 && floor <= CALL_ACK_FLOORS) {
        IoInterface_setOutputFunction(me, OUTFN_CALLACK_1_1 - 1 + floor, value);
    }
}

bool IoInterface_isFloorLampLit(const IoInterface* me, int8_t floor, int32_t side, int32_t kind) {
    (void)me;
    const FloorLamp* lamp = floorLamp(kind);
    if (!lamp) return false;
    for (int32_t node = 1; node <= IO_NODE_COUNT; ++node) {
        const int32_t point = lamp->base + lamp->step * node;
        if (isAtPosition(node, floor, side) && IoPoints_isPoint(point) &&
            GuiGetOutput(static_cast<uint32_t>(point)) != 0)
            return true;
    }
    return false;
}

void IoInterface_setFireIndicators(IoInterface* me, int32_t value) { setIndicatorSegment(me, SEGMENT_FIRE, value); }

void IoInterface_setOutOfServiceIndicators(IoInterface* me, int32_t value) {
    setIndicatorSegment(me, SEGMENT_OUT_OF_SERVICE, value);
}

void IoInterface_postOutputToGroup(IoInterface* me, int32_t point, int32_t value) {
    (void)me;
    const int32_t owner = storeParam.locCB;
    if (owner < 0 || owner > GROUP_ELEVATORS || !IoPoints_isPoint(point)) return;
    for (int8_t elevator = 1; elevator <= GROUP_ELEVATORS; ++elevator) {
        if (GROUP_PEERS[owner] & (1u << (elevator - 1))) {
            GuiPostPeerOutput(elevator, static_cast<uint32_t>(point), static_cast<uint8_t>(value));
        }
    }
}

void IoInterface_writeSoundAckOutputs(IoInterface* me, int32_t value) {
    if (topFloor >= SOUND_ACK_FLOORS) return;
    IoInterface_writeOutput(me, OUT_SOUND_ACK_1, value);
    IoInterface_writeOutput(me, OUT_SOUND_ACK_2, value);
}

void IoInterface_writeFloorSoundAck(IoInterface* me, int32_t value, int32_t floor, int32_t side) {
    // NOTE: floors 1..8 only; for floor 0 the formula would name another node's outputs.
    if (floor < 1 || floor > SOUND_ACK_FLOORS) return;
    // Segment 5 of the indicator of node floor (secondary side) or floor + 8 (main side).
    const int32_t node = side == DOOR_SIDE_MAIN ? floor + SOUND_ACK_FLOORS : floor;
    IoInterface_writeOutput(me, OUT_IND_NODE + INDICATOR_SEGMENTS * node + SEGMENT_SOUND_ACK, value);
}

bool IoInterface_isOutputFunctionAssigned(IoInterface* me, int32_t function) {
    (void)me;
    if (function == OUTFN_NONE) return false;
    const OutputPoints points = controller::io::outputPointsOf(function);
    return points.slots != 0 || points.control != 0 || points.cabin != 0 || points.floor != 0;
}
