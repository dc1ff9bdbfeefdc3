/*
 * Wraps HostLog in a report function that keeps no state.
 */
#include "host/core/Report.h"

#include "host/core/HostCore.h"

CReport LogReport() {
    return [](const std::string& text) { HostLog(text); };
}
