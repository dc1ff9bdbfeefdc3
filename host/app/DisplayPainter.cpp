#include "host/app/DisplayPainter.h"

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

}  // namespace

CDisplayPainter::CDisplayPainter() : m_lcdFont("Courier") {
    m_lcdFont.setStyleHint(QFont::TypeWriter);
    m_lcdFont.setPointSize(10);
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
        for (size_t row = 0; row < display.rows.size(); ++row) {
            const std::string& text = display.rows[row];
            for (size_t i = 0; i < text.size(); ++i) {
                const QRect cell(kLeft + kPitch * static_cast<int>(i), kTextTop[row], kPitch + 2, 13);
                painter.drawText(cell, Qt::AlignLeft | Qt::AlignTop,
                                 QString(Cp1252ToQChar(static_cast<unsigned char>(text[i]))));
            }
        }
    }
    for (const CDisplaySymbol& symbol : display.symbols) {
        DrawGlyph(image, kLeft + kPitch * symbol.column, kSymbolTop[symbol.row - 1], symbol.code);
    }
    return image;
}
