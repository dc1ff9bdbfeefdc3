/*
 * Keeps the floor-node table for lookup in both directions: by position, to find the node at a
 * floor and side, and by node, to find its floor and side. Load fills both, and the lookups answer
 * just for positions with buttons and lamps.
 */
#include "host/core/FloorNodeMap.h"

void CFloorNodeMap::Load(const CFloorNodeTable& table) {
    m_nodeAt.fill(0);
    for (int node = 1; node <= HostIo::kNodeCount; ++node) {
        const CFloorNodeEntry& entry = table[static_cast<size_t>(node)];
        const int position = 2 * entry.floor + entry.side;
        // Floor 3, side 1 gives position 7. The side needs its own check: floor 3, side 2 would
        // give 8, the cell of floor 4, side 0.
        if (position >= 0 && position < kPositions && (entry.side == 0 || entry.side == 1)) {
            m_nodeAt[static_cast<size_t>(position)] = static_cast<uint8_t>(node);
        }
        m_nodes[static_cast<size_t>(node)] = entry;
    }
}

int CFloorNodeMap::NodeAt(int floor, int side) const {
    return IsPanelPosition(floor, side) ? m_nodeAt[static_cast<size_t>(2 * floor + side)] : 0;
}

bool CFloorNodeMap::PanelPosition(int node, int& floor, int& side) const {
    if (node < 1 || node > HostIo::kNodeCount) return false;
    const CFloorNodeEntry& entry = m_nodes[static_cast<size_t>(node)];
    if (!IsPanelPosition(entry.floor, entry.side)) return false;
    floor = entry.floor;
    side = entry.side;
    return true;
}

std::string CFloorNodeMap::Label(int floor, int side) const {
    if (NodeAt(floor, side) == 0) return "    ";
    return std::to_string(floor) + (side == 0 ? "2" : "1");
}
