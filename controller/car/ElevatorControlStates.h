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

// The regions of the root in region order: each has its default entry and its dispatch.
#define ELEVATORCONTROL_REGIONS(X) \
    X(turnDoorControl)             \
    X(carDoorControl)              \
    X(swingDoorControl)            \
    X(travelControl)               \
    X(autReturn)                   \
    X(callRegistration)            \
    X(alarmForward)                \
    X(syncTravelTimer)             \
    X(selfMonitoring)

#define ELEVATORCONTROL_REGION_DECLARE(region)                 \
    void ElevatorControl_##region##Entry(ElevatorControl* me); \
    int ElevatorControl_##region##Dispatch(ElevatorControl* me, int16_t id);
ELEVATORCONTROL_REGIONS(ELEVATORCONTROL_REGION_DECLARE)
#undef ELEVATORCONTROL_REGION_DECLARE

// Whether the region can take the null step in its present state. The root offers the null step only to the
// regions that can; a region answers true for every state in which its dispatch might act on the null event.
bool ElevatorControl_turnDoorControlMayTakeNullStep(const ElevatorControl* me);
bool ElevatorControl_carDoorControlMayTakeNullStep(const ElevatorControl* me);
bool ElevatorControl_travelControlMayTakeNullStep(const ElevatorControl* me);
bool ElevatorControl_autReturnMayTakeNullStep(const ElevatorControl* me);
bool ElevatorControl_callRegistrationMayTakeNullStep(const ElevatorControl* me);
bool ElevatorControl_alarmForwardMayTakeNullStep(const ElevatorControl* me);
bool ElevatorControl_syncTravelTimerMayTakeNullStep(const ElevatorControl* me);

void ElevatorControl_rootEntry(ElevatorControl* me);
int ElevatorControl_rootDispatch(ElevatorControl* me, int16_t id);
