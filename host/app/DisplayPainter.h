// Draws the 4 x 20 display into its 165 x 56 bitmap: back-light colour, sunken frame, the rows in a
// fixed pitch of 8 pixels and the symbols of rows 3 and 4.
#pragma once

#include <QFont>
#include <QImage>
#include <QPalette>
#include <QRect>

#include "host/core/DisplayText.h"

class CDisplayPainter {
public:
    static constexpr int kPitch = 8;
    static constexpr int kLeft = 2;
    static constexpr int kTextTop[4] = {2, 15, 28, 41};
    static constexpr int kSymbolTop[4] = {0, 0, 29, 42};  // rows 3 and 4 only
    static constexpr int kCellHeight = kTextTop[1] - kTextTop[0];
    // "Courier" 10 points on the 96-dpi screen the layout was made for.
    static constexpr int kFontPixels = 13;

    CDisplayPainter();
    QImage Paint(const CDisplaySnapshot& display, uint32_t backColour, const QPalette& palette) const;

    // The font's size is chosen so that each glyph, descent included, lies whole in its cell.
    const QFont& Font() const { return m_lcdFont; }
    // The cell of the character at `column` (0..19) of `row` (0..3); the glyph's baseline lies the font's
    // ascent below its top.
    static QRect Cell(size_t row, size_t column);

private:
    QFont m_lcdFont;  // "Courier", 10 points, or smaller where the platform's font does not fit the cell
};
