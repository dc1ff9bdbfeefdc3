// What only ElevatorControl's own source files share: the numbered states and timeouts generated from the
// region tables, and the region functions of the root.
#pragma once

#include <cstdint>

#include "controller/car/ElevatorControl.h"

// The numbered states, one enum a region, and the timeouts, from the tables (see StatechartStates.h).
#define STATECHART_DELAYS_AS_WRITTEN
#define STATECHART_CLASS ElevatorControl
#define STATECHART_TABLE "controller/car/ElevatorControlStatechart.def"
#include "controller/system/StatechartStates.h"

// The regions of the root, from the table's ROOT_REGION rows: each has its default entry and its dispatch; a
// region with triggerless transitions (NULL_STEP) has its null-step test, true for every state in which its
// dispatch might act on the null event. The root offers the null step only to the regions whose test is true;
// a region without (NO_NULL_STEP) has its test deleted, so a test written for it does not compile.
#define ELEVATORCONTROL_NULL_STEP_DECLARE_NULL_STEP(region) \
    bool ElevatorControl_##region##MayTakeNullStep(const ElevatorControl* me);
#define ELEVATORCONTROL_NULL_STEP_DECLARE_NO_NULL_STEP(region) \
    bool ElevatorControl_##region##MayTakeNullStep(const ElevatorControl* me) = delete;
#define ROOT_REGION(region, first, last, nullStep)                           \
    void ElevatorControl_##region##Entry(ElevatorControl* me);               \
    int ElevatorControl_##region##Dispatch(ElevatorControl* me, int16_t id); \
    ELEVATORCONTROL_NULL_STEP_DECLARE_##nullStep(region)
#include "controller/car/ElevatorControlStatechart.def"
#undef ELEVATORCONTROL_NULL_STEP_DECLARE_NULL_STEP
#undef ELEVATORCONTROL_NULL_STEP_DECLARE_NO_NULL_STEP

void ElevatorControl_rootEntry(ElevatorControl* me);
int ElevatorControl_rootDispatch(ElevatorControl* me, int16_t id);
