#include "controller/menu/LcdMenuTraceText.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "controller/menu/LcdMenuLineText.h"

namespace lcdmenu {
namespace {

static_assert(sizeof(int) == sizeof(int32_t) && sizeof(unsigned int) == sizeof(uint32_t));

// Formats what it can of `format` into `text`; false at the first conversion it does not take. The whole
// format is walked even once the line is full, so that any such conversion still goes to vsnprintf.
bool formatPlain(LineText* text, const char* format, va_list arguments) {
    for (const char* run = format;;) {
        // the plain text up to the next conversion, found by the library's scan rather than char by char
        const char* at = std::strchr(run, '%');
        if (!at) {
            LineText_add(text, run);
            return true;
        }
        LineText_addRun(text, run, static_cast<size_t>(at - run));
        switch (*++at) {
            case '%':
                LineText_addRun(text, at, 1);
                break;
            case 'd':
            case 'i':
                LineText_addInteger(text, va_arg(arguments, int));
                break;
            case 'u':
                LineText_addUnsigned(text, va_arg(arguments, unsigned int));
                break;
            case 's': {
                const char* string = va_arg(arguments, const char*);
                if (!string) return false;
                LineText_add(text, string);
                break;
            }
            // flags, widths, precisions, length modifiers, other conversions and a '%' at the end
            default:
                return false;
        }
        run = at + 1;
    }
}

}  // namespace

void TraceText_format(char* line, size_t size, const char* format, va_list arguments) {
    va_list kept;
    va_copy(kept, arguments);
    line[0] = '\0';
    LineText text{line, size, 0};
    if (!formatPlain(&text, format, arguments) && std::vsnprintf(line, size, format, kept) < 0) line[0] = '\0';
    va_end(kept);
}

}  // namespace lcdmenu
