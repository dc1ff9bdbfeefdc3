// CarSimulator: one of the nine parts of ElevatorSystem.
#pragma once

#include <cstdint>

#include "controller/system/ControllerClass.h"

#define CARSIMULATOR_LINKS(X) X(CarSimulator, ControlFunction)

struct CarSimulator {
    RiCReactive ric_reactive;
    CARSIMULATOR_LINKS(CONTROLLER_LINK_FIELD)
    int32_t rootState_subState;
    int32_t rootState_active;
};

CONTROLLER_CLASS_DECLARE(CarSimulator)
CARSIMULATOR_LINKS(CONTROLLER_LINK_DECLARE)
bool CarSimulator_isInRoot(const CarSimulator* me);
