// Draws the 4 x 20 display into its 165 x 56 bitmap: back-light colour, sunken frame, the rows in a
// fixed pitch of 8 pixels and the symbols of rows 3 and 4.
#pragma once

#include <QFont>
#include <QImage>
#include <QPalette>

#include "host/core/DisplayText.h"

class CDisplayPainter {
public:
    static constexpr int kPitch = 8;
    static constexpr int kLeft = 2;
    static constexpr int kTextTop[4] = {2, 15, 28, 41};
    static constexpr int kSymbolTop[4] = {0, 0, 29, 42};  // rows 3 and 4 only

    CDisplayPainter();
    QImage Paint(const CDisplaySnapshot& display, uint32_t backColour, const QPalette& palette) const;

private:
    QFont m_lcdFont;  // "Courier", 10 points
};
