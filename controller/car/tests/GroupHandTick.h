// Helpers of the hand-tick group tests: the floor node of a floor and side, a button pressed at a copy's
// panel for one tick, where a copy's car stands with which doors, and stepping the group for a while or
// until something holds.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "controller/car/CarState.h"
#include "controller/car/DoorCodes.h"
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

inline bool StandsAt(const CGroupCopyView& view, int floor) {
    return view.carFloor == floor && view.carDirection == CAR_DIRECTION_STANDING;
}

inline bool DoorOpenAt(const CGroupCopyView& view, int floor, int side = DOOR_SIDE_MAIN) {
    return StandsAt(view, floor) && view.doorStatus[static_cast<size_t>(side)] != DOOR_STATUS_CLOSED;
}

inline bool AllDoorsClosed(const CGroupCopyView& view) {
    return view.doorStatus[DOOR_SIDE_MAIN] == DOOR_STATUS_CLOSED &&
           view.doorStatus[DOOR_SIDE_SECONDARY] == DOOR_STATUS_CLOSED;
}

inline void StepFor(CGroupHarness& group, uint64_t ticks) {
    for (uint64_t i = 0; i < ticks; ++i) group.Step();
}

// Steps the group until `done` holds, at most `within` ticks; the failure names `what` with every copy's state.
template <class Done>
::testing::AssertionResult StepUntil(CGroupHarness& group, Done done, uint64_t within, const char* what) {
    const uint64_t from = group.Ticks();
    while (!done()) {
        if (group.Ticks() >= from + within) {
            std::string state;
            for (int copy = 1; copy <= group.Copies(); ++copy) state += group.Describe(copy);
            return ::testing::AssertionFailure() << what << "\n" << state;
        }
        group.Step();
    }
    return ::testing::AssertionSuccess();
}
