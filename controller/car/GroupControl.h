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
// The last group messages of the next and of the elevator after next: status, floor and set floor
// (floors as level codes, floor x 10).
uint8_t GroupControl_getElevator2Status(const GroupControl* me);
uint8_t GroupControl_getElevator3Status(const GroupControl* me);
uint8_t GroupControl_getElevator2Floor(const GroupControl* me);
uint8_t GroupControl_getElevator3Floor(const GroupControl* me);
uint8_t GroupControl_getElevator2SetFloor(const GroupControl* me);
uint8_t GroupControl_getElevator3SetFloor(const GroupControl* me);
