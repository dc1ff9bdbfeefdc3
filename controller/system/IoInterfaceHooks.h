// IoInterface's special-function hooks: installation options without states of their own (photocell
// bridging and supervision, phase failure, swing-door lock, oil level, low top or pit, UCM protection,
// overload, the relay of programmable input 1). The state machines of the other parts call them at fixed
// moments, each naming its hook point; a hook ignores the points it does not know and answers 0.
// All run on the main task's thread.
#pragma once

#include <cstdint>

struct IoInterface;

// The hook points and the moments at which they are called.
enum IoInterfaceHookPoint : int32_t {
    IO_HOOK_START_CHECK = 11,         // Supervision's start condition check (value: travel mode)
    IO_HOOK_TRAVEL_CHECK = 12,        // Supervision's travel condition check
    IO_HOOK_CALL_REGISTRATION = 13,   // ElevatorControl registers a call
    IO_HOOK_LANDING_CALL_BLOCK = 14,  // IoInterface_isLandingCallBlocked
    IO_HOOK_OPEN_DOOR = 15,           // ElevatorControl opens a car door
    IO_HOOK_OUTPUT_WRITE = 24,        // IoInterface_writeOutput (a = point, b = value)
    IO_HOOK_INPUT_FUNCTION = 33,      // an input function changed (value: the function; b: the level)
    IO_HOOK_SWING_DOOR = 42,          // ElevatorControl's swing-door regions
    IO_HOOK_DOOR_PHOTOCELL = 43,      // ElevatorControl's door regions (value 1 or 0)
    IO_HOOK_START_PHASE = 44,         // Supervision: a start phase reports an error (value)
    IO_HOOK_START_END = 45,           // Supervision: a start ends
    IO_HOOK_TRAVEL_END = 46,          // Supervision: a supervised travel ends
    IO_HOOK_RESET_INPUT = 47,         // input 232 turned to 1
    IO_HOOK_SIGNAL_OUTPUTS = 49,      // GroupControl's signal outputs
    IO_HOOK_OVERLOAD_RESET = 52,
    IO_HOOK_UCM_START_WATCH = 55,   // ElevatorControl: is the start being monitored
    IO_HOOK_UCM_RELAY = 58,         // IoInterface_setUcmRelay (value)
    IO_HOOK_MENU_TRAVEL_KEY = 59,   // the service menu's travel keys
    IO_HOOK_UCM_START_STOP = 60,    // Supervision: stop a started monitoring
    IO_HOOK_UCM_READY = 61,         // ElevatorControl: may the valve test run here
    IO_HOOK_POWER_CHECK = 62,       // Supervision's battery-travel region
    IO_HOOK_MENU_RESET_QUERY = 65,  // the service menu: is a reset input configured
    IO_HOOK_START_ORDER = 67,       // Supervision takes a start order (value: travel mode)
    IO_HOOK_SUPERVISION_IDLE = 69,  // Supervision's idle states, called repeatedly
    IO_HOOK_ERROR_SCAN = 73,        // error scans and IoInterface_checkInputErrors
    IO_HOOK_ERROR_NUMBER = 74,      // Supervision registers or shows an error (value: its number)
    IO_HOOK_UCM_ARM = 82,
    IO_HOOK_UCM_REQUEST_END = 83,
    IO_HOOK_UCM_START = 84,
    IO_HOOK_UCM_SINK_VALVE = 85,
    IO_HOOK_UCM_SINK_STOP = 86,
    IO_HOOK_UCM_DISARM = 87,
};

// Shared by the hooks; 0 at start.
extern uint32_t swgLockTicks;      // point-69 calls while the swing-door lock waits to be released
extern uint32_t oilLevelCount;     // consecutive point-69 calls with the oil-level contact active
extern int32_t lowTopRelayOn;      // 1 while the travel relay is on for a low-top reset
extern uint32_t lowTopRelaySteps;  // point-69 calls since
extern int32_t ucmArmed;           // 1: the UCM valve test may start
extern float ucmRefDistance;       // floorDistance when the test started, m

// Sets the hook globals and setupLineCount back to 0. IoInterface_init calls it, so that every system
// built in a process starts from them, not from what an earlier one left behind.
void IoInterface_resetGlobals();

void IoInterface_photocellBridgeHook(IoInterface* me, int32_t point);
uint32_t IoInterface_phaseFailHook(IoInterface* me, int32_t point, int32_t value);
bool IoInterface_swingDoorLockHook(IoInterface* me, int32_t point);
uint32_t IoInterface_oilLevelHook(IoInterface* me, int32_t point);
bool IoInterface_photocellIndicatorHook(IoInterface* me, int32_t point, int32_t value);
bool IoInterface_lowTopPitHook(IoInterface* me, int32_t point, int32_t value);
uint32_t IoInterface_ucmHook(IoInterface* me, int32_t point);
bool IoInterface_terminal247Hook(IoInterface* me, int32_t point, int32_t a, int32_t b);
uint32_t IoInterface_ucmRelayHook(IoInterface* me, int32_t point, int32_t value);
void IoInterface_setUcmRelay(IoInterface* me, int32_t value);
uint8_t IoInterface_overloadHook(IoInterface* me, int32_t point);
