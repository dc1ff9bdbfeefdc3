// ElevatorControl: one of the nine parts of ElevatorSystem.
#pragma once

#include <cstdint>

#include "controller/system/ControllerClass.h"

#define ELEVATORCONTROL_LINKS(X) X(ElevatorControl, IoInterface) X(ElevatorControl, GroupControl) X(ElevatorControl, ControlFunction) X(ElevatorControl, LcdMenu) X(ElevatorControl, Supervision) X(ElevatorControl, Battery) X(ElevatorControl, CarDoorSimulator)

struct ElevatorControl {
    RiCReactive ric_reactive;
    ELEVATORCONTROL_LINKS(CONTROLLER_LINK_FIELD)
    int32_t rootState_subState;
    int32_t rootState_active;
};

CONTROLLER_CLASS_DECLARE(ElevatorControl)
ELEVATORCONTROL_LINKS(CONTROLLER_LINK_DECLARE)
bool ElevatorControl_isInRoot(const ElevatorControl* me);
