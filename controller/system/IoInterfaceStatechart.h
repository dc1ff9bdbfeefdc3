// IoInterface's statechart: twelve orthogonal regions below one root, their state numbers and timeout
// numbers, and the entry and dispatch function of every region (each region lives in its own source).
#pragma once

#include <cstdint>

struct IoInterface;

// State numbers, unique within the class, one enum per region; the root words are 1 while the statechart
// runs, and a region word of 0 means that the region is not active.
enum IoInterfaceStartUpState : int32_t {
    IoInterface_StartDelay = 2,
    IoInterface_StartChoice = 3,  // transient
    IoInterface_StartTick = 4,
};
enum IoInterfaceLowTopCheckState : int32_t {
    IoInterface_LowTopWatch = 5,  // composite
    IoInterface_LT_Inact = 6,
    IoInterface_LowTopPending = 7,
    IoInterface_LowTopAct = 8,  // transient
};
enum IoInterfaceIntervalTimersState : int32_t {
    IoInterface_Timers = 9,  // composite of the sub-regions Time1, Time2, Time3
    IoInterface_Time1Idle = 10,
    IoInterface_Time1Running = 11,
    IoInterface_Time1Done = 12,  // transient
    IoInterface_Time2Idle = 13,
    IoInterface_Time2Running = 14,
    IoInterface_Time2Done = 15,  // transient
    IoInterface_Time3Idle = 16,
    IoInterface_Time3Running = 17,
    IoInterface_Time3Done = 18,  // transient
};
enum IoInterfacePriorityServiceState : int32_t {
    IoInterface_PriorityIdle = 19,
    IoInterface_PriorityActive = 20,  // composite
    IoInterface_PriorityRunning = 21,
    IoInterface_PriorityTimeUp = 22,  // transient
};
enum IoInterfaceCallInputsState : int32_t {
    IoInterface_CallInputIdle = 23,
    IoInterface_CallInputTaken = 24,  // transient
};
enum IoInterfaceFireServiceState : int32_t {
    IoInterface_FireIdle = 25,
    IoInterface_FireInputTaken = 26,  // transient
};
enum IoInterfaceLandingSignalsState : int32_t {
    IoInterface_SignalsEnabled = 27,  // composite of the sub-regions HereLamps and SendToInputs
    IoInterface_HereLamps = 28,
    IoInterface_SendToIdle = 29,
    IoInterface_SendToTaken = 30,  // transient
    IoInterface_SignalsDisabled = 31,
};
enum IoInterfaceOperatingInputsState : int32_t {
    IoInterface_SpecialIdle = 32,
    IoInterface_SpecialTaken = 33,  // transient
};
enum IoInterfaceFloorZoneBuzzerState : int32_t {
    IoInterface_BuzzerActive = 34,
};
enum IoInterfaceFloorNodeConfigState : int32_t {
    IoInterface_FloorNodeActive = 35,
};
enum IoInterfaceCabinLightState : int32_t {
    IoInterface_LightOn = 36,
    IoInterface_LightOffPending = 37,
    IoInterface_LightTravelling = 38,
};
enum IoInterfaceEmergencyPowerState : int32_t {
    IoInterface_EmPowerWait = 39,
    IoInterface_EmPowerIdle = 40,
};

// Timeout numbers, one per waiting state.
enum IoInterfaceTimeout : int16_t {
    IoInterface_START_DELAY_TIMEOUT = 1,       // 1000 ms, the first second
    IoInterface_START_TICK_TIMEOUT = 2,        // 1000 ms, one start-up second
    IoInterface_LOW_TOP_REST_TIMEOUT = 3,      // 3000 ms
    IoInterface_LOW_TOP_PENDING_TIMEOUT = 4,   // 1500 ms
    IoInterface_TIME3_TIMEOUT = 5,             // time3Interval x 100 ms
    IoInterface_TIME2_TIMEOUT = 6,             // time2Interval x 100 ms
    IoInterface_TIME1_TIMEOUT = 7,             // time1Interval x 100 ms
    IoInterface_PRIORITY_TIMEOUT = 8,          // prioTm minutes
    IoInterface_LIGHT_ON_TIMEOUT = 9,          // exTm minutes
    IoInterface_LIGHT_OFF_RETRY_TIMEOUT = 10,  // 10000 ms
    IoInterface_EMERGENCY_POWER_TIMEOUT = 11,  // EvRtnTm minutes
};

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
