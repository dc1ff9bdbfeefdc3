// What only Supervision's own source files share: the state and timeout numbers, the region functions and
// a few values of its partners.
#pragma once

#include <cstdint>

#include "controller/supervision/Supervision.h"

// State numbers, unique within the class, one enum per region and per part of a state (its word pair or
// <state>_subState word); 0 in a word means that the part is not active.

enum SupervisionTravelSupervisionState : int32_t {  // TravelSupervision
    Supervision_StartRefused = 1,
    Supervision_SupvIdle = 2,
    Supervision_StartPhase = 10,
    Supervision_NoPreTravelling = 16,
    Supervision_SupvTravelling = 19,
};
enum SupervisionSupvIdleState : int32_t {  // the parts of SupvIdle
    Supervision_SupvCheck = 3,
    Supervision_OrderHandling = 4,
};
enum SupervisionOrderPartState : int32_t {  // part of OrderHandling
    Supervision_WaitOrder = 5,
    Supervision_OrderReceived = 6,
};
enum SupervisionReadinessState : int32_t {  // part of OrderHandling
    Supervision_IdleSettling = 7,
    Supervision_IdleHold = 8,
    Supervision_ReadyForTravel = 9,
};
enum SupervisionStartPhaseState : int32_t {  // inside StartPhase
    Supervision_PhaseDelay = 11,
    Supervision_Phase1 = 12,
    Supervision_Phase1Passed = 13,
    Supervision_TravelRelayOn = 14,
    Supervision_Phase2 = 15,
};
enum SupervisionNoPreTravellingState : int32_t {  // inside NoPreTravelling
    Supervision_NoPreTravelWait1 = 17,
    Supervision_NoPreTravelWait2 = 18,
};
enum SupervisionTempWatchState : int32_t {  // part of SupvTravelling: temperature watch
    Supervision_TempWatch = 20,
    Supervision_TempTripped = 21,
};
enum SupervisionPhotocellWatchState : int32_t {  // part of SupvTravelling: photocell watch
    Supervision_PhotocellClear = 22,
    Supervision_PhotocellInterrupted = 23,
};
enum SupervisionPawlWatchState : int32_t {  // part of SupvTravelling: pawl watch
    Supervision_PawlsRetracted = 24,
    Supervision_PawlFault = 29,
    Supervision_Buffer2Hit = 30,
    Supervision_BufferHit = 31,
};
enum SupervisionPawlState : int32_t {  // the parts of PawlsRetracted
    Supervision_Pawl1Closed = 25,
    Supervision_Pawl1Open = 26,
    Supervision_Pawl2Closed = 27,
    Supervision_Pawl2Open = 28,
};
enum SupervisionOrderWatchState : int32_t {  // part of SupvTravelling: chain orders
    Supervision_OrderIdle = 32,
    Supervision_OrderTaken = 33,
};
enum SupervisionSafetyRelayState : int32_t {  // part of SupvTravelling: safety relay
    Supervision_SafetyRelayOn = 34,
    Supervision_SafetyRelayDropped = 35,
};
enum SupervisionTravelBranchState : int32_t {  // part of SupvTravelling
    Supervision_NormalTravel = 36,
    Supervision_PawlReleaseTravel = 44,
};
enum SupervisionOverbridgeState : int32_t {  // part of NormalTravel
    Supervision_OverbridgeIdle = 37,
    Supervision_OverbridgeRequested = 38,
    Supervision_OverbridgeActive = 39,
    Supervision_EarlyDoorFault = 40,
    Supervision_OverbridgeAtStart = 41,
};
enum SupervisionSpeedState : int32_t {  // part of NormalTravel
    Supervision_SpeedTest = 42,
    Supervision_SpeedConfirmed = 43,
};
enum SupervisionPawlReleaseTravelState : int32_t {  // inside PawlReleaseTravel
    Supervision_PawlReleaseWait = 45,
    Supervision_PawlReleaseStop = 46,
};
enum SupervisionRecallTravelState : int32_t {  // RecallTravel
    Supervision_RecallStartup = 47,
    Supervision_RecallNormal = 48,
    Supervision_RecallActive = 49,
};
enum SupervisionRecallActiveState : int32_t {  // inside RecallActive
    Supervision_RecallWait = 50,
    Supervision_RecallTravelling = 51,
};
enum SupervisionInspectionTravelState : int32_t {  // InspectionTravel
    Supervision_InspStartup = 52,
    Supervision_InspNormal = 53,
    Supervision_InspDebounce = 54,
    Supervision_InspActive = 55,
};
enum SupervisionInspActiveState : int32_t {  // inside InspActive
    Supervision_InspWait = 56,
    Supervision_InspTravelling = 57,
};
enum SupervisionInspTravellingState : int32_t {  // inside InspTravelling
    Supervision_InspZoneWatch = 58,
};
enum SupervisionKeypadTravelState : int32_t {  // KeypadTravel
    Supervision_KeypadIdle = 59,
    Supervision_KeypadActive = 60,
};
enum SupervisionKeypadActiveState : int32_t {  // inside KeypadActive
    Supervision_KeypadWait = 61,
    Supervision_KeypadTravelling = 62,
};
enum SupervisionSafetyChainWatchState : int32_t {  // SafetyChainWatch
    Supervision_ChainWatching = 63,
    Supervision_ChainSettling = 64,
};
enum SupervisionNodeCommSupervisionState : int32_t {  // NodeCommSupervision
    Supervision_NodeStartup = 65,
    Supervision_NodeCommRunning = 69,
    Supervision_NodeCommPulse = 70,
};
enum SupervisionFloorNodePartState : int32_t {  // part of NodeStartup
    Supervision_FloorNodeStartup = 66,
    Supervision_FloorNodeWait = 67,
};
enum SupervisionCarNodePartState : int32_t {  // part of NodeStartup
    Supervision_CarNodePoll = 68,
};
enum SupervisionBatteryTravelState : int32_t {  // BatteryTravel
    Supervision_MainsWatch = 71,
    Supervision_BatteryTravelActive = 72,
};
enum SupervisionBatteryTravelActiveState : int32_t {  // inside BatteryTravelActive
    Supervision_BatteryTravelDelay = 73,
    Supervision_BatteryTravelRunning = 74,
};
enum SupervisionAlarmReportState : int32_t {  // AlarmReport
    Supervision_AlarmArmed = 75,
    Supervision_AlarmSent = 76,
};

// Timeout numbers; each belongs to one state.
enum SupervisionTimeout : int16_t {
    Supervision_START_REFUSED_TIMEOUT = 1,          // 1000 ms
    Supervision_SUPV_CHECK_TIMEOUT = 2,             // 1000 ms
    Supervision_IDLE_HOLD_TIMEOUT = 3,              // 2500 ms
    Supervision_IDLE_SETTLING_TIMEOUT = 4,          // 1000 ms
    Supervision_PAWL1_OPEN_TIMEOUT = 5,             // 400 ms
    Supervision_PAWL2_OPEN_TIMEOUT = 6,             // 400 ms
    Supervision_OVERBRIDGE_ACTIVE_TIMEOUT = 7,      // 100 ms
    Supervision_SPEED_TEST_TIMEOUT = 8,             // 100 ms
    Supervision_NO_PRE_TRAVEL_WAIT2_TIMEOUT = 9,    // 500 ms
    Supervision_NO_PRE_TRAVEL_WAIT1_TIMEOUT = 10,   // 500 ms
    Supervision_PHASE2_TIMEOUT = 11,                // 250 ms
    Supervision_PHASE1_TIMEOUT = 12,                // 250 ms
    Supervision_PHASE_DELAY_TIMEOUT = 13,           // storeParam.TrvlRDly x 100 ms
    Supervision_MAINS_WATCH_TIMEOUT = 14,           // 2000 ms
    Supervision_BATTERY_TRAVEL_DELAY_TIMEOUT = 15,  // 3000 ms
    Supervision_CAR_NODE_POLL_TIMEOUT = 16,         // 1000 ms
    Supervision_FLOOR_NODE_STARTUP_TIMEOUT = 17,    // 30000 ms
    Supervision_FLOOR_NODE_WAIT_TIMEOUT = 18,       // 1000 ms
    Supervision_NODE_COMM_RUNNING_TIMEOUT = 19,     // 500 ms
    Supervision_NODE_COMM_PULSE_TIMEOUT = 20,       // 500 ms
    Supervision_CHAIN_SETTLING_TIMEOUT = 21,        // 200 ms
    Supervision_INSP_DEBOUNCE_TIMEOUT = 22,         // 300 ms
    Supervision_INSP_ZONE_WATCH_TIMEOUT = 23,       // 200 ms
    Supervision_RECALL_STARTUP_TIMEOUT = 24,        // 1000 ms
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
