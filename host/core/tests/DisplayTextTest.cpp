/*
 * Tests the four rows of twenty characters that the display keeps. A short text leaves an end mark
 * behind it, and Row and Render show a row only up to that mark, while the cells beyond keep their
 * contents. Write counts rows and columns from 1 and tells whether it changed anything; Render
 * also takes symbol codes out of the text of rows 3 and 4 and lists them apart.
 */
#include "host/core/DisplayText.h"

#include <gtest/gtest.h>

namespace {

struct Write {
    int row;
    int column;
    const char* text;
};

// A row that was never written reads as twenty spaces, not as an empty text.
const std::string kBlank(20, ' ');

}  // namespace

TEST(DisplayText, WritesFromTheColumnOnAndAShortTextHidesTheRestOfItsRow) {
    struct Case {
        const char* name;
        std::vector<Write> writes;
        int row;
        std::string shown;
    };
    // Traced for "abc": "ab" puts the end mark on column 3, then "c" overwrites it there and sets
    // a new one on column 4, so the rest of the first text stays hidden.
    const Case cases[] = {
        {"a row starts blank", {}, 2, kBlank},
        {"AB at column 5", {{1, 5, "AB"}}, 1, "    AB"},
        {"a full row", {{3, 1, "12345678901234567890"}}, 3, "12345678901234567890"},
        {"25 characters are cut at column 20", {{1, 1, "ABCDEFGHIJKLMNOPQRSTUVWXY"}}, 1, "ABCDEFGHIJKLMNOPQRST"},
        {"a write behind the end mark stays hidden", {{1, 1, "xxxxx"}, {1, 16, "abcde"}}, 1, "xxxxx"},
        {"a later write covering the end mark shows the old characters again",
         {{1, 1, "ABCDEFGHIJKLMNOPQRST"}, {1, 1, "ab"}, {1, 3, "c"}},
         1,
         "abc"},
        {"the old characters stand behind the end mark",
         {{1, 1, "ABCDEFGHIJKLMNOPQRST"}, {1, 1, "ab"}, {1, 3, "cD"}},
         1,
         "abcD"},
        {"column 21 writes nothing", {{2, 21, "X"}}, 2, kBlank},
        {"column 0 writes nothing", {{2, 0, "X"}}, 2, kBlank},
        {"row 0 writes nothing", {{0, 1, "X"}}, 1, kBlank},
        {"row 5 writes nothing", {{5, 1, "X"}}, 4, kBlank},
        {"an empty text ends the row at its column", {{4, 7, ""}}, 4, "      "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDisplayText display;
        // Writes to row 0 and row 5 are checked on the nearest real row, 1 and 4, where a row
        // number forced into range would show up.
        for (const Write& w : c.writes) display.Write(w.row, w.column, w.text);
        EXPECT_EQ(display.Row(c.row), c.shown);
        EXPECT_EQ(display.Render().rows[static_cast<size_t>(c.row - 1)], c.shown);
    }
}

TEST(DisplayText, AWriteTellsWhetherItChangedACellOrTheEndMark) {
    struct Case {
        const char* name;
        Write first;
        Write second;
        bool changed;
    };
    // A change counts even where it cannot be seen: "x" at column 10 lies behind the end mark of
    // "ab", yet the write returns true. The X and Y of the long texts are their 21st characters
    // and are cut off, so those two writes are the same.
    const Case cases[] = {
        {"the same text again", {1, 1, "abc"}, {1, 1, "abc"}, false},
        {"the same full row again, longer texts cut alike",
         {2, 1, "12345678901234567890X"},
         {2, 1, "12345678901234567890Y"},
         false},
        {"the same tail at column 20", {2, 1, "12345678901234567890"}, {2, 20, "0"}, false},
        {"one character differs", {1, 1, "abc"}, {1, 1, "abd"}, true},
        {"a shorter text moves the end mark", {1, 1, "abc"}, {1, 1, "ab"}, true},
        {"a longer text covers the end mark", {1, 1, "ab"}, {1, 1, "abc"}, true},
        {"a write behind the end mark changes hidden cells", {1, 1, "ab"}, {1, 10, "x"}, true},
        {"the same hidden cells again", {1, 10, "x"}, {1, 10, "x"}, false},
        {"a row that is not there", {1, 1, "ab"}, {5, 1, "ab"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDisplayText display;
        display.Write(c.first.row, c.first.column, c.first.text);
        EXPECT_EQ(display.Write(c.second.row, c.second.column, c.second.text), c.changed);
    }
    CDisplayText display;
    EXPECT_TRUE(display.Write(3, 1, "Speed"));
    EXPECT_FALSE(display.Write(3, 1, "Speed"));
    EXPECT_EQ(display.Row(3), "Speed");
}

TEST(DisplayText, CodesOneToEightAreSymbolsOnlyInRowsThreeAndFour) {
    CDisplayText display;
    display.Write(1, 1, "\x03up");
    display.Write(3, 2, "a\x01\x08");
    display.Write(4, 1, "\x03\x04");
    const CDisplaySnapshot shown = display.Render();
    EXPECT_EQ(shown.rows[0], "\x03up");
    EXPECT_EQ(shown.rows[2], " a  ");
    EXPECT_EQ(shown.rows[3], "  ");
    // Each entry holds the row counted from 1, the column counted from 0, and the code. The text
    // written at column 2 has its code 1 at column 3, which gives {3, 2, 1}; the row's text keeps
    // a space in that place.
    const std::vector<CDisplaySymbol> symbols = {{3, 2, 1}, {3, 3, 8}, {4, 0, 3}, {4, 1, 4}};
    EXPECT_EQ(shown.symbols, symbols);
    // The kept text is unchanged, and a repaint without a write draws the same.
    EXPECT_EQ(display.Row(4), "\x03\x04");
    EXPECT_EQ(display.Render(), shown);
}

TEST(DisplayText, ARepaintIntoAKeptSnapshotReplacesAllOfItsRowsAndSymbols) {
    CDisplayText display;
    display.Write(2, 1, "a longer status row");
    display.Write(3, 1, "\x02\x01 speed \x03");
    CDisplaySnapshot kept;
    display.Render(kept);
    EXPECT_EQ(kept.symbols.size(), 3u);
    // shorter rows and fewer symbols: nothing of the earlier repaint may stay behind
    display.Write(2, 1, "short");
    display.Write(3, 1, "\x04");
    display.Write(4, 1, "row 4");
    display.Render(kept);
    // Gets just the last writes. The first display still has remains of its longer rows behind the
    // end marks, and the comparison shows that Render lets none of them through.
    CDisplayText fresh;
    fresh.Write(2, 1, "short");
    fresh.Write(3, 1, "\x04");
    fresh.Write(4, 1, "row 4");
    EXPECT_EQ(kept, fresh.Render());
    EXPECT_EQ(kept.rows[1], "short");
    const std::vector<CDisplaySymbol> symbols = {{3, 0, 4}};
    EXPECT_EQ(kept.symbols, symbols);
}

TEST(DisplayText, SymbolGlyphsHaveTheirPixels) {
    // Bit 7 of a glyph byte is the leftmost pixel, so 0x08, bit 3, is the fifth.
    EXPECT_EQ(CDisplayText::SymbolGlyph(3)[1], 0x08);  // the arrow's tip, 5th pixel from the left
    EXPECT_EQ(CDisplayText::SymbolGlyph(1)[10], 0x7f);
    EXPECT_EQ(CDisplayText::SymbolGlyph(2)[5], 0x3f);
    // Codes 5 to 8 have glyphs without a single pixel, so as symbols they draw nothing.
    for (const uint8_t blank : {5, 6, 7, 8}) {
        for (const uint8_t row : CDisplayText::SymbolGlyph(blank)) EXPECT_EQ(row, 0) << int(blank);
    }
}
