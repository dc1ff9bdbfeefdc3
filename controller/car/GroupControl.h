// GroupControl: one of the nine parts of ElevatorSystem.
#pragma once

#include <cstdint>

#include "controller/system/ControllerClass.h"

#define GROUPCONTROL_LINKS(X) X(GroupControl, IoInterface) X(GroupControl, ElevatorControl) X(GroupControl, Supervision) X(GroupControl, ControlFunction) X(GroupControl, LcdMenu)

struct GroupControl {
    RiCReactive ric_reactive;
    GROUPCONTROL_LINKS(CONTROLLER_LINK_FIELD)
    int32_t rootState_subState;
    int32_t rootState_active;
};

CONTROLLER_CLASS_DECLARE(GroupControl)
GROUPCONTROL_LINKS(CONTROLLER_LINK_DECLARE)
bool GroupControl_isInRoot(const GroupControl* me);
bool GroupControl_isInElevatorEnable(const GroupControl* me);
