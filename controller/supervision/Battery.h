// Battery: one of the nine parts of ElevatorSystem.
#pragma once

#include <cstdint>

#include "controller/system/ControllerClass.h"

#define BATTERY_LINKS(X) X(Battery, IoInterface) X(Battery, ElevatorControl) X(Battery, LcdMenu) X(Battery, Supervision)

struct Battery {
    RiCReactive ric_reactive;
    BATTERY_LINKS(CONTROLLER_LINK_FIELD)
    int32_t rootState_subState;
    int32_t rootState_active;
};

CONTROLLER_CLASS_DECLARE(Battery)
BATTERY_LINKS(CONTROLLER_LINK_DECLARE)
bool Battery_isInRoot(const Battery* me);
