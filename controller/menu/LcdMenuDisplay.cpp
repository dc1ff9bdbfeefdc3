// The display line writers: every text the controller shows goes through them to the host's display.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "controller/menu/LcdMenu.h"
#include "controller/system/HostServices.h"
#include "controller/system/params/ParameterRecords.h"

namespace {

constexpr int8_t ENGLISH = 1;
constexpr size_t LINE_BUFFER_SIZE = 40;  // a formatted text of at most 39 characters and its terminator
static_assert(LINE_BUFFER_SIZE > LCD_COLUMNS);

// The host takes rows and columns as bytes; a position that no byte names is on no display.
void display(int32_t row, int32_t column, const char* text) {
    if (row < 0 || row > UINT8_MAX || column < 0 || column > UINT8_MAX) return;
    GuiDisplayText(static_cast<uint8_t>(row), static_cast<uint8_t>(column), text);
}

}  // namespace

void LcdMenu_writeLine(const LcdMenu*, int32_t row, int32_t column, const char* format, ...) {
    char line[LINE_BUFFER_SIZE];
    int length = -1;
    if (storeParam.lang != ENGLISH) {
        length = std::snprintf(line, sizeof line, "ERROR: Language = %d", storeParam.lang);
    } else if (format) {
        va_list arguments;
        va_start(arguments, format);
        length = std::vsnprintf(line, sizeof line, format, arguments);
        va_end(arguments);
    }
    // A failed formatting shows an empty line; a longer result was cut to the buffer.
    if (length < 0) line[0] = '\0';
    const size_t used = std::strlen(line);
    if (used < LCD_COLUMNS) std::memset(line + used, ' ', LCD_COLUMNS - used);
    line[LCD_COLUMNS] = '\0';
    display(row, column, line);
}

void LcdMenu_writeText(const LcdMenu*, int32_t row, int32_t column, const char* text) {
    if (!text) return;
    display(row, column, text);
}
