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

// State numbers, unique in the class, from the table; ChargeBatt and BatteryTest are composite.
enum BatteryState : int32_t {
#define STATE(name, number) Battery_##name = number,
#include "controller/supervision/BatteryStatechart.def"
};

// Timeout numbers, unique in the class, from the table.
enum BatteryTimeout : int16_t {
#define TIMEOUT(name, number, ms) Battery_##name##_TIMEOUT = number,
#include "controller/supervision/BatteryStatechart.def"
};

// Every state number and every timeout number once: the table is checked for repeated numbers.
inline constexpr int32_t Battery_stateNumbers[] = {
#define STATE(name, number) number,
#include "controller/supervision/BatteryStatechart.def"
};
inline constexpr int16_t Battery_timeoutNumbers[] = {
#define TIMEOUT(name, number, ms) number,
#include "controller/supervision/BatteryStatechart.def"
};
static_assert(controller::allDistinct(Battery_stateNumbers), "Battery: two states share a number");
static_assert(controller::allDistinct(Battery_timeoutNumbers), "Battery: two timeouts share a number");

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
