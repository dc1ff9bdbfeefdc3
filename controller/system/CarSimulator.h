// CarSimulator: the simulated drive and shaft. It takes ControlFunction's travel orders, moves the car one
// position unit per tick along a shaft of floors 1..8 (floor k at position 45 * (k - 1)), reports floor,
// zone and next stopping floor back to ControlFunction, sets the door-zone input and watches the run time.
#pragma once

#include <cstdint>

#include "controller/system/ControllerClass.h"

#define CARSIMULATOR_LINKS(X) X(CarSimulator, ControlFunction)

// The numbered states, one enum a region, and the timeouts, from the table (see StatechartStates.h).
#define STATECHART_CLASS CarSimulator
#define STATECHART_TABLE "controller/system/CarSimulatorStatechart.def"
#include "controller/system/StatechartStates.h"

// The simulated shaft.
constexpr int32_t CARSIM_BOTTOM_FLOOR = 1;
constexpr int32_t CARSIM_TOP_FLOOR = 8;
constexpr int32_t CARSIM_FLOOR_HEIGHT = 45;  // position units between two floor levels
constexpr int32_t CARSIM_TOP_POSITION = CARSIM_FLOOR_HEIGHT * (CARSIM_TOP_FLOOR - 1);  // 315

struct CarSimulator {
    RiCReactive ric_reactive;
    int32_t direction;             // 1 down, 2 up, 3 standing
    int8_t floor;                  // floor of the car in the shaft model
    int32_t zone;                  // CAR_ZONE_* relative to the floor level
    int32_t ready;                 // 1 = the drive is ready
    int32_t mode;                  // operating mode; 3 = normal
    int8_t nextStopFloor;          // the floor at which the car could still stop next
    int8_t reportedPositionFloor;  // nextStopFloor, or 0 on the final approach
    int32_t position;              // 0..315 inside the shaft
    int32_t lastFloor;             // floor and zone last reported to ControlFunction
    int32_t lastZone;
    int32_t lastPositionFloor;  // position floor last reported to ControlFunction
    int32_t targetFloor;        // floor at which the travel stops
    int32_t travelType;         // travel type of the running order
    CARSIMULATOR_LINKS(CONTROLLER_LINK_FIELD)
#define STATE_WORD(name) int32_t name;
#include "controller/system/CarSimulatorStatechart.def"
};

CONTROLLER_CLASS_DECLARE(CarSimulator)
CARSIMULATOR_LINKS(CONTROLLER_LINK_DECLARE)
bool CarSimulator_isInRoot(const CarSimulator* me);

bool CarSimulator_isReady(const CarSimulator* me);
int32_t CarSimulator_getOperatingMode(const CarSimulator* me);
// Sends evSimSetFloor(floor) to the simulator; true also without a simulator.
bool CarSimulator_sendSetFloor(CarSimulator* me, int32_t floor);
