// The three error logs and the per-number error counters that Supervision_registerError writes and the
// service menu shows and resets. Plain globals of the main task's thread; nothing saves them to a file.
#pragma once

#include <cstdint>

#include "controller/supervision/ErrorCatalogue.h"

constexpr int ERROR_LOG_ENTRIES = 31;
constexpr int ERROR_COUNTER_RECORDS = ERROR_NUMBER_LAST + 1;  // indexed by error number; record 0 unused

// The phase of a log entry.
constexpr uint32_t ERROR_LOG_PHASE_START = 3;
constexpr uint32_t ERROR_LOG_PHASE_RUN = 4;
constexpr uint32_t ERROR_LOG_PHASE_IDLE = 6;

struct ErrorLogEntry {
    uint32_t errorNumber;  // 0 = empty entry
    uint32_t time;         // controller clock, seconds
    uint32_t phase;        // ERROR_LOG_PHASE_*
    int32_t floor;         // carFloor when recorded
    float offset;          // floorDistance when recorded, metres, positive below the floor level
};

struct ErrorCounterRecord {
    uint32_t total;      // how often the number was logged
    uint32_t lastTime;   // controller clock of the last time
    uint32_t count;      // how often since the counter's last reset
    uint32_t resetTime;  // controller clock of that reset, written by the service menu
};

// Newest entry at index 0.
extern ErrorLogEntry errorLog[ERROR_LOG_ENTRIES];    // errors that block travel
extern ErrorLogEntry infoLog[ERROR_LOG_ENTRIES];     // information numbers
extern ErrorLogEntry warningLog[ERROR_LOG_ENTRIES];  // everything else
extern ErrorCounterRecord errorCounters[ERROR_COUNTER_RECORDS];
