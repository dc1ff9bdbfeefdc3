// The plain services of LcdMenu: the parameter save, the alarm test, the floor-node walkers and the
// accessors of the menu's attributes.
#include "controller/car/CarState.h"
#include "controller/menu/LcdMenu.h"
#include "controller/menu/LcdMenuStates.h"
#include "controller/supervision/ErrorLog.h"
#include "controller/supervision/ErrorState.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/HostServices.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceScan.h"
#include "controller/system/IoInterfaceStatus.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

namespace {

constexpr int8_t PENDING_ERRORS_SHOWN = 3;  // the start, travel and third pending error
constexpr uint32_t FLAGGED_ERROR_GROUP = 1;
// The repair keeps log entries up to one number past the catalogue's last and erases those above it.
constexpr int32_t LAST_LOGGED_ERROR = static_cast<int32_t>(ERROR_NUMBER_LAST) + 1;
constexpr int FIRST_NODE = 1;
constexpr int LAST_NODE = FLOOR_NODE_ENTRIES - 1;
constexpr int FIRST_SEARCHED_NODE = 9;  // the first walk starts with the nodes 9 to 16
constexpr int8_t SAVE_TRACE_LEVEL = 1;
constexpr uint32_t START_USER_LEVEL = 3;  // the level of a part not linked to the menu

bool inUse(int node) { return node >= FIRST_NODE && node <= LAST_NODE && storeParam.floorNodeTable[node].flrNo != 0; }

// The node `steps` places after `node` on the ring 1..16 (before it for a negative step).
int ringStep(int node, int steps) {
    const int count = LAST_NODE - FIRST_NODE + 1;
    return ((node - FIRST_NODE + steps) % count + count) % count + FIRST_NODE;
}

// The first node in use of a full round of the ring from `start` on, walking by `step`; 0 when none.
int walk(int start, int step) {
    for (int i = 0, node = start; i < LAST_NODE; ++i, node = ringStep(node, step)) {
        if (inUse(node)) return node;
    }
    return 0;
}

void repairLog(ErrorLogEntry (&log)[ERROR_LOG_ENTRIES]) {
    for (ErrorLogEntry& entry : log) {
        if (static_cast<int32_t>(entry.errorNumber) > LAST_LOGGED_ERROR) {
            entry = ErrorLogEntry{0, 0, ERROR_LOG_PHASE_IDLE, 0, 0.0f};
        }
    }
}

}  // namespace

namespace lcdmenu {

// Supervision hands out its flagged errors in turn; a peek leaves its rotation where it stands.
ErrorNumber peekFlaggedError(const LcdMenu* me, uint32_t group) {
    if (group > 1) return 0;
    uint32_t& cursor = group == 0 ? flaggedErrorCursorLow : flaggedErrorCursorHigh;
    const uint32_t kept = cursor;
    const ErrorNumber number = Supervision_nextFlaggedError(me->itsSupervision, group);
    cursor = kept;
    return number;
}

}  // namespace lcdmenu

void LcdMenu_saveParameters(LcdMenu* me) {
    if (carDirection != CAR_DIRECTION_STANDING) return;
    if (actualError == ERR_NONE) actualError = ERR_SP;
    if (me->driveParamsChanged == 1) {
        me->driveParamsChanged = 0;
        PlatformSaveDriveParams();
        LcdMenu_trace(me, "Save Drive", SAVE_TRACE_LEVEL);
    }
    if (me->paramsChanged == 1) {
        me->paramsChanged = 0;
        GuiRefreshFloorLabels();
        LcdMenu_trace(me, "Save Params", SAVE_TRACE_LEVEL);
        if (me->itsIoInterface) controller::send(me->itsIoInterface, evRefresh_create());
    }
    controller::send(me, evMenuEditDone_create());
    if (actualError == ERR_SP) actualError = ERR_NONE;
}

bool LcdMenu_alarmPending(const LcdMenu* me) {
    const controller::io::InputFunctionScan scan;
    Supervision* supervision = me->itsSupervision;
    if (Supervision_scanSafetyCircuit(supervision, CHECK_PHASE_IDLE) != 0) return true;
    for (int8_t index = 0; index < PENDING_ERRORS_SHOWN; ++index) {
        if (Supervision_getPendingError(supervision, index) != 0) return true;
    }
    if (lcdmenu::peekFlaggedError(me, FLAGGED_ERROR_GROUP) != 0) return true;
    if (Supervision_scanIdleErrors(supervision) != 0) return true;
    return IoInterface_checkInputErrors(me->itsIoInterface) != 0;
}

int firstFlaggedEntry(const LcdMenu*) { return walk(FIRST_SEARCHED_NODE, 1); }
// A node outside 1..16 searches the whole table: upwards from node 1, downwards from node 16.
int nextFlaggedEntry(const LcdMenu*, int node) {
    return walk(node >= FIRST_NODE && node < LAST_NODE ? node + 1 : FIRST_NODE, 1);
}
int prevFlaggedEntry(const LcdMenu*, int node) {
    return walk(node > FIRST_NODE && node <= LAST_NODE ? node - 1 : LAST_NODE, -1);
}

uint32_t LcdMenu_getUserLevel(const LcdMenu* me) { return me ? me->userLevel : START_USER_LEVEL; }
void LcdMenu_setUserLevel(LcdMenu* me, uint32_t level) { me->userLevel = level; }

uint32_t LcdMenu_isCommissioningTravel(const LcdMenu* me) { return me && me->commissioningTravel == 1 ? 1 : 0; }
uint32_t LcdMenu_setCommissioningTravel(LcdMenu* me, uint32_t value) {
    me->commissioningTravel = value;
    return value;
}

void LcdMenu_setParameterCount(LcdMenu* me, uint32_t count) { me->parametersLoaded = count; }

uint8_t LcdMenu_setParametersChanged(LcdMenu* me, uint8_t flag) {
    me->paramsChanged = flag;
    return flag;
}

void LcdMenu_repairErrorLogs() {
    repairLog(errorLog);
    repairLog(warningLog);
    repairLog(infoLog);
}

const char* dateStamp() { return "20010310"; }

void LcdMenu_noOperation(LcdMenu*) {}
