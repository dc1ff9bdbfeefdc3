// The parameter-layout migration of the start-up region: one step per stored layout version, each run
// when the version has its start value, so one start brings any layout 2..5 up to 6.
#include "controller/supervision/ErrorLog.h"
#include "controller/supervision/ErrorState.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceStatechart.h"
#include "controller/system/params/ParameterRecords.h"

namespace {

constexpr int32_t AUT_RETURN_TIME_DEFAULT = 900;    // seconds
constexpr uint32_t COUNTER_RESET_TIME = 968866356;  // 2000-09-13 17:32:36 UTC
constexpr uint8_t DATA_CHANGED_PARAMETERS = 3;
constexpr uint8_t DATA_CHANGED_ERROR_DATA = 4;

void addTimeParameters() {
    storeParam.autReturnTime = AUT_RETURN_TIME_DEFAULT;
    storeParam.downSp = 0.0f;
    storeParam.syncTrav = 0;
}

void noChange() {}

void clearErrorLogs() {
    for (ErrorLogEntry* log : {errorLog, infoLog, warningLog}) {
        for (int i = 0; i < ERROR_LOG_ENTRIES; ++i) log[i] = ErrorLogEntry{0, 0, ERROR_LOG_PHASE_IDLE, 0, 0.0f};
    }
    for (ErrorNumber number = ERROR_NUMBER_FIRST; number <= ERROR_NUMBER_LAST; ++number) {
        errorCounters[number] = ErrorCounterRecord{0, 0, 0, COUNTER_RESET_TIME};
    }
}

void clearStoredError() { storedError = ERR_NONE; }

struct MigrationStep {
    uint32_t from;  // the step runs when the version is this; afterwards it is from + 1
    void (*change)();
    uint8_t dataChanged;
};

// NOTE: in version order, so that one pass runs every step from the stored version on.
constexpr MigrationStep MIGRATION_STEPS[] = {
    {2, addTimeParameters, DATA_CHANGED_PARAMETERS},
    {3, noChange, DATA_CHANGED_PARAMETERS},
    {4, clearErrorLogs, DATA_CHANGED_ERROR_DATA},
    {5, clearStoredError, DATA_CHANGED_ERROR_DATA},
};

}  // namespace

void IoInterface_migrateParameterLayout(IoInterface* me) {
    for (const MigrationStep& step : MIGRATION_STEPS) {
        if (storeParam3.version != step.from) continue;
        step.change();
        storeParam3.version = step.from + 1;
        Supervision_setDataChanged(me->itsSupervision, step.dataChanged);
    }
}
