// Supervision's queries and small operations: readiness for travel and group service, the inspection travel
// mode, and the few attributes other parts read or set.
#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/GroupControl.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/SupervisionStates.h"
#include "controller/system/HostServices.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/IoInterfaceStatus.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

namespace {

// Sources of an inspection travel mode request.
constexpr uint32_t SOURCE_RECALL_SWITCH = IN_RECALL_SWITCH;
constexpr uint32_t SOURCE_INSPECTION_SWITCH = IN_NORMAL_INSPECTION;
constexpr uint32_t SOURCE_MENU = 257;

constexpr uint32_t DRIVE_PARAM_SPEED = 35;
constexpr int32_t INSP_MODE_CHANGED_TO_SPECIAL = 1;  // evInspModeChanged: a mode 0..2 was set
constexpr int32_t INSP_MODE_CHANGED_TO_NORMAL = 0;   // evInspModeChanged: mode 4 was set

// Module flags.
uint32_t nodePollOutput = 0;
uint32_t downSpeedPending = 0;

int32_t input(const Supervision* me, int32_t point) { return IoInterface_readInput(me->itsIoInterface, point); }

bool isDriveNormal(const Supervision* me) {
    return ControlFunction_getDriveMode(me->itsControlFunction) == DriveMode::NORMAL &&
           ControlFunction_isDriveReady(me->itsControlFunction);
}

bool isCommissioningTravel(const Supervision* me) { return LcdMenu_isCommissioningTravel(me->itsLcdMenu) != 0; }

// The car node allows normal travel: its inspection switch is at normal, or there is no car node.
bool carNodeAllowsNormal(const Supervision* me) {
    return (input(me, IN_NORMAL_INSPECTION) == 1 && carNodeActive == 1) || carNodeActive == 0;
}

// Mode 3, or 1 when the drive is not in normal mode; nothing while a commissioning travel runs.
void setNotReleased(Supervision* me) {
    if (isCommissioningTravel(me)) return;
    const bool normalMode = ControlFunction_getDriveMode(me->itsControlFunction) == DriveMode::NORMAL;
    me->inspTravelMode = normalMode ? INSP_TRAVEL_MODE_NOT_RELEASED : INSP_TRAVEL_MODE_INSTALLATION;
}

// Whether `source` may release normal travel (mode 4).
bool mayReleaseNormal(const Supervision* me, uint32_t source) {
    switch (source) {
    case SOURCE_RECALL_SWITCH:
        return !isCommissioningTravel(me) && carNodeAllowsNormal(me);
    case SOURCE_INSPECTION_SWITCH:
        return !isCommissioningTravel(me) && input(me, IN_RECALL_SWITCH) == 1;
    case SOURCE_MENU:
        return input(me, IN_RECALL_SWITCH) == 1 && carNodeAllowsNormal(me);
    default:
        return false;
    }
}

void requestNormal(Supervision* me, uint32_t source) {
    if (mayReleaseNormal(me, source)) {
        me->inspTravelMode = INSP_TRAVEL_MODE_NORMAL;
        controller::send(me, evInspModeChanged_create(INSP_MODE_CHANGED_TO_NORMAL));
    } else if (source == SOURCE_MENU) {
        setNotReleased(me);
    }
}

// Supervision_isShaftStopOpen with the level of the supply input already read.
bool shaftStopOpen(const Supervision* me, int32_t powerSupply) {
    return (powerSupply == 1 && input(me, IN_EM_STOP_PIT) == 0) ||
           (input(me, IN_SLACK_ROPE_CAR) == 1 && input(me, IN_EM_STOP_CAR_ROOF) == 0) ||
           (input(me, IN_EM_TRAP_DOOR) == 1 && input(me, IN_INSPECTION_HANDLE) == 0);
}

// Supervision_isReadyForNormalTravel but for the shaft stops.
bool readyBesidesShaftStops(const Supervision* me) {
    return actualError == ERR_NONE && me->pcConnected != 1 &&
           ControlFunction_getDriveMode(me->itsControlFunction) == DriveMode::NORMAL &&
           Supervision_getInspTravelMode(me) == INSP_TRAVEL_MODE_NORMAL;
}

}  // namespace

bool Supervision_isReadyForNormalTravel(const Supervision* me) {
    return readyBesidesShaftStops(me) && !Supervision_isShaftStopOpen(me);
}

// A pit stop, car-roof stop or inspection-handle contact is open behind a closed one.
bool Supervision_isShaftStopOpen(const Supervision* me) { return shaftStopOpen(me, input(me, IN_POWER_SUPPLY)); }

bool Supervision_canEnableElevator(const Supervision* me) {
    if (input(me, IN_TEMP_MACHINE_ROOM) == 1 || input(me, IN_TEMP_OIL) == 1 || input(me, IN_MOTOR_TEMP) == 1) {
        return false;
    }
    // The supply is read once: nothing in between can change an input.
    const int32_t powerSupply = input(me, IN_POWER_SUPPLY);
    if (powerSupply == 0 || ElevatorControl_isInEmStopBlockCall(me->itsElevatorControl)) return false;
    if (!readyBesidesShaftStops(me) || shaftStopOpen(me, powerSupply)) return false;
    if (!ControlFunction_isDriveReady(me->itsControlFunction)) return false;
    if (IoInterface_queryOperatingMode(me->itsIoInterface, IO_QUERY_ACTIVE) == 1) return false;
    if (finalLimitBlockError != ERR_NONE || upTravelBlockError != ERR_NONE || selfTestError != ERR_NONE) {
        return false;
    }
    if (!IoInterface_fireNodesOnline(me->itsIoInterface)) return false;
    if (LcdMenu_isInNoCallButtons(me->itsLcdMenu)) return false;
    // Without an anti-creep device the raw minimum-load contact keeps the elevator out of service.
    return storeParam.acd != 0 || GuiGetInput(IN_MIN_LOAD) != 1;
}

bool Supervision_isEnabledWithoutErrors(const Supervision* me) {
    return me->pendingErrors[PENDING_START_TRAVEL] == 0 && me->pendingErrors[PENDING_DRIVE_BOARD] == 0 &&
           GroupControl_isInElevatorEnable(me->itsGroupControl);
}

bool Supervision_isOpenDoorRelevelAllowed(const Supervision* me) { return me->openDoorRelevel == 1; }

bool Supervision_isEncoderReady(const Supervision* /*me*/) { return true; }

uint32_t Supervision_getInspTravelMode(const Supervision* me) {
    return me->inspTravelMode > INSP_TRAVEL_MODE_NOT_RELEASED ? INSP_TRAVEL_MODE_NORMAL : me->inspTravelMode;
}

float Supervision_getInspectionDistance(const Supervision* me) {
    return me->inspectionDistance == 0.0f ? storeParam.insDstUp : me->inspectionDistance;
}

void Supervision_setInspectionDistance(Supervision* me, float metres) { me->inspectionDistance = metres; }

CheckPhase Supervision_getCheckPhase(const Supervision* me) { return me->checkPhase; }

uint8_t Supervision_getBatteryTravelMode(const Supervision* me) { return me->batteryTravelMode; }

uint8_t Supervision_getStartAttempts(const Supervision* me) { return me->startAttempts; }

uint32_t Supervision_getTravelMode(const Supervision* me) { return me->travelMode; }

uint32_t Supervision_getTravelState(const Supervision* me) { return me->travelState; }

int8_t Supervision_getPhaseCount(const Supervision* me) { return static_cast<int8_t>(me->phaseCount & 0xFFu); }

ErrorNumber Supervision_getPendingError(const Supervision* me, int8_t index) {
    if (index < 0 || index >= SUPERVISION_PENDING_ERRORS) return 0;
    return me->pendingErrors[index];
}

void Supervision_clearStartTravelErrors(Supervision* me) {
    me->pendingErrors[PENDING_START_TRAVEL] = 0;
    me->pendingErrors[PENDING_DRIVE_BOARD] = 0;
}

void Supervision_setDataChanged(Supervision* me, uint8_t code) { me->dataChanged = code; }

void Supervision_setTravelMode(Supervision* me, uint32_t mode) {
    me->travelMode = mode;
    controller::send(me, evTravelModeChanged_create());
}

void Supervision_setInspTravelMode(Supervision* me, uint32_t mode, uint32_t source) {
    if (mode < INSP_TRAVEL_MODE_NOT_RELEASED) {
        me->inspTravelMode = mode;
        controller::send(me, evInspModeChanged_create(INSP_MODE_CHANGED_TO_SPECIAL));
    } else if (mode == INSP_TRAVEL_MODE_NOT_RELEASED) {
        setNotReleased(me);
    } else if (mode == INSP_TRAVEL_MODE_NORMAL) {
        requestNormal(me, source);
    }
    LcdMenu_trace(me->itsLcdMenu, "me->inspTravelMode=%d", 1, static_cast<int>(me->inspTravelMode));
}

void Supervision_toggleNodePollOutput(Supervision* me) {
    nodePollOutput ^= 1u;
    IoInterface_writeOutput(me->itsIoInterface, OUT_NODE_POLL, static_cast<int32_t>(nodePollOutput));
}

// The down speed is written to the drive only after the drive was once seen not ready.
void Supervision_applyDownSpeed(Supervision* me) {
    if (!(storeParam.downSp > 0.0f)) return;
    if (!isDriveNormal(me)) {
        downSpeedPending = 1;
        return;
    }
    if (downSpeedPending == 1) {
        PlatformWriteDriveParam(DRIVE_PARAM_SPEED, storeParam.downSp);
        downSpeedPending = 0;
    }
}
