// Supervision: decides whether the elevator may start and keep travelling, turns every detected fault into
// an error number, logs and counts it, shows it on the display and reports it to the alarm device.
// One of the nine parts of ElevatorSystem; its statechart has eight orthogonal regions.
#pragma once

#include <cstdint>

#include "controller/supervision/ErrorCatalogue.h"
#include "controller/supervision/ErrorLog.h"
#include "controller/supervision/ErrorState.h"
#include "controller/system/ControllerClass.h"

// NOTE: the link order is the order of the relations in the object and of their clean-up.
#define SUPERVISION_LINKS(X)        \
    X(Supervision, Battery)         \
    X(Supervision, ElevatorControl) \
    X(Supervision, ControlFunction) \
    X(Supervision, IoInterface)     \
    X(Supervision, LcdMenu)         \
    X(Supervision, GroupControl)

constexpr int SUPERVISION_PENDING_ERRORS = 4;
// Slots of pendingErrors.
constexpr int PENDING_START_TRAVEL = 0;  // result of the last start or travel check
constexpr int PENDING_DRIVE_BOARD = 1;   // error taken from the drive-board error words
constexpr int PENDING_CAR_NODE = 2;      // car-node communication error (69 or 138)
constexpr int PENDING_FLOOR_NODE = 3;    // floor-node or group-link error

// Values of inspTravelMode.
constexpr uint32_t INSP_TRAVEL_MODE_INSTALLATION = 1;  // also the mode while the drive is not in normal mode
constexpr uint32_t INSP_TRAVEL_MODE_NOT_RELEASED = 3;  // drive in normal mode, travel not released
constexpr uint32_t INSP_TRAVEL_MODE_NORMAL = 4;        // normal travel released

constexpr uint8_t SAFETY_CHAIN_CUT_NONE = 54;  // safetyChainCut when no order was reported
constexpr uint8_t START_ATTEMPTS_GIVE_UP = 5;  // failed starts after which a travel order is given up

// The phase of a check and of a registered error (checkPhase, the phase argument of the checks and of
// Supervision_registerError): 0 to 2 start, 4 and 5 running, 6 and 7 idle.
enum CheckPhase : uint32_t {
    CHECK_PHASE_START = 0,       // first start phase, the travel relay off
    CHECK_PHASE_TRAVEL = 2,      // second start phase, the drive is being started
    CHECK_PHASE_RUN = 4,         // a normal supervised travel
    CHECK_PHASE_PRE_TRAVEL = 5,  // the pre-travel that unloads the anti-creep pawls
    CHECK_PHASE_IDLE = 6,
    CHECK_PHASE_IDLE_INITIAL = 7,  // idle before the first travel
};

struct Supervision {
    RiCReactive ric_reactive;
    uint32_t openDoorRelevel;   // relevelling with open doors: 0 off, 1 allowed, 2 in progress
    float savedDriveSpeed;      // drive speed held during a battery travel
    uint8_t batteryTravelMode;  // 0 none, else the battery-travel parameter while it runs
    ErrorNumber pendingErrors[SUPERVISION_PENDING_ERRORS];  // PENDING_*
    uint32_t errorFlags;                                    // one bit per flaggable error
    uint32_t nodesOkReported;          // 1 once evRestartGroupOutputs went for the current recovery
    uint32_t travelRelayPreActivated;  // 1 while the travel relay is on ahead of the start order
    uint32_t lastInputId;              // input point of the last evInputSignal of the keypad and inspection
    float inspectionDistance;          // stop distance of an inspection travel, m; 0 = storeParam.insDstUp
    uint32_t inspTravelMode;           // INSP_TRAVEL_MODE_*, 0 and 2 set by the menu
    uint8_t errorPending;              // 1 while a refused start still has to be registered
    int8_t recentErrorLogCount;        // entries added to errorLog since the last reset
    int8_t recentInfoLogCount;         // entries added to infoLog since the last reset
    int8_t recentWarningLogCount;      // entries added to warningLog since the last reset
    uint8_t emergencyStopRequest;      // 1 asks the travel region to stop the car at once
    uint8_t safetyChainCut;            // lowest safety-chain order reported since the last reset
    uint8_t dataChanged;               // code of the last change of stored error data
    int8_t setFloor;                   // target floor of the supervised travel
    uint8_t startAttempts;             // failed start attempts of the current travel order
    uint32_t lastInputValue;           // value of that last evInputSignal
    uint8_t doorStopCode;              // fault code of the last evEarlyDoorOpenFault
    CheckPhase checkPhase;
    uint8_t lastSafetyOrder;   // argument of the last evSafetyCircuitOpen
    uint8_t savedLowTopError;  // low-top or low-pit contact error held during an inspection travel
    uint32_t travelStartTime;  // controller clock at the start of the current travel, s
    uint32_t phaseCount;       // tick and weight counter of the start and travel phases
    uint32_t travelMode;       // travel type of the supervised travel
    uint32_t travelState;      // 0 idle check passed, 1 relay on, 2 relay on for open-door relevel, 3 idle
    uint8_t pcConnected;       // 1 while the drive board reports a connected service PC
    uint32_t preMode;          // pre-travel mode of the start phases, 0..3
    uint32_t savedSetFloor;    // setFloor held during a temporary travel
    uint32_t tempTravel;       // travelMode held during a temporary travel
    SUPERVISION_LINKS(CONTROLLER_LINK_FIELD)
    int32_t rootState_subState;
    int32_t rootState_active;
#define STATE_WORD(name) int32_t name;
#include "controller/supervision/SupervisionStatechart.def"
};

CONTROLLER_CLASS_DECLARE(Supervision)
SUPERVISION_LINKS(CONTROLLER_LINK_DECLARE)

// Module data of Supervision (one elevator per process). The current-error globals are in ErrorState.h,
// the logs and counters in ErrorLog.h.
extern uint32_t serviceSeconds;          // seconds in service, shown and reset by the menu
extern uint32_t flaggedErrorCursorLow;   // one bit among bits 0..15 of errorFlags: where the rotation stands
extern uint32_t flaggedErrorCursorHigh;  // one bit among bits 16..31

// State tests.
bool Supervision_isInRoot(const Supervision* me);
bool Supervision_isInIdle(const Supervision* me);
bool Supervision_isInWaitOrder(const Supervision* me);
bool Supervision_isInNodeCommRunning(const Supervision* me);

// Queries.
bool Supervision_isReadyForNormalTravel(const Supervision* me);
bool Supervision_isShaftStopOpen(const Supervision* me);
bool Supervision_canEnableElevator(const Supervision* me);
bool Supervision_isEnabledWithoutErrors(const Supervision* me);
bool Supervision_isOpenDoorRelevelAllowed(const Supervision* me);
bool Supervision_isEncoderReady(const Supervision* me);
uint32_t Supervision_getInspTravelMode(const Supervision* me);
float Supervision_getInspectionDistance(const Supervision* me);
CheckPhase Supervision_getCheckPhase(const Supervision* me);
uint8_t Supervision_getBatteryTravelMode(const Supervision* me);
uint8_t Supervision_getStartAttempts(const Supervision* me);
uint32_t Supervision_getTravelMode(const Supervision* me);
uint32_t Supervision_getTravelState(const Supervision* me);
int8_t Supervision_getPhaseCount(const Supervision* me);
ErrorNumber Supervision_getPendingError(const Supervision* me, int8_t index);  // 0 for an index outside 0..3

// Small operations.
void Supervision_setInspectionDistance(Supervision* me, float metres);
void Supervision_clearStartTravelErrors(Supervision* me);
void Supervision_setDataChanged(Supervision* me, uint8_t code);
void Supervision_setTravelMode(Supervision* me, uint32_t mode);
void Supervision_setInspTravelMode(Supervision* me, uint32_t mode, uint32_t source);
void Supervision_toggleNodePollOutput(Supervision* me);
void Supervision_applyDownSpeed(Supervision* me);

// Errors: recording, codes and flags.
void Supervision_registerError(Supervision* me, ErrorNumber number, CheckPhase phase);
void Supervision_formatErrorCode(const Supervision* me, ErrorNumber number, char out[ERROR_CODE_SIZE]);
bool Supervision_isInfoError(const Supervision* me, ErrorNumber number);
void Supervision_setErrorFlag(Supervision* me, ErrorNumber number, uint8_t on);
ErrorNumber Supervision_nextFlaggedError(Supervision* me, uint32_t group);

// Checks: each answers the error of the first failed condition, 0 when all are met.
ErrorNumber Supervision_checkTravelConditions(Supervision* me, CheckPhase phase);  // adds the row weights to phaseCount
ErrorNumber Supervision_scanSafetyCircuit(Supervision* me, CheckPhase phase);
ErrorNumber Supervision_scanSafetyCircuitStart(Supervision* me, CheckPhase phase);
bool Supervision_scanLandingDoors(Supervision* me, uint32_t mode, ErrorNumber* out);  // true: nothing open
ErrorNumber Supervision_safetyChainCutError(Supervision* me);
ErrorNumber Supervision_scanFloorNodes(Supervision* me);
bool Supervision_areSecFuncNodesOnline(Supervision* me);
ErrorNumber Supervision_scanIdleErrors(Supervision* me);
void Supervision_mapBoardErrorBits(Supervision* me, const uint32_t words[3]);

// Display texts, and the alarm record.
void Supervision_showErrorText(Supervision* me, ErrorNumber number, uint8_t full);
void Supervision_writeErrorLines(Supervision* me, uint8_t full, const char* title, const char* line2, const char* line3,
                                 const char* line4);
void Supervision_writeErrorLinesFormatted(Supervision* me, uint8_t full, const char* fmt1, const char* fmt2,
                                          const char* fmt3, const char* fmt4, const char* floorText,
                                          const char* codeText);
// The error the alarm record reports: the first blocking error of the installation, else the start error of a
// given-up order, else 0.
ErrorNumber Supervision_alarmError(const Supervision* me);
// True when the record went out to the alarm device; false without a two-character code or when the device
// did not take it.
bool Supervision_sendAlarmRecord(Supervision* me, uint8_t flag, const char* code, int8_t floor, float distance,
                                 uint32_t zone, uint32_t direction);
// The code has the two characters an alarm record carries.
bool Supervision_isAlarmCode(const char* code);
