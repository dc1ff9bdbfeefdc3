// The null-step owners of TravelControl's sub-regions: per sub-region, how many of its active states own a
// triggerless transition. TravelControl counts them before and after each of its dispatches, so they are
// inline reads of the state words.
#pragma once

#include "controller/car/ElevatorControlStates.h"

// Operating (a): GroupCallCheck.
inline int ElevatorControl_targetChoiceNullOwners(const ElevatorControl* me) {
    return me->targetChoice_subState == ElevatorControl_GroupCallCheck ? 1 : 0;
}

// Operating (b): DoorsClosedDone, WaitDoorClosed, IdleSettravel and its LandingOrderTaken.
inline int ElevatorControl_idleDoorNullOwners(const ElevatorControl* me) {
    switch (static_cast<ElevatorControlIdleDoorState>(me->idleDoor_subState)) {
    case ElevatorControl_DoorOpenPhase:
        return me->DoorsClosedPhase_subState == ElevatorControl_DoorsClosedDone ? 1 : 0;
    case ElevatorControl_WaitDoorClosed:
        return 1;
    case ElevatorControl_IdleSettravel:
        return me->IdleSettravel_subState == ElevatorControl_LandingOrderTaken ? 2 : 1;
    }
    return 0;
}

// Operating (b): RelevelControl's IdleRelevel and Relevel.
inline int ElevatorControl_relevelNullOwners(const ElevatorControl* me) {
    const int32_t state = me->relevelControl_subState;
    return state == ElevatorControl_IdleRelevel || state == ElevatorControl_Relevel ? 1 : 0;
}

// Operating (c): the automatic test travels own no triggerless transition.
inline int ElevatorControl_autoTravelNullOwners(const ElevatorControl*) { return 0; }

// Operating (d): CommandTaken and CarCallAcked.
inline int ElevatorControl_commandNullOwners(const ElevatorControl* me) {
    const int32_t state = me->command_subState;
    return state == ElevatorControl_CommandTaken || state == ElevatorControl_CarCallAcked ? 1 : 0;
}

// StartTravel's target part.
inline int ElevatorControl_travelTargetNullOwners(const ElevatorControl* me) {
    switch (static_cast<ElevatorControlTravelTargetState>(me->travelTarget_subState)) {
    case ElevatorControl_CommandRetarget:
    case ElevatorControl_GroupSetFloor:
    case ElevatorControl_NewDestination:
        return 1;
    // no null step of its own
    case ElevatorControl_TravelIdle:
        return 0;
    }
    return 0;
}

// StartTravel: its target part and ArrivalDone.
inline int ElevatorControl_startTravelNullOwners(const ElevatorControl* me) {
    return ElevatorControl_travelTargetNullOwners(me) + (me->arrival_subState == ElevatorControl_ArrivalDone ? 1 : 0);
}
