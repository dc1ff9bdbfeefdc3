// Battery: charges the emergency battery while mains power is present, switches charging off when the
// power supply or the mains fails, and runs the 45-minute battery test that the service menu starts.
// One of the nine parts of ElevatorSystem; its root is a single state machine.
#pragma once

#include <cstdint>

#include "controller/system/ControllerClass.h"

// NOTE: the link order is the order of the relations in the object and of their clean-up.
#define BATTERY_LINKS(X)        \
    X(Battery, ElevatorControl) \
    X(Battery, IoInterface)     \
    X(Battery, LcdMenu)         \
    X(Battery, Supervision)

// The numbered states, all in the one enum BatteryState (ChargeBatt and BatteryTest are composite), and the
// timeouts, from the table (see StatechartStates.h).
#define STATECHART_SINGLE_MACHINE
#define STATECHART_CLASS Battery
#define STATECHART_TABLE "controller/supervision/BatteryStatechart.def"
#include "controller/system/StatechartStates.h"

struct Battery {
    RiCReactive ric_reactive;
    BATTERY_LINKS(CONTROLLER_LINK_FIELD)
#define STATE_WORD(name) int32_t name;
#include "controller/supervision/BatteryStatechart.def"
};

CONTROLLER_CLASS_DECLARE(Battery)
BATTERY_LINKS(CONTROLLER_LINK_DECLARE)

// True while the battery test runs (main state BatteryTest).
bool Battery_isInBatteryTest(const Battery* me);

// 1 from the start of a battery test until charging starts again. A process global that Battery_init
// leaves as it is: a system built again in the same process after a test was cut off finds it at 1 and
// reports the failed test at the end of its start-up.
extern uint32_t batteryTestRunning;
