// A started system whose installation has `floors` floors with a main-side node each (node n at floor n) and
// secondary-side nodes at the floors listed, for the tests of GroupControl. NOTE: IoInterface's simulated
// installation rewrites some node entries on every output write; the lamp helpers look the nodes up when
// they read, so they follow it.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "controller/car/CarState.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/GroupControl.h"
#include "controller/car/GroupControlStates.h"
#include "controller/system/ElevatorSystem.h"
#include "controller/system/IoPoints.h"
#include "controller/system/params/ParameterRecords.h"
#include "controller/system/tests/IoInterfaceQueuedEvents.h"
#include "framework/RiCEvent.h"
#include "framework/RiCReactive.h"
#include "testsupport/SystemFixture.h"

class GroupControlFixture : public SystemFixture {
protected:
    GroupControl* gc() { return ElevatorSystem_getGroupControl(sys.system); }
    ElevatorControl* ec() { return ElevatorSystem_getElevatorControl(sys.system); }

    // Floor nodes: 1..floors on the main side, then one secondary-side node per listed floor.
    void installFloors(int floors, std::initializer_list<int> secondary = {}) {
        for (FloorNodeEntry& entry : storeParam.floorNodeTable) entry = FloorNodeEntry{};
        int node = 1;
        for (; node <= floors; ++node) storeParam.floorNodeTable[node] = {static_cast<int8_t>(node), 1, 0};
        for (const int floor : secondary) storeParam.floorNodeTable[node++] = {static_cast<int8_t>(floor), 0, 0};
        topFloor = static_cast<uint8_t>(floors);
    }
    // The node of (floor, side) in the installation above.
    int nodeOf(int floor, int side) const {
        for (int node = 1; node < FLOOR_NODE_ENTRIES; ++node) {
            const FloorNodeEntry& entry = storeParam.floorNodeTable[node];
            if (entry.flrNo == floor && entry.flrSi == side) return node;
        }
        return 0;
    }
    // Car control asks for group service again whenever supervision allows it, so a plain evElevatorDisable
    // does not last; a hot machine room keeps the elevator out of service.
    void holdOutOfService() { host.SetInput(IN_TEMP_MACHINE_ROOM, 1); }
    // The group-service region's state word alone, for the tests of the store and the allocation.
    void markInService(bool inService = true) {
        gc()->groupService_subState = inService ? GroupControl_ElevatorEnable : GroupControl_ElevatorDisable;
    }
    // GroupControl alone takes the event; what it queued ("Dest evName(arguments)") is returned and then run.
    std::vector<std::string> consume(void* event) {
        fw.runUntilIdle();
        RiCEvent* e = RiCReactive_asEvent(event);
        e->dest = &gc()->ric_reactive;
        RiCReactive_consumeEvent(&gc()->ric_reactive, e);
        RiCEvent_dispose(e);
        std::vector<std::string> queued = queuedEvents(sys);
        fw.runUntilIdle();
        return queued;
    }
    int32_t ackUpLamp(int floor, int side) { return host.Output(OUT_ACK_UP_NODE + 2 * nodeOf(floor, side)); }
    int32_t ackDownLamp(int floor, int side) { return host.Output(OUT_ACK_DOWN_NODE + 2 * nodeOf(floor, side)); }
};
