// The floor-node configuration: topFloor, the door sides of every floor and nodeCount.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "controller/system/IoInterfaceStatechart.h"
#include "controller/system/tests/IoInterfaceStatechartTestFixture.h"

namespace {

using DoorSides = std::array<uint8_t, FLOOR_SLOTS>;

DoorSides currentDoorSides() {
    DoorSides sides{};
    std::copy(std::begin(floorDoorSides), std::end(floorDoorSides), sides.begin());
    return sides;
}

class IoInterfaceFloorNodes : public IoStateFixture {
protected:
    static void clearNodeTable() {
        for (FloorNodeEntry& entry : storeParam.floorNodeTable) entry = FloorNodeEntry{0, 0, 0};
    }
    bool traced(const std::string& text) {
        const auto lines = host().DebugLines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
};

TEST_F(IoInterfaceFloorNodes, SimulatedInstallation) {
    EXPECT_EQ(topFloor, 5);
    EXPECT_EQ(io()->nodeCount, 6);
    EXPECT_EQ(currentDoorSides(), (DoorSides{3, 1, 2, 0, 1, 1, 3, 3, 3, 3, 3}));
}

TEST_F(IoInterfaceFloorNodes, DoorSidesOfTheNodesOfEveryFloor) {
    struct Row {
        const char* name;
        std::vector<FloorNodeEntry> nodes;  // table entries 1, 2, ...
        uint8_t topFloor;
        uint8_t nodeCount;
        DoorSides sides;
    };
    const Row rows[] = {
        {"floors 1..3 on side 1, floor 2 also on side 0",
         {{1, 1, 1}, {2, 1, 2}, {3, 1, 3}, {2, 0, 4}},
         3,
         4,
         {3, 1, 2, 1, 3, 3, 3, 3, 3, 3, 3}},
        {"a third node sets its own side again",
         {{2, 0, 1}, {2, 1, 2}, {2, 0, 3}},
         2,
         3,
         {3, 3, 0, 3, 3, 3, 3, 3, 3, 3, 3}},
        {"a node without a floor counts only for the chain",
         {{0, 1, 5}, {4, 0, 1}},
         4,
         5,
         {3, 3, 3, 3, 0, 3, 3, 3, 3, 3, 3}},
        {"another side code leaves the floor", {{3, 7, 1}}, 3, 1, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
        {"floor 10 is the last", {{10, 1, 16}}, 10, 16, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clearNodeTable();
        for (size_t i = 0; i < row.nodes.size(); ++i) storeParam.floorNodeTable[i + 1] = row.nodes[i];
        floorDoorSides[0] = 3;
        IoInterface_recomputeFloorNodes(io());
        EXPECT_EQ(topFloor, row.topFloor);
        EXPECT_EQ(io()->nodeCount, row.nodeCount);
        EXPECT_EQ(currentDoorSides(), row.sides);
    }
}

// Floors index the per-floor arrays and chain positions index flrId: values beyond them stay out.
TEST_F(IoInterfaceFloorNodes, NodesBeyondTheTablesAreLeftOutAndReported) {
    clearNodeTable();
    storeParam.floorNodeTable[1] = FloorNodeEntry{3, 1, 1};
    storeParam.floorNodeTable[4] = FloorNodeEntry{127, 1, 2};
    storeParam.floorNodeTable[5] = FloorNodeEntry{4, 0, 100};
    host().ClearRecords();
    IoInterface_recomputeFloorNodes(io());
    fw().runUntilIdle();
    EXPECT_EQ(topFloor, 4);
    EXPECT_EQ(io()->nodeCount, 2);
    EXPECT_EQ(floorDoorSides[4], 0);
    EXPECT_TRUE(traced("Floor node 4: floor 127 above 10 ignored"));
    EXPECT_TRUE(traced("Floor node 5: chain position 100 above 16 ignored"));
}

TEST_F(IoInterfaceFloorNodes, SetupFileAddsANode) {
    sys().entry.SetParameter("flrNo5", "6");
    sys().entry.SetParameter("flrSi5", "0");
    sys().entry.SetParameter("flrOrdr5", "7");
    fw().runUntilIdle();
    EXPECT_EQ(topFloor, 6);
    EXPECT_EQ(io()->nodeCount, 7);
    EXPECT_EQ(currentDoorSides(), (DoorSides{3, 1, 2, 0, 1, 1, 0, 3, 3, 3, 3}));
    EXPECT_EQ(io()->FloorNodeConfig_active, IoInterface_FloorNodeActive);
}

}  // namespace
