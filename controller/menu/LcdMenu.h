// LcdMenu: one of the nine parts of ElevatorSystem.
#pragma once

#include <cstdint>

#include "controller/system/ControllerClass.h"

#define LCDMENU_LINKS(X) X(LcdMenu, IoInterface) X(LcdMenu, GroupControl) X(LcdMenu, Battery) X(LcdMenu, ElevatorControl) X(LcdMenu, ControlFunction) X(LcdMenu, Supervision)

struct LcdMenu {
    RiCReactive ric_reactive;
    LCDMENU_LINKS(CONTROLLER_LINK_FIELD)
    int32_t rootState_subState;
    int32_t rootState_active;
};

CONTROLLER_CLASS_DECLARE(LcdMenu)
LCDMENU_LINKS(CONTROLLER_LINK_DECLARE)
bool LcdMenu_isInRoot(const LcdMenu* me);
