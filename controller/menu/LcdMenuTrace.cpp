// The controller's trace: every part's diagnostic lines, filtered by the debug level, to the debug log and,
// for the lowest levels, to the terminal port.
#include <cstdarg>

#include "controller/menu/LcdMenu.h"
#include "controller/menu/LcdMenuTraceText.h"
#include "controller/system/HostServices.h"

namespace {

constexpr size_t TRACE_BUFFER_SIZE = 512;  // a trace line of at most 511 characters and its terminator
constexpr uint8_t SILENT_FROM = 10;        // debug levels from here on show nothing
constexpr uint8_t ID_NUMBERS_ONLY = 4;     // this debug level shows only lines of level 4
constexpr uint8_t START_DEBUG_LEVEL = 1;
constexpr uint8_t DRIVE_PRINTOUT_OFF = 1;  // setDrivePrintout's flag that silences the trace

// Whether a line of `level` reaches anywhere at `debugLevel`: the lowest levels go to the debug log and the
// terminal port, the others to the debug log while the level shows them.
bool shown(uint8_t debugLevel, int8_t level) {
    if (debugLevel >= SILENT_FROM) return false;
    if (level <= 0) return true;
    return debugLevel == ID_NUMBERS_ONLY ? level == ID_NUMBERS_ONLY : level <= debugLevel;
}

void emit(int8_t level, const char* line) {
    GuiDebugLog(line);
    if (level > 0) return;
    GuiTerminalWrite(line);
    GuiTerminalWrite("\n\r");
}

}  // namespace

void LcdMenu_trace(const LcdMenu* me, const char* format, int level, ...) {
    // A line nobody sees is not formatted: the trace is called on every step of the statecharts.
    if (!format || !shown(me ? me->debugLevel : START_DEBUG_LEVEL, static_cast<int8_t>(level))) return;
    char line[TRACE_BUFFER_SIZE];
    va_list arguments;
    va_start(arguments, level);
    lcdmenu::TraceText_format(line, sizeof line, format, arguments);
    va_end(arguments);
    emit(static_cast<int8_t>(level), line);
}

int8_t LcdMenu_getDebugLevel(const LcdMenu* me) { return static_cast<int8_t>(me ? me->debugLevel : START_DEBUG_LEVEL); }

void LcdMenu_setDrivePrintout(LcdMenu* me, uint8_t flag) {
    const bool off = flag == DRIVE_PRINTOUT_OFF;
    me->debugLevel = off ? SILENT_FROM : 0;
    me->printoutKind = 0;
    PlatformSetDrivePrintout(off ? 0 : 1);
}
