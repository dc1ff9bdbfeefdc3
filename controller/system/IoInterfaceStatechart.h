// IoInterface's statechart: twelve orthogonal regions below one root, their state numbers and timeout
// numbers, and the entry and dispatch function of every region (each region lives in its own source).
#pragma once

#include <cstdint>

#include "controller/system/ControllerClass.h"

struct IoInterface;

// The numbered states, one enum a region, and the timeouts, from the table (see StatechartStates.h).
#define STATECHART_CLASS IoInterface
#define STATECHART_TABLE "controller/system/IoInterfaceStatechart.def"
#include "controller/system/StatechartStates.h"

// Starts the timeout of a waiting state with its fixed delay from the table.
void IoInterface_scheduleTimeout(IoInterface* me, IoInterfaceTimeout timeout);

// Root entry: the start actions, then every region's default state in region order.
void IoInterface_rootEntry(IoInterface* me);

// The regions, in region order. Entry enters the region's default state; dispatch offers an event to
// the region's active state and answers 1 when a transition was taken.
void IoInterface_StartUpEntry(IoInterface* me);
int IoInterface_StartUpDispatch(IoInterface* me, int16_t id);
void IoInterface_EmergencyPowerEntry(IoInterface* me);
int IoInterface_EmergencyPowerDispatch(IoInterface* me, int16_t id);
void IoInterface_CabinLightEntry(IoInterface* me);
int IoInterface_CabinLightDispatch(IoInterface* me, int16_t id);
void IoInterface_FloorNodeConfigEntry(IoInterface* me);
int IoInterface_FloorNodeConfigDispatch(IoInterface* me, int16_t id);
void IoInterface_FloorZoneBuzzerEntry(IoInterface* me);
int IoInterface_FloorZoneBuzzerDispatch(IoInterface* me, int16_t id);
void IoInterface_SpecialInputsEntry(IoInterface* me);
int IoInterface_SpecialInputsDispatch(IoInterface* me, int16_t id);
void IoInterface_LandingSignalsEntry(IoInterface* me);
int IoInterface_LandingSignalsDispatch(IoInterface* me, int16_t id);
void IoInterface_FireServiceEntry(IoInterface* me);
int IoInterface_FireServiceDispatch(IoInterface* me, int16_t id);
void IoInterface_CallInputsEntry(IoInterface* me);
int IoInterface_CallInputsDispatch(IoInterface* me, int16_t id);
void IoInterface_PriorityServiceEntry(IoInterface* me);
int IoInterface_PriorityServiceDispatch(IoInterface* me, int16_t id);
void IoInterface_IntervalTimersEntry(IoInterface* me);
int IoInterface_IntervalTimersDispatch(IoInterface* me, int16_t id);
void IoInterface_LowTopCheckEntry(IoInterface* me);
int IoInterface_LowTopCheckDispatch(IoInterface* me, int16_t id);

// StartUp's layout migration: brings storeParam3.version from any value 2..5 up to 6, step by step.
void IoInterface_migrateParameterLayout(IoInterface* me);
// FloorNodeConfig's recompute of topFloor, floorDoorSides and nodeCount from the floor-node table.
void IoInterface_recomputeFloorNodes(IoInterface* me);
