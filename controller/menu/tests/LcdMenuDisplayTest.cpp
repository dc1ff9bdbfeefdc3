/*
 * Checks how formatted lines and raw text reach the rows of the display. A formatted line fills
 * its row to 20 columns or is cut there, and an error text replaces it when the language is not
 * English; raw text skips both the padding and the language check.
 */
#include <string>

#include "controller/menu/tests/MenuTestSupport.h"

namespace {

using LcdMenuDisplay = MenuTest;

TEST_F(LcdMenuDisplay, WriteLinePadsOrCutsToTwentyColumns) {
    struct Case {
        const char* name;
        const char* text;
        std::string shown;
    };
    const Case cases[] = {
        {"empty", "", std::string(20, ' ')},
        {"short", "Statistics", "Statistics          "},
        {"exact", "Only id number      ", "Only id number      "},
        {"25 characters", "abcdefghijklmnopqrstuvwxy", "abcdefghijklmnopqrst"},
        {"longer than the line buffer", "0123456789012345678901234567890123456789012345678", "01234567890123456789"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LcdMenu_writeLine(&menu, 2, 1, "%s", c.text);
        EXPECT_EQ(row(2), c.shown);
    }
}

TEST_F(LcdMenuDisplay, FormatsTheArgumentsRightAligned) {
    LcdMenu_writeLine(&menu, 1, 1, "Settings%12s", "5.1");
    EXPECT_EQ(row(1), "Settings         5.1");
}

TEST_F(LcdMenuDisplay, AHugeNumberStaysInsideTheLine) {
    // %f writes 3.0e38 with 39 digits before the point and 6 after it, 50 characters with the
    // label; the row keeps the first 20.
    LcdMenu_writeLine(&menu, 3, 1, "Act=%f", 3.0e38);
    EXPECT_EQ(row(3), "Act=3000000000000000");
}

TEST_F(LcdMenuDisplay, ALaterColumnReplacesTheRestOfTheRow) {
    LcdMenu_writeLine(&menu, 2, 1, "%s", "PARAMETERS-#12");
    LcdMenu_writeLine(&menu, 2, 20, "*");
    EXPECT_EQ(row(2), "PARAMETERS-#12     *");
}

TEST_F(LcdMenuDisplay, AFormatWithoutConversionsIsItsOwnTextAndAPercentSignStillFormats) {
    LcdMenu_writeLine(&menu, 3, 1, "Door     Floor");
    EXPECT_EQ(row(3), "Door     Floor      ");
    LcdMenu_writeLine(&menu, 3, 1, "0123456789012345678901234567890123456789012345678");
    EXPECT_EQ(row(3), "01234567890123456789");
    LcdMenu_writeLine(&menu, 3, 1, "100%% done");
    EXPECT_EQ(row(3), "100% done           ");
    LcdMenu_writeLine(&menu, 3, 1, "%s%%", "ab");
    EXPECT_EQ(row(3), "ab%                 ");
}

TEST_F(LcdMenuDisplay, AnyLanguageButEnglishShowsTheLanguageError) {
    for (const int8_t language : {int8_t{0}, int8_t{2}, int8_t{-3}}) {
        SCOPED_TRACE(language);
        storeParam.lang = language;
        LcdMenu_writeLine(&menu, 4, 1, "Show%16s", "1");
        // The message takes 18 columns before the number: -3 fills the row exactly, while 0 and 2
        // are followed by one blank.
        EXPECT_EQ(row(4), ("ERROR: Language = " + std::to_string(language) + "   ").substr(0, 20));
    }
}

TEST_F(LcdMenuDisplay, WriteTextIsUnchangedAndEndsTheRow) {
    LcdMenu_writeLine(&menu, 1, 1, "%s", "12345678901234567890");
    LcdMenu_writeText(&menu, 1, 5, "abc");
    // The four characters before column 5 stay and the old ones after the new text go, so the row
    // holds 7 characters instead of 20.
    EXPECT_EQ(row(1), "1234abc");
    storeParam.lang = 0;  // the raw writer has no language check
    LcdMenu_writeText(&menu, 1, 1, "100%");
    EXPECT_EQ(row(1), "100%");
}

TEST_F(LcdMenuDisplay, GlyphsAreDrawnInTheLowerRows) {
    LcdMenu_writeLine(&menu, 3, 1, "____Yes" LCD_GLYPH_DOWN "____No" LCD_GLYPH_UP "_____");
    const CDisplaySnapshot shown = host.Display();
    EXPECT_EQ(shown.rows[2].size(), 20u);
    // Rows count from 1 and columns from 0: seven characters precede the first glyph, and that
    // glyph and six more characters put the second at 14.
    const std::vector<CDisplaySymbol> symbols{{3, 7, 4}, {3, 14, 3}};
    EXPECT_EQ(shown.symbols, symbols);
}

}  // namespace
