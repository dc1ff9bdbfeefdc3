// The parameter records, the globals reset with them, and their start-up defaults.
#include "controller/system/params/ParameterRecords.h"

#include "controller/car/DoorCodes.h"
#include "controller/supervision/ErrorLog.h"
#include "controller/supervision/ErrorState.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>

ParameterRecords storeParam;
StoreParam3& storeParam3 = storeParam;

uint8_t floorDoorSides[FLOOR_SLOTS];
uint8_t topFloor;
uint32_t clockStamp;
uint32_t tripResetTime;
uint32_t serviceHoursResetTime;

namespace {

constexpr uint32_t CLOCK_REFERENCE = 1326000000;  // 2012-01-08 05:20:00 UTC

template <size_t N, size_t M>
void copyText(char (&field)[N], const char (&text)[M]) {
    // M counts the terminating null, so a text that passes this check is always copied with its
    // terminator. Bytes of the field behind it keep what they held, which is zero after the memset
    // in ParameterRecords_setDefaults.
    static_assert(M <= N, "default text longer than its field");
    std::memcpy(field, text, M);
}

}  // namespace

void ParameterRecords_setDefaults() {
    // A fresh process has the records zeroed; start from there (padding included) so that a field the
    // tables give no default still has a defined value.
    std::memset(static_cast<void*>(&storeParam), 0, sizeof storeParam);
// The braces make the compiler reject a constant default that does not fit its field's type,
// instead of silently cutting it. These assignments have to come after the memset, which would
// wipe them.
#define PARAM(type, key, value) storeParam.key = type{value};
#define PARAM_ARRAY(type, key, count, value) \
    std::fill(std::begin(storeParam.key), std::end(storeParam.key), type{value});
#define PARAM_TEXT(key, size, value) copyText(storeParam.key, value);
#define PARAM_ROWS_NESTED
#include "controller/system/params/StoreParam.def"
#include "controller/system/params/StoreParam3.def"
#undef PARAM_ROWS_NESTED
#include "controller/system/params/ParamRowsEnd.h"

    std::fill(std::begin(floorDoorSides), std::end(floorDoorSides), DOOR_SIDE_NONE);
    topFloor = 0;
    clockStamp = CLOCK_REFERENCE;
    tripResetTime = CLOCK_REFERENCE;
    serviceHoursResetTime = CLOCK_REFERENCE;
    ParameterRecords_resetErrorRecords();
}

void ParameterRecords_resetErrorRecords() {
    constexpr uint32_t kCounterResetTime = 968866356;
    finalLimitBlockError = ERR_NONE;
    // One loop serves all three logs, so each array must hold at least ERROR_LOG_ENTRIES entries.
    // An idle entry is not all zero bytes, since its phase is ERROR_LOG_PHASE_IDLE, so a memset
    // could not replace the assignment.
    for (ErrorLogEntry* log : {errorLog, infoLog, warningLog}) {
        for (int i = 0; i < ERROR_LOG_ENTRIES; ++i) log[i] = ErrorLogEntry{0, 0, ERROR_LOG_PHASE_IDLE, 0, 0.0f};
    }
    // Starts at 1, so record 0 keeps its content across a reset.
    for (int number = 1; number < ERROR_COUNTER_RECORDS; ++number) {
        errorCounters[number] = ErrorCounterRecord{0, 0, 0, kCounterResetTime};
    }
}
