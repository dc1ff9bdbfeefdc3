#include "host/app/DisplayPainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

#include "host/app/tests/AppTestSupport.h"

namespace {

constexpr QRgb kBack = 0xffcecece;

struct CInk {
    QPoint offset;  // from the cell's upper left corner
    QRgb colour;
};

// The pixels that a character drawn alone leaves on the display's background, unclipped, placed as the
// painter places it in its cell.
std::vector<CInk> GlyphInk(const QFont& font, QChar character) {
    constexpr int kMargin = 16;
    QImage canvas(CDisplayPainter::kPitch + 2 * kMargin, CDisplayPainter::kCellHeight + 2 * kMargin,
                  QImage::Format_RGB32);
    canvas.fill(kBack);
    {
        QPainter painter(&canvas);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(kMargin, kMargin + QFontMetrics(font, &canvas).ascent()), QString(character));
    }
    std::vector<CInk> ink;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (canvas.pixel(x, y) != kBack) ink.push_back({QPoint(x - kMargin, y - kMargin), canvas.pixel(x, y)});
        }
    }
    return ink;
}

}  // namespace

TEST(DisplayPainter, EachCellHoldsTheFontsAscentAndDescent) {
    TestApplication();
    const CDisplayPainter painter;
    const QImage device(1, 1, QImage::Format_RGB32);
    const QFontMetrics metrics(painter.Font(), &device);
    EXPECT_LE(metrics.ascent() + metrics.descent(), CDisplayPainter::kCellHeight);
    EXPECT_GE(metrics.descent(), 1);
    EXPECT_LE(metrics.maxWidth(), CDisplayPainter::kPitch);
    // The lowest row's cells end inside the sunken frame.
    EXPECT_LT(CDisplayPainter::Cell(3, 19).bottom(), 55);
    EXPECT_LT(CDisplayPainter::Cell(3, 19).right(), 164);
    // The letters with a descent and the underscore do reach below the baseline in this font.
    for (const QChar character : QString("gjpqy_")) {
        int lowest = -1;
        for (const CInk& ink : GlyphInk(painter.Font(), character)) {
            if (qGray(ink.colour) < 0x80) lowest = std::max(lowest, ink.offset.y());
        }
        EXPECT_GE(lowest, metrics.ascent()) << character.toLatin1();
    }
}

// Every character of the four rows shows whole: the lower parts of letters, the underscores of the
// prompts and the cursor line, the accents.
TEST(DisplayPainter, EveryCharacterShowsWhole) {
    TestApplication();
    CDisplaySnapshot display;
    display.rows = {"System  Log In  gjpq", "Resetting _ Yes/No _", "Yes_    No_  \xc4\xd6\xdc\xe9y",
                    "____________________"};
    const CDisplayPainter painter;
    const QImage image = painter.Paint(display, kBack, QPalette());
    EXPECT_TRUE(image.scaled(image.size() * 4).save(QString(VELLOMARIN_BUILD_DIR) + "/display.png"));
    for (size_t row = 0; row < display.rows.size(); ++row) {
        for (size_t column = 0; column < display.rows[row].size(); ++column) {
            const auto code = static_cast<unsigned char>(display.rows[row][column]);
            const QChar character = QChar(QLatin1Char(static_cast<char>(code)));
            SCOPED_TRACE(std::string("row ") + std::to_string(row + 1) + ", column " + std::to_string(column + 1));
            const QPoint origin = CDisplayPainter::Cell(row, column).topLeft();
            const QRect cell(QPoint(0, 0), CDisplayPainter::Cell(row, column).size());
            int lost = 0;
            for (const CInk& ink : GlyphInk(painter.Font(), character)) {
                EXPECT_TRUE(cell.contains(ink.offset))
                    << "ink outside the cell at " << ink.offset.x() << "," << ink.offset.y();
                if (image.pixel(origin + ink.offset) != ink.colour) ++lost;
            }
            EXPECT_EQ(lost, 0) << "pixels of '" << character.toLatin1() << "' missing";
        }
    }
}
