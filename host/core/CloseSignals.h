// SIGTERM, SIGINT and SIGHUP as a request to close the window: the handler only writes the signal's number
// into a pipe, whose read end the window's event loop watches and answers with its orderly end. So that the
// end comes within a bounded time even when the loop does not answer, the first signal also arms an alarm
// after which the process ends at once.
#pragma once

#include <string>

namespace CloseSignals {

// Installs the handlers (once); the read end of the pipe, non-blocking, or -1 with `error` set. With
// `boundSeconds` 0 no alarm is armed; else the process ends with `exitCode` that long after the first signal.
int Install(unsigned boundSeconds, int exitCode, std::string& error);
// The number of a signal that came, read from the pipe's read end `fd`; 0 when none is waiting.
int Take(int fd);

}  // namespace CloseSignals
