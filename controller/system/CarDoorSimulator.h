// CarDoorSimulator: one of the nine parts of ElevatorSystem.
#pragma once

#include <cstdint>

#include "controller/system/ControllerClass.h"

#define CARDOORSIMULATOR_LINKS(X) X(CarDoorSimulator, IoInterface) X(CarDoorSimulator, ElevatorControl)

struct CarDoorSimulator {
    RiCReactive ric_reactive;
    CARDOORSIMULATOR_LINKS(CONTROLLER_LINK_FIELD)
    int32_t rootState_subState;
    int32_t rootState_active;
};

CONTROLLER_CLASS_DECLARE(CarDoorSimulator)
CARDOORSIMULATOR_LINKS(CONTROLLER_LINK_DECLARE)
bool CarDoorSimulator_isInRoot(const CarDoorSimulator* me);
