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

// Sends each car to its floor `floorOf(copy)` by a car call and waits until all stand there with their doors
// closed, within `within` ticks; then once more after `settle` ticks, as a car that arrived opens there first.
template <class FloorOf>
::testing::AssertionResult ParkCars(CGroupHarness& group, FloorOf floorOf, uint64_t within, uint64_t settle) {
    for (int copy = 1; copy <= group.Copies(); ++copy) {
        if (!StandsAt(group.View(copy), floorOf(copy)))
            PressFor1Tick(group, copy, group_copy::CarCallButton(floorOf(copy), DOOR_SIDE_MAIN));
    }
    const auto parked = [&] {
        for (int copy = 1; copy <= group.Copies(); ++copy) {
            if (!StandsAt(group.View(copy), floorOf(copy)) || !AllDoorsClosed(group.View(copy))) return false;
        }
        return true;
    };
    const ::testing::AssertionResult reached = StepUntil(group, parked, within, "the cars reach their floors");
    if (!reached) return reached;
    StepFor(group, settle);
    return StepUntil(group, parked, within, "the cars wait at their floors, their doors closed");
}
