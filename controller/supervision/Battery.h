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

// State numbers; ChargeBatt and BatteryTest are composite.
enum BatteryState : int32_t {
    Battery_WaitMains = 1,     // polls the mains input every second
    Battery_SsOff = 2,         // power supply off
    Battery_BattOffDelay = 3,  // mains lost while the power supply was off
    Battery_BattOff = 4,       // charging off
    Battery_StartUp = 5,
    Battery_ChargeBatt = 6,
    Battery_Charged = 7,   // in ChargeBatt
    Battery_Charging = 8,  // in ChargeBatt
    Battery_BatteryTest = 9,
    Battery_TestMinute = 10,  // in BatteryTest
};

// Timeout numbers.
constexpr int16_t Battery_WAIT_MAINS_TIMEOUT = 1;   // 1000 ms
constexpr int16_t Battery_OFF_DELAY_TIMEOUT = 2;    // 5000 ms
constexpr int16_t Battery_OFF_TIMEOUT = 3;          // 3000 ms
constexpr int16_t Battery_START_UP_TIMEOUT = 4;     // 5000 ms
constexpr int16_t Battery_CHARGING_TIMEOUT = 5;     // 4 h
constexpr int16_t Battery_TEST_TIMEOUT = 6;         // 45 min
constexpr int16_t Battery_TEST_MINUTE_TIMEOUT = 7;  // 60 000 ms

struct Battery {
    RiCReactive ric_reactive;
    BATTERY_LINKS(CONTROLLER_LINK_FIELD)
#define STATE_WORD(name) int32_t name;
#include "controller/supervision/BatteryStateWords.def"
};

CONTROLLER_CLASS_DECLARE(Battery)
BATTERY_LINKS(CONTROLLER_LINK_DECLARE)

// True while the battery test runs (main state BatteryTest).
bool Battery_isInBatteryTest(const Battery* me);

// 1 from the start of a battery test until charging starts again. A process global that Battery_init
// leaves as it is: a system built again in the same process after a test was cut off finds it at 1 and
// reports the failed test at the end of its start-up.
extern uint32_t batteryTestRunning;
