/*
 * Defines the zero-initialised logs and counters, so every entry starts out empty.
 */
#include "controller/supervision/ErrorLog.h"

ErrorLogEntry errorLog[ERROR_LOG_ENTRIES];
ErrorLogEntry infoLog[ERROR_LOG_ENTRIES];
ErrorLogEntry warningLog[ERROR_LOG_ENTRIES];
ErrorCounterRecord errorCounters[ERROR_COUNTER_RECORDS];
