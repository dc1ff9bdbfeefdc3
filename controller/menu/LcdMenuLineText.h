// A display text put together piece by piece, byte for byte as snprintf would format it, for the few
// conversions of the car lines: strings and integers with a width, and fixed-point numbers. It spares the
// lines that are redrawn twice a second the cost of parsing a format.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lcdmenu {

// The text in a caller's buffer of `size` bytes; like snprintf it is cut at `size - 1` characters and always
// ends with its terminator. A width is printf's: positive fills with spaces on the left, negative on the
// right ("%-6s" is width -6), zero adds nothing.
struct LineText {
    char* text;
    size_t size;
    size_t length;
};

template <size_t SIZE>
LineText LineText_in(char (&buffer)[SIZE]) {
    static_assert(SIZE > 0);
    buffer[0] = '\0';
    return LineText{buffer, SIZE, 0};
}

// As "%*s".
void LineText_add(LineText* me, const char* text, int32_t width = 0);
// The first `count` characters of `text`, as "%.*s" of a text at least that long.
void LineText_addRun(LineText* me, const char* text, size_t count);
// As "%*d".
void LineText_addInteger(LineText* me, int32_t value, int32_t width = 0);
// As "%u".
void LineText_addUnsigned(LineText* me, uint32_t value);
// As "%*.*f" with 0 to FIXED_DECIMALS_MAX decimals, rounded to the nearest as printf rounds in the default
// rounding mode: from the exact binary value, a halfway case to the even digit, negative zero with its sign.
inline constexpr int32_t FIXED_DECIMALS_MAX = 3;
void LineText_addFixed(LineText* me, double value, int32_t decimals, int32_t width = 0);

}  // namespace lcdmenu
