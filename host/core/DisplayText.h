// The text of the 4 x 20 display as the controller writes it, and what a repaint shows of it.
// A row is shown up to its first end mark, so a text that ends before column 20 hides the rest of its
// row. In rows 3 and 4 the codes 1..8 are symbols drawn in place of the character.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct CDisplaySymbol {
    uint8_t row;     // 3 or 4
    uint8_t column;  // 0..19
    uint8_t code;    // 1..8
    bool operator==(const CDisplaySymbol&) const = default;
};

// One repaint: the text of each row as drawn and the symbols drawn over rows 3 and 4.
struct CDisplaySnapshot {
    std::array<std::string, 4> rows;
    std::vector<CDisplaySymbol> symbols;
    bool operator==(const CDisplaySnapshot&) const = default;
};

class CDisplayText {
public:
    static constexpr int kRows = 4;
    static constexpr int kColumns = 20;
    static constexpr uint8_t kFirstSymbol = 1;
    static constexpr uint8_t kLastSymbol = 8;
    // Rows of 11 pixels of 8 bits, bit 7 the leftmost pixel; a set bit is black.
    static constexpr int kGlyphRows = 11;
    using Glyph = std::array<uint8_t, kGlyphRows>;
    static const Glyph& SymbolGlyph(uint8_t code);  // code 1..8

    CDisplayText();

    // Writes `text` into row 1..4 from column 1..20 on, its end mark included, cut at column 20. Any
    // other row or column writes nothing. True when a character changed.
    bool Write(int row, int column, const char* text);
    // Row 1..4 as kept: the characters before its first end mark.
    std::string Row(int row) const;
    // A repaint. The working copies of rows 3 and 4 take the row up to its end mark; their symbol codes
    // are listed and blanked.
    CDisplaySnapshot Render();
    // The same repaint into `snapshot`, whose strings keep their storage.
    void Render(CDisplaySnapshot& snapshot);

private:
    using Line = std::array<char, kColumns + 1>;  // 20 characters and an end mark
    std::array<Line, kRows> m_lines;
    std::array<Line, 2> m_symbolRows;  // working copies of rows 3 and 4
};
