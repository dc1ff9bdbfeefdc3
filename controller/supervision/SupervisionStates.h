// What only Supervision's own source files share: the state and timeout numbers, the region functions and
// a few values of its partners.
#pragma once

#include <cstdint>

#include "controller/supervision/Supervision.h"

// State numbers, unique within the class, in region order.
enum SupervisionState : int32_t {
    // TravelSupervision
    Supervision_StartRefused = 1,
    Supervision_SupvIdle = 2,
    Supervision_SupvCheck = 3,
    Supervision_OrderHandling = 4,
    Supervision_WaitOrder = 5,
    Supervision_OrderReceived = 6,
    Supervision_IdleSettling = 7,
    Supervision_IdleHold = 8,
    Supervision_ReadyForTravel = 9,
    Supervision_StartPhase = 10,
    Supervision_PhaseDelay = 11,
    Supervision_Phase1 = 12,
    Supervision_Phase1Passed = 13,
    Supervision_TravelRelayOn = 14,
    Supervision_Phase2 = 15,
    Supervision_NoPreTravelling = 16,
    Supervision_NoPreTravelWait1 = 17,
    Supervision_NoPreTravelWait2 = 18,
    Supervision_SupvTravelling = 19,
    Supervision_TempWatch = 20,
    Supervision_TempTripped = 21,
    Supervision_PhotocellClear = 22,
    Supervision_PhotocellInterrupted = 23,
    Supervision_PawlsRetracted = 24,
    Supervision_Pawl1Closed = 25,
    Supervision_Pawl1Open = 26,
    Supervision_Pawl2Closed = 27,
    Supervision_Pawl2Open = 28,
    Supervision_PawlFault = 29,
    Supervision_Buffer2Hit = 30,
    Supervision_BufferHit = 31,
    Supervision_OrderIdle = 32,
    Supervision_OrderTaken = 33,
    Supervision_SafetyRelayOn = 34,
    Supervision_SafetyRelayDropped = 35,
    Supervision_NormalTravel = 36,
    Supervision_OverbridgeIdle = 37,
    Supervision_OverbridgeRequested = 38,
    Supervision_OverbridgeActive = 39,
    Supervision_EarlyDoorFault = 40,
    Supervision_OverbridgeAtStart = 41,
    Supervision_SpeedTest = 42,
    Supervision_SpeedConfirmed = 43,
    Supervision_PawlReleaseTravel = 44,
    Supervision_PawlReleaseWait = 45,
    Supervision_PawlReleaseStop = 46,
    // RecallTravel
    Supervision_RecallStartup = 47,
    Supervision_RecallNormal = 48,
    Supervision_RecallActive = 49,
    Supervision_RecallWait = 50,
    Supervision_RecallTravelling = 51,
    // InspectionTravel
    Supervision_InspStartup = 52,
    Supervision_InspNormal = 53,
    Supervision_InspDebounce = 54,
    Supervision_InspActive = 55,
    Supervision_InspWait = 56,
    Supervision_InspTravelling = 57,
    Supervision_InspZoneWatch = 58,
    // KeypadTravel
    Supervision_KeypadIdle = 59,
    Supervision_KeypadActive = 60,
    Supervision_KeypadWait = 61,
    Supervision_KeypadTravelling = 62,
    // SafetyChainWatch
    Supervision_ChainWatching = 63,
    Supervision_ChainSettling = 64,
    // NodeCommSupervision
    Supervision_NodeStartup = 65,
    Supervision_FloorNodeStartup = 66,
    Supervision_FloorNodeWait = 67,
    Supervision_CarNodePoll = 68,
    Supervision_NodeCommRunning = 69,
    Supervision_NodeCommPulse = 70,
    // BatteryTravel
    Supervision_MainsWatch = 71,
    Supervision_BatteryTravelActive = 72,
    Supervision_BatteryTravelDelay = 73,
    Supervision_BatteryTravelRunning = 74,
    // AlarmReport
    Supervision_AlarmArmed = 75,
    Supervision_AlarmSent = 76,
};

// Timeout numbers; each belongs to one state.
enum SupervisionTimeout : int16_t {
    Supervision_START_REFUSED_TIMEOUT = 1,         // 1000 ms
    Supervision_SUPV_CHECK_TIMEOUT = 2,            // 1000 ms
    Supervision_IDLE_HOLD_TIMEOUT = 3,             // 2500 ms
    Supervision_IDLE_SETTLING_TIMEOUT = 4,         // 1000 ms
    Supervision_PAWL1_OPEN_TIMEOUT = 5,            // 400 ms
    Supervision_PAWL2_OPEN_TIMEOUT = 6,            // 400 ms
    Supervision_OVERBRIDGE_ACTIVE_TIMEOUT = 7,     // 100 ms
    Supervision_SPEED_TEST_TIMEOUT = 8,            // 100 ms
    Supervision_NO_PRE_TRAVEL_WAIT2_TIMEOUT = 9,   // 500 ms
    Supervision_NO_PRE_TRAVEL_WAIT1_TIMEOUT = 10,  // 500 ms
    Supervision_PHASE2_TIMEOUT = 11,               // 250 ms
    Supervision_PHASE1_TIMEOUT = 12,               // 250 ms
    Supervision_PHASE_DELAY_TIMEOUT = 13,          // storeParam.TrvlRDly x 100 ms
    Supervision_MAINS_WATCH_TIMEOUT = 14,          // 2000 ms
    Supervision_BATTERY_TRAVEL_DELAY_TIMEOUT = 15, // 3000 ms
    Supervision_CAR_NODE_POLL_TIMEOUT = 16,        // 1000 ms
    Supervision_FLOOR_NODE_STARTUP_TIMEOUT = 17,   // 30000 ms
    Supervision_FLOOR_NODE_WAIT_TIMEOUT = 18,      // 1000 ms
    Supervision_NODE_COMM_RUNNING_TIMEOUT = 19,    // 500 ms
    Supervision_NODE_COMM_PULSE_TIMEOUT = 20,      // 500 ms
    Supervision_CHAIN_SETTLING_TIMEOUT = 21,       // 200 ms
    Supervision_INSP_DEBOUNCE_TIMEOUT = 22,        // 300 ms
    Supervision_INSP_ZONE_WATCH_TIMEOUT = 23,      // 200 ms
    Supervision_RECALL_STARTUP_TIMEOUT = 24,       // 1000 ms
};

// The root of the statechart.
void Supervision_rootDefaultEntry(Supervision* me);
void Supervision_rootEntry(Supervision* me);
int Supervision_rootDispatch(Supervision* me, int16_t id);

// Default entries of the regions, in region order.
void Supervision_travelSupervisionEntry(Supervision* me);
void Supervision_recallTravelEntry(Supervision* me);
void Supervision_inspectionTravelEntry(Supervision* me);
void Supervision_keypadTravelEntry(Supervision* me);
void Supervision_safetyChainWatchEntry(Supervision* me);
void Supervision_nodeCommSupervisionEntry(Supervision* me);
int Supervision_nodeCommSupervisionDispatch(Supervision* me, int16_t id);
void Supervision_batteryTravelEntry(Supervision* me);
void Supervision_alarmReportEntry(Supervision* me);

// Dispatch of the regions that are built.
int Supervision_travelSupervisionDispatch(Supervision* me, int16_t id);
int Supervision_alarmReportDispatch(Supervision* me, int16_t id);
int Supervision_recallTravelDispatch(Supervision* me, int16_t id);
int Supervision_inspectionTravelDispatch(Supervision* me, int16_t id);
int Supervision_keypadTravelDispatch(Supervision* me, int16_t id);
int Supervision_safetyChainWatchDispatch(Supervision* me, int16_t id);
int Supervision_batteryTravelDispatch(Supervision* me, int16_t id);
