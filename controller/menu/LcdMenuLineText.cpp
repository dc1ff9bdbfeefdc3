#include "controller/menu/LcdMenuLineText.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace lcdmenu {
namespace {

// A double: 52 stored bits of the mantissa (a 53rd, leading one when the exponent field is not zero), 11 bits
// of the exponent biased by 1075 for an integer mantissa, the sign.
constexpr int STORED_BITS = 52;
constexpr uint64_t STORED_MASK = (uint64_t{1} << STORED_BITS) - 1;
constexpr uint64_t EXPONENT_MASK = 0x7ff;
constexpr int EXPONENT_BIAS = 1075;
constexpr int WORD_BITS = 64;
// Below this magnitude the value times 10^FIXED_DECIMALS_MAX fits a uint64_t; larger ones (and infinities and
// NaNs) are left to snprintf.
constexpr double EXACT_LIMIT = 1e15;
constexpr uint64_t POWERS_OF_TEN[FIXED_DECIMALS_MAX + 1] = {1, 10, 100, 1000};
// A sign and the digits of a uint64_t, a point and the decimals.
constexpr size_t NUMBER_SIZE = 32;

// The pieces are a few characters long: they are copied one by one, as far as the buffer has room.
void addRun(LineText* me, const char* text, size_t count) {
    const size_t room = me->size - 1 - me->length;
    const size_t taken = count < room ? count : room;
    char* out = me->text + me->length;
    for (size_t i = 0; i < taken; ++i) out[i] = text[i];
    me->length += taken;
    me->text[me->length] = '\0';
}
void addFill(LineText* me, size_t count) {
    const size_t room = me->size - 1 - me->length;
    const size_t taken = count < room ? count : room;
    char* out = me->text + me->length;
    for (size_t i = 0; i < taken; ++i) out[i] = ' ';
    me->length += taken;
    me->text[me->length] = '\0';
}
// `length` characters of `text` in a field of `width`.
void addField(LineText* me, const char* text, size_t length, int32_t width) {
    const size_t fill = static_cast<size_t>(width < 0 ? -static_cast<int64_t>(width) : width);
    const size_t padding = fill > length ? fill - length : 0;
    if (width > 0) addFill(me, padding);
    addRun(me, text, length);
    if (width < 0) addFill(me, padding);
}

// Writes the decimal digits of `value` backwards before `end`; returns the first digit.
char* digitsBefore(char* end, uint64_t value) {
    do {
        *--end = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return end;
}

// |value| times 10^decimals rounded to an integer, to the even one when halfway, from the exact binary value
// m * 2^e with an integer mantissa m below 2^53: m * 10^decimals fits 63 bits, so only the shift rounds.
uint64_t scaledMagnitude(double value, int32_t decimals) {
    const auto bits = std::bit_cast<uint64_t>(value);
    const auto biased = static_cast<int>((bits >> STORED_BITS) & EXPONENT_MASK);
    const uint64_t mantissa = biased == 0 ? bits & STORED_MASK : (bits & STORED_MASK) | (STORED_MASK + 1);
    const uint64_t scaled = mantissa * POWERS_OF_TEN[decimals];
    // a subnormal number has the exponent of the smallest normal one
    const int shift = EXPONENT_BIAS - (biased == 0 ? 1 : biased);
    if (shift <= 0) return scaled << -shift;
    // scaled < 2^63: a shift by the word or more leaves less than a half
    if (shift >= WORD_BITS) return 0;
    const uint64_t whole = scaled >> shift;
    const uint64_t rest = scaled & ((uint64_t{1} << shift) - 1);
    const uint64_t half = uint64_t{1} << (shift - 1);
    return rest > half || (rest == half && (whole & 1) != 0) ? whole + 1 : whole;
}

}  // namespace

void LineText_add(LineText* me, const char* text, int32_t width) {
    if (width != 0) {
        addField(me, text, std::strlen(text), width);
        return;
    }
    char* out = me->text + me->length;
    char* const last = me->text + me->size - 1;
    while (*text != '\0' && out < last) *out++ = *text++;
    *out = '\0';
    me->length = static_cast<size_t>(out - me->text);
}

void LineText_addRun(LineText* me, const char* text, size_t count) { addRun(me, text, count); }

void LineText_addInteger(LineText* me, int32_t value, int32_t width) {
    char number[NUMBER_SIZE];
    char* const end = number + sizeof number;
    const int64_t wide = value;
    char* first = digitsBefore(end, static_cast<uint64_t>(wide < 0 ? -wide : wide));
    if (value < 0) *--first = '-';
    addField(me, first, static_cast<size_t>(end - first), width);
}

void LineText_addUnsigned(LineText* me, uint32_t value) {
    char number[NUMBER_SIZE];
    char* const end = number + sizeof number;
    char* const first = digitsBefore(end, value);
    addRun(me, first, static_cast<size_t>(end - first));
}

void LineText_addFixed(LineText* me, double value, int32_t decimals, int32_t width) {
    if (decimals < 0 || decimals > FIXED_DECIMALS_MAX || !(std::fabs(value) < EXACT_LIMIT)) {
        // formatted in place: the cut at the end of the buffer is snprintf's own
        std::snprintf(me->text + me->length, me->size - me->length, "%*.*f", static_cast<int>(width),
                      static_cast<int>(decimals), value);
        me->length += std::strlen(me->text + me->length);
        return;
    }
    const uint64_t scaled = scaledMagnitude(value, decimals);
    const uint64_t power = POWERS_OF_TEN[decimals];
    char number[NUMBER_SIZE];
    char* const end = number + sizeof number;
    char* first = end;
    if (decimals > 0) {
        uint64_t fraction = scaled % power;
        for (int32_t digit = 0; digit < decimals; ++digit, fraction /= 10) {
            *--first = static_cast<char>('0' + fraction % 10);
        }
        *--first = '.';
    }
    first = digitsBefore(first, scaled / power);
    if (std::signbit(value)) *--first = '-';
    addField(me, first, static_cast<size_t>(end - first), width);
}

}  // namespace lcdmenu
