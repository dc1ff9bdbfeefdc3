// What Supervision's checks, scans and regions share: the check phases, the pre-travel modes, the per-floor
// error families and the reading of inputs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "controller/supervision/SupervisionPoints.h"
#include "controller/supervision/SupervisionStates.h"

// preMode: the pre-travel that unloads the pawls of the anti-creep device.
constexpr uint32_t PRE_MODE_NONE = 0;
constexpr uint32_t PRE_MODE_NEEDED = 1;
constexpr uint32_t PRE_MODE_RESTORE = 2;  // made; the order as received is to be restored
constexpr uint32_t PRE_MODE_DONE = 3;     // restored, or the travel mode allows no pre-travel

// travelState.
constexpr uint32_t TRAVEL_STATE_CHECKED = 0;      // the idle check passed
constexpr uint32_t TRAVEL_STATE_RELAY_ON = 1;     // travel relay on for a travel
constexpr uint32_t TRAVEL_STATE_OVERBRIDGED = 2;  // relay on for a relevel with open doors, doors overbridged
constexpr uint32_t TRAVEL_STATE_IDLE = 3;         // idle, or the start was refused

// Floors 1..8 have numbers of their own in the per-floor error families.
constexpr int32_t FAMILY_FLOORS = 8;

// The level of an input point as IoInterface_readInput answers it (0, 1, or 5 when taken over).
int32_t supvInput(const Supervision* me, int32_t point);
// The drive is in normal mode and ready.
bool Supervision_isDriveNormal(const Supervision* me);
