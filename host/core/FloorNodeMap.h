// Where the floor nodes of the controller's parameters stand on the landing panels, and the buttons and
// lamps of each landing position. Position 2 f + s is floor f, side s (0 secondary, 1 main); only floors
// 1..8 have buttons and lamps.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "host/core/IoPoints.h"

// One entry of the controller's floor-node table (entries 1..16 are the nodes, 0 is not used).
struct CFloorNodeEntry {
    int8_t floor = 0;  // 0: node not used
    int8_t side = 0;   // 1 main, 0 secondary
    bool operator==(const CFloorNodeEntry&) const = default;
};
using CFloorNodeTable = std::array<CFloorNodeEntry, HostIo::kNodeCount + 1>;

// The buttons and lamps of a landing position with floor 1..8.
struct CLandingControls {
    uint8_t downButton;
    uint8_t upButton;
    uint8_t dirDownLamp;
    uint8_t dirUpLamp;
    uint8_t arrivalLamp;
};

class CFloorNodeMap {
public:
    static constexpr int kPositions = 34;  // 2 f + s for floors 0..16

    static constexpr bool IsPanelPosition(int floor, int side) {
        return floor >= 1 && floor <= HostIo::kPanelFloors && (side == 0 || side == 1);
    }
    static constexpr CLandingControls Controls(int floor, int side) {
        const auto f = static_cast<uint8_t>(floor);
        return side == 0 ? CLandingControls{static_cast<uint8_t>(17 + f), static_cast<uint8_t>(33 + f),
                                            static_cast<uint8_t>(57 + f), static_cast<uint8_t>(41 + f),
                                            static_cast<uint8_t>(25 + f)}
                         : CLandingControls{static_cast<uint8_t>(9 + f), static_cast<uint8_t>(25 + f),
                                            static_cast<uint8_t>(49 + f), static_cast<uint8_t>(33 + f),
                                            static_cast<uint8_t>(17 + f)};
    }
    static constexpr uint32_t CallDownInput(int node) {
        return HostIo::IN_CALL_DOWN_NODE + static_cast<uint32_t>(node);
    }
    static constexpr uint32_t CallUpInput(int node) { return HostIo::IN_CALL_UP_NODE + static_cast<uint32_t>(node); }

    // Places nodes 1..16 in order; a later node at the same position replaces an earlier one, and an
    // entry outside floors 0..16 or sides 0 and 1 is not placed.
    void Load(const CFloorNodeTable& table);

    // The node shown at floor 1..8, side 0 or 1; 0 when none.
    int NodeAt(int floor, int side) const;
    // The panel position of node 1..16; false when it has none with buttons and lamps.
    bool PanelPosition(int node, int& floor, int& side) const;
    // The floor label of floor 1..8 and side: the floor followed by 2 (secondary) or 1 (main), four blanks
    // when no node stands there.
    std::string Label(int floor, int side) const;

    bool operator==(const CFloorNodeMap&) const = default;

private:
    std::array<uint8_t, kPositions> m_nodeAt{};  // node per position, 0 none
    CFloorNodeTable m_nodes{};                   // floor and side of each node as loaded
};
