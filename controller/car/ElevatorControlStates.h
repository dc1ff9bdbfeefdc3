// What only ElevatorControl's own source files share: the numbered states and timeouts generated from the
// region tables, and the region functions of the root.
#pragma once

#include <cstdint>

#include "controller/car/ElevatorControl.h"

// State numbers, unique in the class, one enum per region from the region tables: a REGION(Name) row opens
// the enum ElevatorControlNameState of the STATE rows below it, so a switch over a region word without `default:`
// names a forgotten state. A region word of 0 (NoState) means that the region is not active.
enum ElevatorControlRootState : int32_t {
    ElevatorControl_NoState = 0,
#define REGION(name) \
    }                \
    ;                \
    enum ElevatorControl##name##State : int32_t {
#define STATE(name, number) ElevatorControl_##name = number,
#include "controller/car/ElevatorControlStatechart.def"
};

// Timeout numbers, unique in the class, from the region tables.
enum ElevatorControlTimeout : int16_t {
    ElevatorControl_NO_TIMEOUT = 0,
#define TIMEOUT(name, number, ms) ElevatorControl_##name##_TIMEOUT = number,
#include "controller/car/ElevatorControlStatechart.def"
};

// Every state number and every timeout number once: the tables are checked for repeated numbers.
inline constexpr int32_t ElevatorControl_stateNumbers[] = {
#define STATE(name, number) number,
#include "controller/car/ElevatorControlStatechart.def"
};
inline constexpr int16_t ElevatorControl_timeoutNumbers[] = {
#define TIMEOUT(name, number, ms) number,
#include "controller/car/ElevatorControlStatechart.def"
};
static_assert(controller::allDistinct(ElevatorControl_stateNumbers), "ElevatorControl: two states share a number");
static_assert(controller::allDistinct(ElevatorControl_timeoutNumbers), "ElevatorControl: two timeouts share a number");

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
