// FloorNodeConfig: topFloor, the door sides of every floor and nodeCount, derived from the floor-node
// table at start and again whenever the parameters change.
#include <algorithm>
#include <iterator>

#include "controller/car/CarState.h"
#include "controller/car/DoorCodes.h"
#include "controller/car/ElevatorControl.h"
#include "controller/menu/LcdMenu.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/IoInterfaceStatechart.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

namespace {

constexpr int8_t TRACE_LEVEL = 1;
constexpr int8_t LAST_CHAIN_POSITION = FLOOR_NODE_ENTRIES - 1;  // flrId holds positions 0..16

// A second node on the other side of a floor makes it a floor with doors on both sides.
uint8_t addDoorSide(uint8_t sides, int8_t side) {
    if (side == DOOR_SIDE_MAIN) return sides == DOOR_SIDE_SECONDARY ? DOOR_SIDE_BOTH : DOOR_SIDE_MAIN;
    if (side == DOOR_SIDE_SECONDARY) return sides == DOOR_SIDE_MAIN ? DOOR_SIDE_BOTH : DOOR_SIDE_SECONDARY;
    return sides;
}

void addNode(IoInterface* me, int entry, const FloorNodeEntry& node) {
    // NOTE: floors index the per-floor arrays (0..10) and chain positions index flrId (0..16), while an
    // entry can hold any value up to 127: a node outside them is left out and reported.
    if (node.flrOrdr > LAST_CHAIN_POSITION) {
        LcdMenu_trace(me->itsLcdMenu, "Floor node %d: chain position %d above 16 ignored", TRACE_LEVEL, entry,
                      node.flrOrdr);
    } else if (node.flrOrdr > me->nodeCount) {
        me->nodeCount = static_cast<uint8_t>(node.flrOrdr);
    }
    if (!CarState_isFloorSlot(node.flrNo)) {
        if (node.flrNo > 0) {
            LcdMenu_trace(me->itsLcdMenu, "Floor node %d: floor %d above 10 ignored", TRACE_LEVEL, entry, node.flrNo);
        }
        return;
    }
    if (node.flrNo > topFloor) topFloor = static_cast<uint8_t>(node.flrNo);
    if (node.flrNo > 0) floorDoorSides[node.flrNo] = addDoorSide(floorDoorSides[node.flrNo], node.flrSi);
}

// A node that served a floor and now serves another one, or none: its call lamps showed the calls of its old
// floor and side and go out. The result tells whether a node gave up its floor and side.
bool releaseMovedNodes(IoInterface* me) {
    bool moved = false;
    for (int node = 0; node < FLOOR_NODE_ENTRIES; ++node) {
        const FloorNodeEntry& was = me->knownNodes[node];
        const FloorNodeEntry& now = storeParam.floorNodeTable[node];
        if (was.flrNo <= 0 || (was.flrNo == now.flrNo && was.flrSi == now.flrSi)) continue;
        moved = true;
        // Entry 0 has no terminals.
        if (node == 0) continue;
        IoInterface_writeOutput(me, OUT_ACK_UP_NODE + 2 * node, 0);
        IoInterface_writeOutput(me, OUT_ACK_DOWN_NODE + 2 * node, 0);
    }
    std::copy(std::begin(storeParam.floorNodeTable), std::end(storeParam.floorNodeTable), std::begin(me->knownNodes));
    return moved;
}

void floorNodeActiveEntry(IoInterface* me) {
    controller::enterState(me->FloorNodeConfig_subState, me->FloorNodeConfig_active, IoInterface_FloorNodeActive);
    IoInterface_recomputeFloorNodes(me);
}

}  // namespace

void IoInterface_recomputeFloorNodes(IoInterface* me) {
    me->nodeCount = 0;
    topFloor = 0;
    LcdMenu_trace(me->itsLcdMenu, "storeParam3.version-%d", TRACE_LEVEL, static_cast<int>(storeParam3.version));
    LcdMenu_trace(me->itsLcdMenu, "storeParam3.verInit-%d", TRACE_LEVEL, static_cast<int>(storeParam3.verInit));
    // Floor 0 keeps its door sides.
    for (int floor = 1; floor < FLOOR_SLOTS; ++floor) floorDoorSides[floor] = DOOR_SIDE_NONE;
    for (int entry = 0; entry < FLOOR_NODE_ENTRIES; ++entry) addNode(me, entry, storeParam.floorNodeTable[entry]);
    // The calls of a floor left without a door go with their node.
    if (releaseMovedNodes(me) && me->itsElevatorControl) ElevatorControl_floorNodesChanged(me->itsElevatorControl);
}

void IoInterface_FloorNodeConfigEntry(IoInterface* me) { floorNodeActiveEntry(me); }

int IoInterface_FloorNodeConfigDispatch(IoInterface* me, int16_t id) {
    switch (static_cast<IoInterfaceFloorNodeConfigState>(me->FloorNodeConfig_active)) {
    // FloorNodeActive: evRefresh recomputes.
    case IoInterface_FloorNodeActive:
        if (id != evRefresh_id) return 0;
        floorNodeActiveEntry(me);
        return 1;
    }
    return 0;
}
