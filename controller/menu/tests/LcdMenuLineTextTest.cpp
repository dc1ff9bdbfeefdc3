// The car lines' own formatter against snprintf: every piece must come out byte for byte as printf's.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "controller/menu/LcdMenuLineText.h"

namespace {

using lcdmenu::LineText;

// Also the upper bound for the size argument of fixed and printed, whose local arrays are this
// long. The longest fixed-point texts, such as DBL_MAX with its 309 digits, do not fit, so both
// sides are compared after the cut at 79 characters.
constexpr size_t BUFFER_SIZE = 80;
// As with printf's *, a negative width sets the text to the left and pads behind it. A width
// smaller than the text cuts nothing: 100 in width 2 stays "100".
constexpr int32_t WIDTHS[] = {0, 1, 2, 4, -2, -5, -6, 30, -30};

// A size below BUFFER_SIZE makes the formatter cut its text early although the array behind it is
// longer.
std::string fixed(double value, int32_t decimals, int32_t width, size_t size = BUFFER_SIZE) {
    char buffer[BUFFER_SIZE];
    LineText text{buffer, size, 0};
    // Ends the empty text, so that strlen below has a terminator to find even if nothing is
    // appended.
    buffer[0] = '\0';
    lcdmenu::LineText_addFixed(&text, value, decimals, width);
    // Checked on each call, so the sweeps also prove that the stored length follows the text.
    EXPECT_EQ(text.length, std::strlen(buffer));
    return buffer;
}
// The reference for fixed: a comparison is meaningful only with the same size on both sides, since
// snprintf cuts at size - 1 characters.
std::string printed(double value, int32_t decimals, int32_t width, size_t size = BUFFER_SIZE) {
    char buffer[BUFFER_SIZE];
    std::snprintf(buffer, size, "%*.*f", static_cast<int>(width), static_cast<int>(decimals), value);
    return buffer;
}

// Counts the values of `next` whose text differs from snprintf's, and shows the first few.
template <class Next>
int mismatches(int count, Next next) {
    int wrong = 0;
    for (int i = 0; i < count; ++i) {
        // Drawn once per i and then used for all decimals, so a random generator advances by one
        // value and not by one per format.
        const double value = next(i);
        for (int32_t decimals = 0; decimals <= lcdmenu::FIXED_DECIMALS_MAX; ++decimals) {
            // The widths take turns by index to keep the sweep short: i = 10 gives 10 % 9 = 1,
            // which is width 1.
            const int32_t width = WIDTHS[static_cast<size_t>(i) % std::size(WIDTHS)];
            if (fixed(value, decimals, width) == printed(value, decimals, width)) continue;
            // The increment stands in the condition, so mismatches after the fifth are still
            // counted but no longer printed.
            if (++wrong <= 5) ADD_FAILURE() << value << " with " << decimals << " decimals, width " << width;
        }
    }
    return wrong;
}

TEST(LineText, FixedPointRoundsAsPrintfDoesInTheCasesThatMatter) {
    constexpr double INF = std::numeric_limits<double>::infinity();
    constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
    struct Group {
        const char* name;
        std::vector<double> values;
    };
    // Ties go to the even digit: 0.125 is exact in binary and gives 0.12 at 2 decimals, 0.375
    // gives 0.38. The decimal 0.005 is stored slightly above the half and gives 0.01, while 1.005
    // is stored slightly below and gives 1.00. A negative value that rounds to zero keeps its
    // sign, as -0.004 gives -0.00.
    const Group groups[] = {
        {"halfway to an integer: to the even one", {0.5, 1.5, 2.5, -0.5, -2.5}},
        {"exactly halfway at 2 and 3 decimals", {0.125, 0.375, 0.625, 0.875, -0.125, -0.375, 0.0625, 0.1875, -0.0625}},
        {"near halfway, not exactly", {0.005, 0.015, 0.025, 0.045, 0.995, 9.995, 1.005}},
        {"zeros and what rounds to a negative zero", {0.0, -0.0, -0.001, -0.004, -0.0049, -1e-300, 5e-324, 1e-310}},
        {"the standing distances in millimetres", {1130, -565, 2, 90, -85}},
        {"float speeds and distances", {0.09f, -0.002f, 1.13f, 0.01f, 0.63f, 1.6f}},
        {"a carry into a new digit", {99.99, 999.9999, 123456789.125}},
        {"at the end of the exact range",
         {999999999999999.9, -999999999999999.9, 1e15, -1e15, 1e17, 4503599627370495.5}},
        {"left to snprintf", {DBL_MAX, -DBL_MAX, DBL_MIN, INF, -INF, NOT_A_NUMBER, -NOT_A_NUMBER}},
    };
    for (const Group& group : groups) {
        SCOPED_TRACE(group.name);
        for (const double value : group.values) {
            for (int32_t decimals = 0; decimals <= lcdmenu::FIXED_DECIMALS_MAX; ++decimals) {
                for (const int32_t width : WIDTHS) {
                    SCOPED_TRACE(testing::Message() << value << " with " << decimals << " decimals, width " << width);
                    EXPECT_EQ(fixed(value, decimals, width), printed(value, decimals, width));
                }
            }
        }
    }
}

TEST(LineText, FixedPointMatchesPrintfOverSweepsOfValues) {
    // steps of half the last decimal at 2 and 3 decimals (exactly halfway where a step is a multiple of an
    // eighth), floats as the car's speed and distance are, and random doubles of every magnitude
    EXPECT_EQ(mismatches(60001, [](int i) { return (i - 30000) / 200.0; }), 0);
    // From -3.75 to 3.75 in steps of 1/8000. Step 500 is 0.0625, an exact tie at 3 decimals that
    // must give 0.062.
    EXPECT_EQ(mismatches(60001, [](int i) { return (i - 30000) / 8000.0; }), 0);
    // The product is formed in float and only then widened, so the double carries the float's
    // rounding error into the formatter.
    EXPECT_EQ(mismatches(60001, [](int i) { return static_cast<double>(static_cast<float>(i - 30000) * 1e-4f); }), 0);
    EXPECT_EQ(
        mismatches(60001, [](int i) { return static_cast<double>(static_cast<float>(i - 30000) * 1e-4f) * 1000; }), 0);
    // The fixed seed gives the same values on each run, so a reported mismatch can be reproduced.
    std::mt19937_64 random(20010310);
    EXPECT_EQ(mismatches(40000,
                         [&](int) {
                             // The shift leaves 53 bits, which a double holds exactly. Scaling by
                             // 2^0 down to 2^-89 then spreads the values from about 9e15 to far
                             // below the last printed decimal.
                             const auto mantissa = static_cast<double>(random() >> 11);
                             const double value = std::ldexp(mantissa, -static_cast<int>(random() % 90));
                             return random() % 2 == 0 ? value : -value;
                         }),
              0);
    EXPECT_EQ(mismatches(40000,
                         [&](int) {
                             // Random bits taken as a double also reach infinities, NaNs and
                             // subnormals. memcpy reinterprets them without breaking the aliasing
                             // rules.
                             const uint64_t bits = random();
                             double value = 0;
                             std::memcpy(&value, &bits, sizeof value);
                             return value;
                         }),
              0);
}

TEST(LineText, IntegersAndTextsTakeTheirWidthsAsPrintfDoes) {
    char expected[BUFFER_SIZE];
    char buffer[BUFFER_SIZE];
    for (const int32_t width : WIDTHS) {
        // INT32_MIN is the value whose magnitude does not fit into an int32_t, so a plain negation
        // would overflow.
        for (const int32_t value : {0, 1, -1, 9, 10, -99, 100, 127, -128, INT32_MAX, INT32_MIN}) {
            SCOPED_TRACE(testing::Message() << value << ", width " << width);
            std::snprintf(expected, sizeof expected, "%*d", static_cast<int>(width), static_cast<int>(value));
            // The buffer still holds the previous case's text, so a missing terminator would show
            // up as a mismatch.
            LineText text = lcdmenu::LineText_in(buffer);
            lcdmenu::LineText_addInteger(&text, value, width);
            EXPECT_STREQ(buffer, expected);
        }
        for (const char* value : {"", "=", "12", " --   ", "Speed    Floor"}) {
            SCOPED_TRACE(testing::Message() << '"' << value << "\", width " << width);
            std::snprintf(expected, sizeof expected, "%*s", static_cast<int>(width), value);
            LineText text = lcdmenu::LineText_in(buffer);
            lcdmenu::LineText_add(&text, value, width);
            EXPECT_STREQ(buffer, expected);
        }
    }
}

TEST(LineText, ALongTextIsCutAtItsBufferAsSnprintfCutsIt) {
    // "+%-5.0f" and "%-2d %2s" in a field of 8 bytes, with numbers too wide for it: snprintf keeps the first 7
    // characters of the whole text
    char whole[BUFFER_SIZE];
    char buffer[8];
    for (const double distance : {0.0, 1130.0, -565.0, 1234567.0, 1e30}) {
        for (const int32_t floor : {3, 12345}) {
            SCOPED_TRACE(testing::Message() << distance << ", floor " << floor);
            // Distance 0 and floor 3 give "+0    3   7", 11 characters, of which "+0    3"
            // remains. The whole text is built in the large buffer first, so the expected cut does
            // not depend on the pieces.
            std::snprintf(whole, sizeof whole, "+%-5.0f%-2d %2s", distance, static_cast<int>(floor), "7");
            const std::string expected = std::string(whole).substr(0, sizeof buffer - 1);
            LineText text = lcdmenu::LineText_in(buffer);
            // With 1e30 the number alone fills the field, and the pieces appended after it must
            // change nothing.
            lcdmenu::LineText_add(&text, "+");
            lcdmenu::LineText_addFixed(&text, distance, 0, -5);
            lcdmenu::LineText_addInteger(&text, floor, -2);
            lcdmenu::LineText_add(&text, " ");
            lcdmenu::LineText_add(&text, "7", 2);
            EXPECT_EQ(buffer, expected);
            // The length counts the characters kept, here 7 at most, unlike snprintf's return
            // value, which counts the uncut text.
            EXPECT_EQ(text.length, expected.size());
        }
    }
    // a fixed-point number left to snprintf is cut the same way
    EXPECT_EQ(fixed(DBL_MAX, 2, 0, 8), printed(DBL_MAX, 2, 0, 8));
    // The padding comes first and is cut like digits: both sides keep 7 spaces and no digit.
    EXPECT_EQ(fixed(1.5, 2, 30, 8), printed(1.5, 2, 30, 8));
}

}  // namespace
