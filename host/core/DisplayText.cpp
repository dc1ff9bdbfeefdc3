/*
 * Keeps the display's rows as fixed character arrays and turns them into strings and symbol
 * positions for a repaint. Write changes m_lines in place. Render reads them, and for rows 3 and 4
 * it works on the copies in m_symbolRows, so that blanking a symbol leaves the stored row as it
 * was written.
 */
#include "host/core/DisplayText.h"

#include <cstring>

namespace {

constexpr std::array<CDisplayText::Glyph, 8> kGlyphs = {{
    {0x00, 0x7f, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x7f},  // 1 hollow box
    {0x00, 0x3f, 0x3f, 0x3f, 0x3f, 0x3f, 0x3f, 0x3f, 0x3f, 0x3f, 0x3f},  // 2 solid block
    {0x00, 0x08, 0x1c, 0x3e, 0x7f, 0x08, 0x08, 0x08, 0x08, 0x08, 0x00},  // 3 arrow up
    {0x00, 0x08, 0x08, 0x08, 0x08, 0x08, 0x7f, 0x3e, 0x1c, 0x08, 0x00},  // 4 arrow down
    {},                                                                  // 5..8 blank
    {},
    {},
    {},
}};

constexpr int kFirstSymbolRow = 3;

template <class Line>
void Blank(Line& line) {
    line.fill(' ');
    line.back() = '\0';
}

template <class Line>
size_t ShownLength(const Line& line) {
    return strnlen(line.data(), line.size());
}

template <class Line>
std::string Shown(const Line& line) {
    return std::string(line.data(), ShownLength(line));
}

}  // namespace

const CDisplayText::Glyph& CDisplayText::SymbolGlyph(uint8_t code) {
    // Code 3 picks entry 2. The modulo keeps other codes inside the table: 9 wraps to entry 0, and
    // 0 becomes the largest size_t and lands on entry 7.
    return kGlyphs[static_cast<size_t>(code - kFirstSymbol) % kGlyphs.size()];
}

CDisplayText::CDisplayText() {
    for (Line& line : m_lines) Blank(line);
    for (Line& line : m_symbolRows) Blank(line);
}

bool CDisplayText::Write(int row, int column, const char* text) {
    if (row < 1 || row > kRows || column < 1 || column > kColumns || text == nullptr) return false;
    char* cells = m_lines[static_cast<size_t>(row - 1)].data() + (column - 1);
    // The cells from the column to the row's end, and the end mark when the text ends inside them.
    const auto room = static_cast<size_t>(kColumns - column + 1);
    const size_t length = strnlen(text, room);
    // From column 18 the room is 3: "ab" copies its end mark too, while "abcd" copies "abc"
    // without one. The row's last cell is never written here, so its end mark from the constructor
    // still closes the row.
    const size_t count = length < room ? length + 1 : room;
    // The end mark is compared as well, so "AB" written over "ABC" counts as a change.
    if (std::memcmp(cells, text, count) == 0) return false;
    std::memcpy(cells, text, count);
    return true;
}

std::string CDisplayText::Row(int row) const {
    if (row < 1 || row > kRows) return {};
    return Shown(m_lines[static_cast<size_t>(row - 1)]);
}

CDisplaySnapshot CDisplayText::Render() {
    CDisplaySnapshot snapshot;
    Render(snapshot);
    return snapshot;
}

void CDisplayText::Render(CDisplaySnapshot& snapshot) {
    snapshot.symbols.clear();
    for (int row = 1; row <= kRows; ++row) {
        std::string& shown = snapshot.rows[static_cast<size_t>(row - 1)];
        const Line& line = m_lines[static_cast<size_t>(row - 1)];
        if (row < kFirstSymbolRow) {
            shown.assign(line.data(), ShownLength(line));
            continue;
        }
        Line& copy = m_symbolRows[static_cast<size_t>(row - kFirstSymbolRow)];
        const size_t length = ShownLength(line);
        std::memcpy(copy.data(), line.data(), length < copy.size() ? length + 1 : copy.size());
        // The scan runs past the end mark, but cells there come from earlier repaints, which
        // already blanked their codes, so no old symbol is listed.
        for (size_t i = 0; i < kColumns; ++i) {
            const auto code = static_cast<uint8_t>(copy[i]);
            if (code < kFirstSymbol || code > kLastSymbol) continue;
            // Rows count from 1 but columns from 0: a symbol in the first cell of row 3 is listed
            // as 3, 0.
            snapshot.symbols.push_back({static_cast<uint8_t>(row), static_cast<uint8_t>(i), code});
            copy[i] = ' ';
        }
        shown.assign(copy.data(), ShownLength(copy));
    }
}
