// CarDoorSimulator: the two simulated car doors and their operators. IoInterface sends an open or close
// event when it switches a door relay; the leaf moves one step per tick, is shown in the host window, and
// the door contacts answer as input changes, as a real door would switch them.
#pragma once

#include <cstdint>

#include "controller/system/ControllerClass.h"

#define CARDOORSIMULATOR_LINKS(X)    \
    X(CarDoorSimulator, IoInterface) \
    X(CarDoorSimulator, ElevatorControl)

// The numbered states, one enum a region, and the timeouts, from the table (see StatechartStates.h).
#define STATECHART_CLASS CarDoorSimulator
#define STATECHART_TABLE "controller/system/CarDoorSimulatorStatechart.def"
#include "controller/system/StatechartStates.h"

constexpr int32_t CARDOOR_OPEN_POSITION = 18;  // leaf opening when fully open; 0 is closed

struct CarDoorSimulator {
    RiCReactive ric_reactive;
    int32_t secondaryDoorPosition;  // leaf of side 0, 0 closed .. 18 open
    int32_t mainDoorPosition;       // leaf of side 1
    CARDOORSIMULATOR_LINKS(CONTROLLER_LINK_FIELD)
#define STATE_WORD(name) int32_t name;
#include "controller/system/CarDoorSimulatorStatechart.def"
};

CONTROLLER_CLASS_DECLARE(CarDoorSimulator)
CARDOORSIMULATOR_LINKS(CONTROLLER_LINK_DECLARE)
bool CarDoorSimulator_isInRoot(const CarDoorSimulator* me);
// The car-door contact the simulated door of `side` (0 secondary, 1 main) switches: 1 while the leaf is closed,
// else 0; -1 when its door type has no simulated contact.
int32_t CarDoorSimulator_carDoorContact(const CarDoorSimulator* me, int32_t side);
