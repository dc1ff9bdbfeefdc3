#include "host/app/DisplayPainter.h"

#include <QFontMetrics>
#include <QPainter>

#include "host/app/Cp1252.h"
#include "host/app/PanelLayout.h"

namespace {

void DrawGlyph(QImage& image, int x, int y, uint8_t code) {
    const CDisplayText::Glyph& glyph = CDisplayText::SymbolGlyph(code);
    for (int row = 0; row < CDisplayText::kGlyphRows; ++row) {
        for (int column = 0; column < 8; ++column) {
            if (glyph[static_cast<size_t>(row)] & (0x80 >> column)) image.setPixel(x + column, y + row, qRgb(0, 0, 0));
        }
    }
}

// The smallest size tried, should no size fit the cell.
constexpr int kMinFontPixels = 6;

// The display's fixed-pitch font at the largest size up to kFontPixels whose line (ascent and descent) fits
// the cell's height and whose widest character fits the pitch: the platform's fixed-pitch fonts are taller
// than the original's raster font, and a cell that cuts the descent loses the lower parts of letters and
// the underscores.
QFont FitFont() {
    QFont font("Courier");
    font.setStyleHint(QFont::TypeWriter);
    const QImage device(1, 1, QImage::Format_RGB32);
    for (int pixels = CDisplayPainter::kFontPixels; pixels > kMinFontPixels; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font, &device);
        if (metrics.ascent() + metrics.descent() <= CDisplayPainter::kCellHeight &&
            metrics.maxWidth() <= CDisplayPainter::kPitch) {
            return font;
        }
    }
    font.setPixelSize(kMinFontPixels);
    return font;
}

}  // namespace

CDisplayPainter::CDisplayPainter() : m_lcdFont(FitFont()) {}

QRect CDisplayPainter::Cell(size_t row, size_t column) {
    return {kLeft + kPitch * static_cast<int>(column), kTextTop[row], kPitch, kCellHeight};
}

QImage CDisplayPainter::Paint(const CDisplaySnapshot& display, uint32_t backColour, const QPalette& palette) const {
    QImage image(PanelLayout::kDisplayWidth, PanelLayout::kDisplayHeight, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(static_cast<QRgb>(backColour)));
    {
        QPainter painter(&image);
        const int right = image.width() - 1;
        const int bottom = image.height() - 1;
        painter.setPen(palette.color(QPalette::Shadow));
        painter.drawLine(0, 0, right, 0);
        painter.drawLine(0, 0, 0, bottom);
        painter.setPen(palette.color(QPalette::Light));
        painter.drawLine(0, bottom, right, bottom);
        painter.drawLine(right, 0, right, bottom);
        painter.setFont(m_lcdFont);
        painter.setPen(Qt::black);
        const int ascent = QFontMetrics(m_lcdFont, &image).ascent();
        for (size_t row = 0; row < display.rows.size(); ++row) {
            const std::string& text = display.rows[row];
            for (size_t i = 0; i < text.size(); ++i) {
                // Drawn at its baseline without a clip: the font fits the cell.
                const QRect cell = Cell(row, i);
                painter.drawText(QPoint(cell.left(), cell.top() + ascent),
                                 QString(Cp1252ToQChar(static_cast<unsigned char>(text[i]))));
            }
        }
    }
    for (const CDisplaySymbol& symbol : display.symbols) {
        DrawGlyph(image, kLeft + kPitch * symbol.column, kSymbolTop[symbol.row - 1], symbol.code);
    }
    return image;
}
