// The trace's own formatter against vsnprintf: every line, cut or whole, must come out byte for byte alike.
#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "controller/menu/LcdMenuTraceText.h"

namespace {

constexpr size_t TRACE_SIZE = 512;  // the trace's own line buffer
constexpr size_t SIZES[] = {TRACE_SIZE, 1, 2, 6, 12};
constexpr size_t GUARD = 8;  // bytes past the buffer that neither may touch
constexpr char UNTOUCHED = '#';

using Buffer = std::vector<char>;

Buffer ours(size_t size, const char* format, ...) {
    Buffer line(size + GUARD, UNTOUCHED);
    va_list arguments;
    va_start(arguments, format);
    lcdmenu::TraceText_format(line.data(), size, format, arguments);
    va_end(arguments);
    return line;
}
Buffer theirs(size_t size, const char* format, ...) {
    Buffer line(size + GUARD, UNTOUCHED);
    va_list arguments;
    va_start(arguments, format);
    if (std::vsnprintf(line.data(), size, format, arguments) < 0) line[0] = '\0';
    va_end(arguments);
    return line;
}

// Both formatters with the same arguments, at every buffer size.
#define EXPECT_AS_VSNPRINTF(format, ...)                                               \
    for (const size_t size : SIZES) {                                                  \
        SCOPED_TRACE(testing::Message() << '"' << format << "\" in " << size);         \
        EXPECT_EQ(ours(size, format, __VA_ARGS__), theirs(size, format, __VA_ARGS__)); \
    }

const std::string LONG_TEXT(700, 'x');
const std::string NEAR_FULL(TRACE_SIZE - 3, 'y');

TEST(TraceText, PlainTextAndPercentSignsAsVsnprintf) {
    for (const char* format : {"", "IDLE print", "100%% done", "%%", "%%%%", "a%%b%%c", "trailing %%"}) {
        EXPECT_AS_VSNPRINTF(format, 0);
    }
    EXPECT_AS_VSNPRINTF("%s", LONG_TEXT.c_str());
}

TEST(TraceText, IntegersAsVsnprintf) {
    for (const int value : {0, 1, -1, 7, -42, 1000000, INT_MAX, INT_MIN, INT_MIN + 1}) {
        EXPECT_AS_VSNPRINTF("Id=%d=%d", value, -value / 2);
        EXPECT_AS_VSNPRINTF("%i;", value);
        EXPECT_AS_VSNPRINTF("u=%u", static_cast<unsigned>(value));
    }
    EXPECT_AS_VSNPRINTF("%u", UINT_MAX);
}

TEST(TraceText, StringsAndMixedLinesAsVsnprintf) {
    EXPECT_AS_VSNPRINTF("%s", "");
    EXPECT_AS_VSNPRINTF("Door %s at %d, %u left", "open", -3, 12u);
    EXPECT_AS_VSNPRINTF("%s%s|%s", "ab", "", "cd");
    // cut within the text, within a number and just at its end
    EXPECT_AS_VSNPRINTF("%s%d", NEAR_FULL.c_str(), -12345);
    EXPECT_AS_VSNPRINTF("%s%s%u", NEAR_FULL.c_str(), "abc", 99u);
    EXPECT_AS_VSNPRINTF("%s and %s", LONG_TEXT.c_str(), LONG_TEXT.c_str());
}

// What the formatter does not take goes to vsnprintf, also past a cut and after pieces it did format.
TEST(TraceText, OtherConversionsAndNullStringsFallBackToVsnprintf) {
    EXPECT_AS_VSNPRINTF("%5d|%-4s|", 42, "ab");
    EXPECT_AS_VSNPRINTF("x=%ld y=%lu", 1234567890123L, 5UL);
    EXPECT_AS_VSNPRINTF("%c%c", 'o', 'k');
    EXPECT_AS_VSNPRINTF("%x %X %o", 255u, 255u, 8u);
    EXPECT_AS_VSNPRINTF("d=%d f=%f", 3, 2.5);
    EXPECT_AS_VSNPRINTF("%.2s", "abcdef");
    EXPECT_AS_VSNPRINTF("first %s then %s", "a", static_cast<const char*>(nullptr));
    EXPECT_AS_VSNPRINTF("%s then %d%%, %lld", LONG_TEXT.c_str(), 7, -9LL);
}

}  // namespace
