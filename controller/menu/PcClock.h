// The PC clock under the controller clock. Tests put a clock of their own in its place.
#pragma once

#include <cstdint>

using PcClockSource = int64_t (*)();  // seconds since 1970-01-01 00:00 UTC

// nullptr puts the system clock back.
void PcClock_setSource(PcClockSource source);
int64_t PcClock_now();
