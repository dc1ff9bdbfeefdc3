// Helpers of the hand-tick group tests: the floor node of a floor and side, and a button pressed at a copy's
// panel for one tick.
#pragma once

#include <cstddef>
#include <cstdint>

#include "testsupport/GroupHarness.h"

inline size_t NodeOf(const CGroupCopyView& view, int floor, int side) {
    for (size_t node = 1; node <= group_copy::kNodes; ++node) {
        if (view.nodeFloor[node] == floor && view.nodeSide[node] == side) return node;
    }
    return 0;
}

inline void PressFor1Tick(CGroupHarness& group, int copy, uint32_t point) {
    group.Click(copy, point, 1);
    group.Step();
    group.Click(copy, point, 0);
}
