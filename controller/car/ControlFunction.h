// ControlFunction: one of the nine parts of ElevatorSystem.
#pragma once

#include <cstdint>

#include "controller/system/ControllerClass.h"

#define CONTROLFUNCTION_LINKS(X) X(ControlFunction, CarSimulator) X(ControlFunction, ElevatorControl) X(ControlFunction, Supervision) X(ControlFunction, LcdMenu) X(ControlFunction, GroupControl) X(ControlFunction, IoInterface)

struct ControlFunction {
    RiCReactive ric_reactive;
    CONTROLFUNCTION_LINKS(CONTROLLER_LINK_FIELD)
    int32_t rootState_subState;
    int32_t rootState_active;
};

CONTROLLER_CLASS_DECLARE(ControlFunction)
CONTROLFUNCTION_LINKS(CONTROLLER_LINK_DECLARE)
bool ControlFunction_isInRoot(const ControlFunction* me);
