// Recording errors: the one entry every part records an error through, the error codes, and the error
// flags that the service menu shows in rotation.
#include <algorithm>
#include <bit>
#include <iterator>

#include "controller/car/CarState.h"
#include "controller/car/ElevatorControl.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/SupervisionStates.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceHooks.h"

namespace {

constexpr int8_t RECENT_ENTRIES_LIMIT = 30;  // entries a log takes between two resets of the recent counts
constexpr uint8_t DATA_CHANGED_ERROR_DATA = 1;

// The number of each bit of errorFlags; 0 for a bit that carries no error.
constexpr ErrorNumber FLAGGED_ERRORS[32] = {
    /*  0 */ ERR_Q7,  ERR_Q8,  ERR_N9,  ERR_Q1,  ERR_Q2,  ERR_X9,  ERR_Y9,  ERR_T1,
    /*  8 */ ERR_T2,  ERR_T3,  ERR_T4,  ERR_T5,  ERR_M9,  ERR_Q9,  0,       0,
    /* 16 */ ERR_V3,  ERR_V9,  ERR_V11, ERR_V12, ERR_V13, ERR_V14, ERR_V15, ERR_V16,
    /* 24 */ ERR_V17, ERR_V18, ERR_V21, 0,       0,       0,       0,       0,
};
constexpr int FLAG_GROUP_BITS = 16;  // group 0: bits 0..15, group 1: bits 16..31

// The log an error is recorded in, and its count of entries since the last reset.
struct LogChoice {
    ErrorLogEntry* entries;
    int8_t* recentCount;
};

// An error that blocks travel now, or any error once a travel order is given up, goes to the error log.
LogChoice chooseLog(Supervision* me, ErrorNumber number) {
    if (number == actualError || number == upTravelBlockError || number == finalLimitBlockError ||
        me->startAttempts == START_ATTEMPTS_GIVE_UP || number == selfTestError) {
        return {errorLog, &me->recentErrorLogCount};
    }
    if (Supervision_isInfoError(me, number)) return {infoLog, &me->recentInfoLogCount};
    return {warningLog, &me->recentWarningLogCount};
}

// The phase of a log entry from the caller's check phase: 0..3 start, 4 and 5 running, else idle.
uint32_t logPhase(CheckPhase phase) {
    if (phase <= 3) return ERROR_LOG_PHASE_START;
    if (phase <= 5) return ERROR_LOG_PHASE_RUN;
    return ERROR_LOG_PHASE_IDLE;
}

bool isNotRecorded(ErrorNumber number) {
    return number == 0 || number == ERR_NONE || number == ERR_PC || number == ERR_SP;
}

int flagBit(ErrorNumber number) {
    const auto* found = std::find(std::begin(FLAGGED_ERRORS), std::end(FLAGGED_ERRORS), number);
    return found == std::end(FLAGGED_ERRORS) ? -1 : static_cast<int>(found - std::begin(FLAGGED_ERRORS));
}

// The next set flag of the group whose lowest bit is firstBit, from the cursor's bit on, wrapping; the
// cursor then stands one bit further.
ErrorNumber nextFlagged(uint32_t flags, uint32_t& cursor, int firstBit) {
    const uint32_t groupMask = 0xFFFFu << firstBit;
    if ((flags & groupMask) == 0) return 0;
    const auto following = [firstBit](int bit) { return firstBit + (bit - firstBit + 1) % FLAG_GROUP_BITS; };
    int bit = std::countr_zero(cursor & groupMask);
    if (bit >= firstBit + FLAG_GROUP_BITS) bit = firstBit;  // no cursor bit in the group
    while ((flags & (1u << bit)) == 0) bit = following(bit);
    cursor = 1u << following(bit);
    return FLAGGED_ERRORS[bit];
}

}  // namespace

void Supervision_registerError(Supervision* me, ErrorNumber number, CheckPhase phase) {
    ElevatorControl_checkSyncTravel(me->itsElevatorControl, IO_HOOK_ERROR_NUMBER, static_cast<int32_t>(number));
    const uint32_t remapped =
        IoInterface_phaseFailHook(me->itsIoInterface, IO_HOOK_ERROR_NUMBER, static_cast<int32_t>(number)) & 0xFFu;
    if (remapped != 0) number = remapped;
    if (isNotRecorded(number)) return;
    // The counters are indexed by number: a number outside the catalogue is a caller's fault.
    if (!ErrorCatalogue_find(number)) {
        LcdMenu_trace(me->itsLcdMenu, "Error number %u is unknown, not recorded", 1, static_cast<unsigned>(number));
        return;
    }

    const LogChoice log = chooseLog(me, number);
    const int8_t recent = *log.recentCount;
    if (recent >= RECENT_ENTRIES_LIMIT) return;
    // Within one window between resets a number is logged once per log.
    const ErrorLogEntry* newest = log.entries;
    const ErrorLogEntry* recentEnd = log.entries + std::max<int8_t>(recent, 0);
    if (std::any_of(newest, recentEnd, [number](const ErrorLogEntry& e) { return e.errorNumber == number; })) {
        return;
    }

    ErrorCounterRecord& counter = errorCounters[number];
    ++counter.total;
    ++counter.count;
    counter.lastTime = LcdMenu_getCurrentTime(me->itsLcdMenu);

    std::copy_backward(log.entries, log.entries + ERROR_LOG_ENTRIES - 1, log.entries + ERROR_LOG_ENTRIES);
    log.entries[0] =
        ErrorLogEntry{number, LcdMenu_getCurrentTime(me->itsLcdMenu), logPhase(phase), carFloor, floorDistance};
    me->dataChanged = DATA_CHANGED_ERROR_DATA;
    *log.recentCount = static_cast<int8_t>(recent + 1);
}

void Supervision_formatErrorCode(const Supervision* /*me*/, ErrorNumber number, char out[ERROR_CODE_SIZE]) {
    if (!out) return;
    std::fill_n(out, ERROR_CODE_SIZE, '\0');
    if (const ErrorEntry* row = ErrorCatalogue_find(number)) row->code.copy(out, ERROR_CODE_SIZE - 1);
}

bool Supervision_isInfoError(const Supervision* /*me*/, ErrorNumber number) {
    const ErrorEntry* row = ErrorCatalogue_find(number);
    return row && row->kind == ErrorKind::INFO;
}

void Supervision_setErrorFlag(Supervision* me, ErrorNumber number, uint8_t on) {
    if (number == 0) {
        me->errorFlags = 0;
        return;
    }
    const int bit = flagBit(number);
    if (bit < 0) return;
    if (on == 1) {
        me->errorFlags |= 1u << bit;
    } else {
        me->errorFlags &= ~(1u << bit);
    }
}

ErrorNumber Supervision_nextFlaggedError(Supervision* me, uint32_t group) {
    if (group == 0) return nextFlagged(me->errorFlags, flaggedErrorCursorLow, 0);
    if (group == 1) return nextFlagged(me->errorFlags, flaggedErrorCursorHigh, FLAG_GROUP_BITS);
    return 0;
}
