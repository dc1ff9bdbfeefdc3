// The error texts on the display: the table's shape, the full four lines and the title alone, the per-floor
// families, the remapping of the phase-fail numbers and the numbers without a text.
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "controller/menu/LcdMenu.h"
#include "controller/supervision/ErrorTexts.h"
#include "controller/supervision/tests/SupervisionFixture.h"
#include "controller/system/params/ParameterRecords.h"

namespace {

// Both strings are as wide as a display row, 20 columns, so a row read back compares equal only if
// every column matches.
const std::string BLANK(20, ' ');
const std::string MARK = "####################";

class ErrorTextsShown : public SupervisionFixture {
protected:
    // Marks the display, then shows the text, and answers the four rows.
    std::array<std::string, 4> show(ErrorNumber number, uint8_t full) {
        // With the marks in place, a row the text function leaves alone still reads as MARK, while
        // a row it blanks reads as BLANK.
        for (int row = 1; row <= 4; ++row) LcdMenu_writeLine(menu, row, 1, "%s", MARK.c_str());
        Supervision_showErrorText(sup, number, full);
        return {host.DisplayRow(1), host.DisplayRow(2), host.DisplayRow(3), host.DisplayRow(4)};
    }
};

// The text may be at most 20 characters. A longer one would wrap the unsigned subtraction and make
// the string constructor throw.
std::string padded(const std::string& text) { return text + std::string(20 - text.size(), ' '); }

}  // namespace

TEST(ErrorTexts, EveryNumberWithATitleHasItAndAFamilyFormatGivesTheCatalogueTitle) {
    int titled = 0;
    for (ErrorNumber number = ERROR_NUMBER_FIRST; number <= ERROR_NUMBER_LAST; ++number) {
        const ErrorText* text = ErrorTexts_find(number);
        // Checks both directions: a title in the catalogue needs a text, and an empty title must
        // give null. The catalogue has to answer for every number in the range, since its result
        // is dereferenced.
        ASSERT_EQ(text != nullptr, !ErrorCatalogue_find(number)->title.empty()) << number;
        if (text) ++titled;
    }
    // Keeps the loop from passing on tables that are both empty, where null and an empty title
    // would agree for each number.
    EXPECT_GT(titled, 200);
    for (ErrorNumber number : {0u, 208u, 216u, ERROR_NUMBER_LAST + 1}) {
        EXPECT_EQ(ErrorTexts_find(number), nullptr) << number;
    }
    EXPECT_EQ(ErrorTexts_family(93)->first, ERR_M1);
    EXPECT_EQ(ErrorTexts_family(98), nullptr);
    EXPECT_EQ(ErrorTexts_family(205)->first, ERR_Z1);
}

TEST_F(ErrorTextsShown, FullTextAndTitleAlone) {
    EXPECT_EQ(show(1, 1), (std::array<std::string, 4>{"Overheated motor  A1", padded("-Motor error"),
                                                      padded("-Thermistors X3:7-8"), padded(" to P213:7-8")}));
    // With full 0 only the title is written, and it goes to the bottom row. The three rows above
    // keep their marks.
    EXPECT_EQ(show(1, 0), (std::array<std::string, 4>{MARK, MARK, MARK, "Overheated motor  A1"}));
    // An empty detail line blanks its row.
    EXPECT_EQ(show(119, 1), (std::array<std::string, 4>{"Power failure     P3", padded("Information"), BLANK, BLANK}));
    EXPECT_EQ(show(4, 1)[1], "-Pressure guard min.");
}

TEST_F(ErrorTextsShown, TheFamiliesAreFormattedWithTheFloorDigitAndTheCode) {
    // 93 shows floor 4 and code M4 while its family starts at M1, so the digit counts up from the
    // family's first number.
    EXPECT_EQ(show(93, 1), (std::array<std::string, 4>{padded("Door floor 4:1   M4"), padded("Shaft door side 1"),
                                                       padded("opened, P1:2"), BLANK}));
    EXPECT_EQ(show(108, 0)[3], "Node Floor  1:1   O1");
    EXPECT_EQ(show(205, 0)[3], "Node Floor 8:2    Z8");
    EXPECT_EQ(show(190, 1)[2], padded("P8:2"));
}

TEST_F(ErrorTextsShown, NumbersWithoutTextWriteNothingAndBlankTextsBlank) {
    for (ErrorNumber number : {0u, 208u, 216u, ERROR_NUMBER_LAST + 1}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(show(number, 1), (std::array<std::string, 4>{MARK, MARK, MARK, MARK}));
        EXPECT_EQ(show(number, 0), (std::array<std::string, 4>{MARK, MARK, MARK, MARK}));
    }
    // 144 does have a text, made of blanks, so it overwrites the marks. That sets it apart from
    // the numbers above, which write nothing.
    EXPECT_EQ(show(144, 1), (std::array<std::string, 4>{BLANK, BLANK, BLANK, BLANK}));
    EXPECT_EQ(show(144, 0), (std::array<std::string, 4>{MARK, MARK, MARK, BLANK}));
}

TEST_F(ErrorTextsShown, ThePhaseFailFunctionShowsTheStartSignalText) {
    storeParam.EXINCtrl[1] = 77;  // "Vidi+PhaseFail" on control extra input 1
    EXPECT_EQ(show(22, 0)[3], "Startsignal error S7");
    // Clearing the assignment brings back the ordinary text of the same number, so the remapping
    // depends on the parameter at the time of the call.
    storeParam.EXINCtrl[1] = 0;
    EXPECT_EQ(show(22, 0)[3], "Thyristor inactiveC4");
}
