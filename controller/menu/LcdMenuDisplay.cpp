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
constexpr const char* PLAIN_TEXT = "%s";
constexpr const char* NULL_TEXT = "(null)";  // what the formatter shows of a null string

// The host takes rows and columns as bytes; a position that no byte names is on no display.
void display(int32_t row, int32_t column, const char* text) {
    if (row < 0 || row > UINT8_MAX || column < 0 || column > UINT8_MAX) return;
    GuiDisplayText(static_cast<uint8_t>(row), static_cast<uint8_t>(column), text);
}

}  // namespace

void LcdMenu_writeLine(const LcdMenu*, int32_t row, int32_t column, const char* format, ...) {
    char formatted[LINE_BUFFER_SIZE];
    const char* text = formatted;
    int length = -1;
    if (storeParam.lang != ENGLISH) {
        length = std::snprintf(formatted, sizeof formatted, "ERROR: Language = %d", storeParam.lang);
    } else if (format) {
        va_list arguments;
        va_start(arguments, format);
        // A plain text, or "%s" of one, is shown as it is without the formatter: the cut and the padding
        // below give the same line.
        if (std::strcmp(format, PLAIN_TEXT) == 0) {
            const char* argument = va_arg(arguments, const char*);
            text = argument ? argument : NULL_TEXT;
            length = 0;
        } else if (!std::strchr(format, '%')) {
            text = format;
            length = 0;
        } else {
            length = std::vsnprintf(formatted, sizeof formatted, format, arguments);
        }
        va_end(arguments);
    }
    // A failed formatting shows an empty line; a longer result was cut to the buffer.
    if (length < 0) formatted[0] = '\0';
    char line[LCD_COLUMNS + 1];
    const size_t used = strnlen(text, LCD_COLUMNS);
    std::memcpy(line, text, used);
    std::memset(line + used, ' ', LCD_COLUMNS - used);
    line[LCD_COLUMNS] = '\0';
    display(row, column, line);
}

void LcdMenu_writeText(const LcdMenu*, int32_t row, int32_t column, const char* text) {
    if (!text) return;
    display(row, column, text);
}
