// The error catalogue against the numbering rule of the codes, and the titles and kinds in it.
#include <array>
#include <cstdint>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "controller/supervision/Supervision.h"

namespace {

// The numbering rule, as ranges: a run of numbers with one letter and counting digits.
struct CodeRange {
    ErrorNumber first;
    // Inclusive, so a range covers last - first + 1 numbers.
    ErrorNumber last;
    char letter;
    int firstDigits;  // the digit value of `first` (1, or 10 and 20 for the three-character codes)
};

// Ranges must not overlap, because codeByRule takes the first match. The gaps are deliberate input
// too: 26, 207 to 209 and 211 get their codes from the switch, while 210, 222, 228, 249 and 260
// have none.
constexpr CodeRange CODE_RANGES[] = {
    {1, 9, 'A', 1},      {10, 18, 'B', 1},    {19, 25, 'C', 1},    {27, 35, 'E', 1},    {36, 44, 'F', 1},
    {45, 53, 'G', 1},    {54, 62, 'H', 1},    {63, 71, 'J', 1},    {72, 80, 'K', 1},    {81, 89, 'L', 1},
    {90, 98, 'M', 1},    {99, 107, 'N', 1},   {108, 116, 'O', 1},  {117, 125, 'P', 1},  {126, 134, 'Q', 1},
    {135, 143, 'R', 1},  {144, 152, 'S', 1},  {153, 161, 'T', 1},  {162, 170, 'U', 1},  {171, 179, 'V', 1},
    {180, 188, 'X', 1},  {189, 197, 'Y', 1},  {198, 206, 'Z', 1},  {212, 221, 'S', 10}, {223, 227, 'T', 10},
    {229, 238, 'V', 10}, {239, 248, 'V', 20}, {250, 259, 'Z', 10}, {261, 270, 'G', 10},
};

// Builds the expected code without asking the catalogue: fixed codes come from the switch, the
// rest from the range holding the number. For 247 the range starting at 239 applies, giving 'V'
// and 20 + 8, so "V28".
std::string codeByRule(ErrorNumber number) {
    switch (number) {
    case 26:
        return "D9";
    case 207:
        return "EE";
    case 208:
        return "OK";
    case 209:
        return "PC";
    case 211:
        return "SP";
    default:
        break;
    }
    for (const CodeRange& range : CODE_RANGES) {
        if (number < range.first || number > range.last) continue;
        return range.letter + std::to_string(range.firstDigits + static_cast<int>(number - range.first));
    }
    // Reached for 0, for the gaps between ranges and for everything above 270.
    return "";
}

// The four bytes Supervision_formatErrorCode writes: the code, then NULs.
std::array<char, ERROR_CODE_SIZE> formatted(ErrorNumber number) {
    Supervision sup{};
    std::array<char, ERROR_CODE_SIZE> out;
    // The filler makes a byte that the formatter leaves unwritten show up as a mismatch with the
    // NULs from padded().
    out.fill('?');
    Supervision_formatErrorCode(&sup, number, out.data());
    return out;
}

// Zero-initialised, since copy() adds no terminator; copying at most ERROR_CODE_SIZE - 1
// characters keeps the last byte NUL.
std::array<char, ERROR_CODE_SIZE> padded(const std::string& code) {
    std::array<char, ERROR_CODE_SIZE> out{};
    code.copy(out.data(), ERROR_CODE_SIZE - 1);
    return out;
}

}  // namespace

TEST(ErrorCatalogue, EveryNumberHasTheCodeOfTheNumberingRule) {
    // Runs past 270, the end of the last range, so numbers without a code are checked as well.
    for (ErrorNumber number = 0; number <= 300; ++number) {
        SCOPED_TRACE(number);
        EXPECT_EQ(formatted(number), padded(codeByRule(number)));
    }
    EXPECT_EQ(formatted(0xFFFFFFFFu), padded(""));
}

// Literal codes that do not pass through codeByRule, so a wrong entry in CODE_RANGES cannot
// confirm itself here.
TEST(ErrorCatalogue, CodesOfTheBoundaries) {
    const struct {
        ErrorNumber number;
        const char* code;
    } rows[] = {
        {1, "A1"},
        {10, "B1"},
        {25, "C7"},
        {26, "D9"},
        {27, "E1"},
        {206, "Z9"},
        {208, "OK"},
        {212, "S10"},
        {227, "T14"},
        {239, "V20"},
        {270, "G19"},
        {210, ""},
        {ERROR_NUMBER_LAST + 1, ""},
        {222, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.number);
        EXPECT_EQ(formatted(row.number), padded(row.code));
    }
}

TEST(ErrorCatalogue, TitlesOfTheFamiliesAndTheBlankTexts) {
    const struct {
        ErrorNumber number;
        const char* title;
    } rows[] = {
        {1, "Overheated motor  A1"},
        {93, "Door floor 4:1   M4"},
        {101, "Door floor 3:1   N3"},
        {108, "Node Floor  1:1   O1"},
        {187, "Door floor 8:2    X8"},
        {189, "Door floor 1:2    Y1"},
        {205, "Node Floor 8:2    Z8"},
        {230, "Cont.Low Top 1:1 V11"},
        {247, "Cont.Low Top 8:2 V28"},
        {144, "                    "},
        {209, "System blocked    PC"},
        {208, ""},
        {216, ""},
        {263, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.number);
        // Ends the test on a missing entry, before the next line would dereference null.
        ASSERT_NE(ErrorCatalogue_find(row.number), nullptr);
        EXPECT_EQ(ErrorCatalogue_find(row.number)->title, row.title);
    }
    // Null means no entry at all, unlike 216, which is found but has an empty title.
    EXPECT_EQ(ErrorCatalogue_find(0), nullptr);
    EXPECT_EQ(ErrorCatalogue_find(ERROR_NUMBER_LAST + 1), nullptr);
}

TEST(ErrorCatalogue, OnlyTheInformationNumbersAreInfoErrors) {
    const std::set<ErrorNumber> info = {10, 11, 12, 45, 46, 48, 63, 64, 70, 119, 135, 157};
    Supervision sup{};
    for (ErrorNumber number = 0; number <= 300; ++number) {
        SCOPED_TRACE(number);
        // Compares both ways: a listed number that is not reported fails, and so does an unlisted
        // one that is.
        EXPECT_EQ(Supervision_isInfoError(&sup, number), info.count(number) == 1);
    }
}

TEST(ErrorCatalogue, LowTopOrPitBlocksAre173And179And230To247) {
    for (ErrorNumber number = 0; number <= 300; ++number) {
        SCOPED_TRACE(number);
        // Narrower than the V ranges in CODE_RANGES: 229 (V10) and 248 (V29) lie just outside and
        // must give false.
        const bool expected = number == 173 || number == 179 || (number >= 230 && number <= 247);
        EXPECT_EQ(ErrorCatalogue_isLowTopOrPit(number), expected);
    }
}
