// The floor-node configuration: topFloor, the door sides of every floor and nodeCount.
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "controller/system/IoInterfaceStatechart.h"
#include "host/core/FloorNodeMap.h"
#include "host/core/SetupFile.h"
#include "controller/system/tests/IoInterfaceStatechartTestFixture.h"

namespace {

using DoorSides = std::array<uint8_t, FLOOR_SLOTS>;

// Checks how the node table in storeParam becomes topFloor, floorDoorSides and io()->nodeCount.
// The tests fill the table directly and call IoInterface_recomputeFloorNodes, or change it through
// parameters and setup files and let the queue run. They then read the globals, with
// currentDoorSides() copying the array so that all floors compare in one step. The last test also
// holds the host's panel map against the controller's table.
DoorSides currentDoorSides() {
    DoorSides sides{};
    std::copy(std::begin(floorDoorSides), std::end(floorDoorSides), sides.begin());
    return sides;
}

class IoInterfaceFloorNodes : public IoStateFixture {
protected:
    // Zeroed entries add nothing to topFloor or nodeCount, so after this a test's results come
    // from the nodes it enters itself.
    static void clearNodeTable() {
        for (FloorNodeEntry& entry : storeParam.floorNodeTable) entry = FloorNodeEntry{0, 0, 0};
    }
    // Looks for a part of a line, so text around it does not matter. Callers clear the host's
    // records first, otherwise an older line could match.
    bool traced(const std::string& text) {
        const auto lines = host().DebugLines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
};

TEST_F(IoInterfaceFloorNodes, SimulatedInstallation) {
    EXPECT_EQ(topFloor, 5);
    // One more than the floors: floor 2 has nodes on both sides, hence its 2 in the list below.
    EXPECT_EQ(io()->nodeCount, 6);
    EXPECT_EQ(currentDoorSides(), (DoorSides{3, 1, 2, 0, 1, 1, 3, 3, 3, 3, 3}));
}

TEST_F(IoInterfaceFloorNodes, DoorSidesOfTheNodesOfEveryFloor) {
    struct Row {
        const char* name;
        std::vector<FloorNodeEntry> nodes;  // table entries 1, 2, ...
        uint8_t topFloor;
        // The highest chain position and not the number of entries: a single node at position 16
        // gives 16.
        uint8_t nodeCount;
        DoorSides sides;
    };
    // A floor's side value is 0 or 1 for one side, 2 for both and 3 while no node has set it. In
    // the second row floor 2 goes from 0 to 2 with the second node and back to 0 with the third,
    // so the order of the entries matters.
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
        // Slot 0 belongs to no floor of the rows; setting it here makes the expected 3 independent
        // of what ran before.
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
    // Floor and chain position are judged separately. This entry loses its floor 127, but its
    // position 2 still makes nodeCount 2; the next loses position 100, but its floor 4 still
    // raises topFloor and gets side 0.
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
    // Entry 5 gets floor 6, side 0 and position 7. That raises topFloor to 6 and nodeCount to 7
    // and turns slot 6 from 3 to 0, while the other floors keep their sides.
    sys().entry.SetParameter("flrNo5", "6");
    sys().entry.SetParameter("flrSi5", "0");
    sys().entry.SetParameter("flrOrdr5", "7");
    fw().runUntilIdle();
    EXPECT_EQ(topFloor, 6);
    EXPECT_EQ(io()->nodeCount, 7);
    EXPECT_EQ(currentDoorSides(), (DoorSides{3, 1, 2, 0, 1, 1, 0, 3, 3, 3, 3}));
    EXPECT_EQ(io()->FloorNodeConfig_active, IoInterface_FloorNodeActive);
}

// A setup file that moves a node of the simulated installation (node 3 stands at floor 3 on the secondary
// side) and one that places a node of its own: the window's panels show and send the nodes where the
// controller's table has them after the file, and the debug window names the line that was overridden.
TEST_F(IoInterfaceFloorNodes, ThePanelsFollowTheNodeTableAfterASetupFile) {
    struct Shown {
        int floor;
        int side;
        int node;  // 0: none
    };
    struct Row {
        const char* file;
        const char* overridden;  // null: no line overridden
        std::vector<Shown> shown;
    };
    // The rows build on each other, as nothing restarts in between: the empty third file still
    // expects node 5 at floor 6, where the second file put it. Reordering them changes the
    // expectations.
    const Row rows[] = {
        {"flrNo3=4\r\n", "Parameter 'flrNo3=4' is overridden by the simulated installation", {{3, 0, 3}, {4, 0, 0}}},
        {"flrNo5=6\r\nflrSi5=0\r\n", nullptr, {{6, 0, 5}, {3, 0, 3}}},
        {"\r\n", nullptr, {{3, 0, 3}, {6, 0, 5}}},
    };
    // The process id keeps test processes that run at the same time from writing the same file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("floor-nodes-setup-" + std::to_string(::getpid()) + ".txt");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        // The temporary stream closes at the end of this statement, so the content is on file
        // before Load reads it. Binary mode keeps the line ends as written.
        std::ofstream(path, std::ios::binary) << row.file;
        host().ClearRecords();
        std::string error;
        ASSERT_TRUE(SetupFile::Load(path.string(), host().Core(), {}, error)) << error;
        fw().runUntilIdle();
        fw().tick(10);
        CFloorNodeTable table{};
        for (size_t node = 1; node < table.size(); ++node) {
            table[node] = {storeParam.floorNodeTable[node].flrNo, storeParam.floorNodeTable[node].flrSi};
        }
        // Loading the controller's table into the same map type lets the whole panel map be
        // compared, beyond the few positions listed in the row.
        CFloorNodeMap controller;
        controller.Load(table);
        const CFloorNodeMap panels = host().Core().FloorNodes();
        EXPECT_EQ(panels, controller);
        for (const Shown& shown : row.shown) {
            EXPECT_EQ(panels.NodeAt(shown.floor, shown.side), shown.node) << shown.floor << "/" << shown.side;
        }
        if (row.overridden != nullptr) {
            EXPECT_TRUE(traced(row.overridden));
        } else {
            EXPECT_FALSE(traced("overridden by the simulated installation"));
        }
    }
    std::filesystem::remove(path);
}

}  // namespace
