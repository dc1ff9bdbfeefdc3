// Supervision: one of the nine parts of ElevatorSystem.
#pragma once

#include <cstdint>

#include "controller/system/ControllerClass.h"

#define SUPERVISION_LINKS(X) X(Supervision, GroupControl) X(Supervision, LcdMenu) X(Supervision, ControlFunction) X(Supervision, ElevatorControl) X(Supervision, IoInterface) X(Supervision, Battery)

struct Supervision {
    RiCReactive ric_reactive;
    SUPERVISION_LINKS(CONTROLLER_LINK_FIELD)
    int32_t rootState_subState;
    int32_t rootState_active;
};

CONTROLLER_CLASS_DECLARE(Supervision)
SUPERVISION_LINKS(CONTROLLER_LINK_DECLARE)
bool Supervision_isInRoot(const Supervision* me);
