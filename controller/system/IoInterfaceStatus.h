// IoInterface's status queries about the inputs, the simulator's fixed installation and the entry of
// setup-file lines.
#pragma once

#include <cstdint>

#include "controller/supervision/ErrorCatalogue.h"

struct IoInterface;

// The queries of IoInterface_queryOperatingMode.
enum IoInterfaceModeQuery : uint32_t {
    IO_QUERY_MODE = 73,          // the error number that stands for the special operating mode, 0 none
    IO_QUERY_HOLD_MAIN = 75,     // 1: keep the main-side door open
    IO_QUERY_HOLD_SECOND = 76,   // 1: keep the second-side door open
    IO_QUERY_ACTIVE = 77,        // 1: the mode takes the elevator out of normal service
    IO_QUERY_DOOR_SECOND = 78,   // 1: open the second-side door at the target
    IO_QUERY_DOOR_MAIN = 79,     // 1: open the main-side door at the target
    IO_QUERY_TARGET_FLOOR = 80,  // the mode's target floor, 0 none
};

// Setup-file lines counted while the operating screen was shown; 0 at start.
extern uint32_t setupLineCount;

// One line of a setup file (host's GUI thread, holding the main task's lock): stored by the service menu,
// counted on the display, and the floor-node configuration recomputed.
void IoInterface_setParameter(IoInterface* me, const char* key, const char* value);
// Re-imposes the simulator's installation (automatic doors on both sides, order "Simu", six floor nodes)
// and answers 0: the simulator never replaces a caller's value. Tests of other installations (door types
// other than automatic) clear simulatedInstallationImposed for their duration; it is true at start.
extern bool simulatedInstallationImposed;
int32_t IoInterface_applySimulatedIo(IoInterface* me, int32_t point, int32_t a, int32_t b);
uint32_t IoInterface_queryOperatingMode(IoInterface* me, uint32_t query);
// An input situation that blocks operation now, 0 when none.
ErrorNumber IoInterface_checkInputErrors(IoInterface* me);
// False while the node polling runs and a floor node that carries a fire input is offline.
bool IoInterface_fireNodesOnline(IoInterface* me);
bool IoInterface_isLandingCallBlocked(IoInterface* me, int8_t floor, int32_t side);
// Latches fullLoad while the car stands.
void IoInterface_updateFullLoad(IoInterface* me);
