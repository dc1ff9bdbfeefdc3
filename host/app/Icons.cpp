/*
 * Paints the small pictures of the windows with QPainter instead of loading them. Each function of
 * the namespace hands a drawing routine to Make(), which returns a square pixmap of the given
 * size. Nothing is kept between calls, so a caller that draws often should hold on to the result,
 * as the I/O tree's model does. The tool and I/O glyphs use fixed coordinates for a 16 x 16 box,
 * while the elevator sign is laid out on 32 x 32 and scaled.
 */
#include "host/app/Icons.h"

#include <QPainter>
#include <QPolygonF>

#include "host/app/Commands.h"
#include "host/app/DrawnPixmap.h"
#include "host/core/IoCatalogue.h"

namespace {

const QColor kInk(0x20, 0x20, 0x20);

// `size` is both width and height; `draw` receives the painter and must keep to that box.
template <class Draw>
QPixmap Make(int size, Draw draw) {
    return DrawnPixmap(size, size, draw);
}

// A shaft with a car: the application's sign, drawn in a box of `size` pixels.
void Elevator(QPainter& p, int size) {
    // Pen widths scale with the shapes: at size 48 the factor is 1.5 and the 1.5 wide outline
    // becomes 2.25 pixels, at 16 it is 0.75.
    const double s = size / 32.0;
    p.scale(s, s);
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(0x30, 0x60, 0xa0));
    p.drawRoundedRect(QRectF(3, 1, 26, 30), 3, 3);
    p.setBrush(QColor(0xe0, 0xe0, 0xe0));
    p.drawRect(QRectF(9, 10, 14, 16));
    p.setPen(QPen(QColor(0xe0, 0xe0, 0xe0), 1.5));
    // The rope runs from the shaft's top to the car's roof at y = 10; the arrow is painted last so
    // that it lies over the rope.
    p.drawLine(QPointF(16, 2), QPointF(16, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xc0, 0x20));
    p.drawPolygon(QPolygonF({QPointF(16, 4), QPointF(12, 8), QPointF(20, 8)}));
}

// The pen and the empty brush set first hold for every glyph; a case changes them only where it
// needs a fill or another colour.
void ToolGlyph(QPainter& p, int command) {
    p.setPen(QPen(kInk, 1.4));
    p.setBrush(Qt::NoBrush);
    switch (command) {
    case Command::kExit:
        p.setPen(QPen(QColor(0xb0, 0x10, 0x10), 2));
        p.drawLine(3, 3, 13, 13);
        p.drawLine(13, 3, 3, 13);
        break;
    case Command::kLoadSetup:
        p.setBrush(QColor(0xf0, 0xd0, 0x60));
        p.drawPolygon(QPolygonF({QPointF(1.5, 4), QPointF(6, 4), QPointF(7.5, 6), QPointF(14.5, 6), QPointF(14.5, 13.5),
                                 QPointF(1.5, 13.5)}));
        break;
    case Command::kShowIo:
        p.drawLine(3, 2, 3, 14);
        // Each branch ends in a box centred on it: for y = 4 the box spans 2 to 6.
        for (const int y : {4, 9, 14}) {
            p.drawLine(3, y, 7, y);
            p.drawRect(8, y - 2, 5, 4);
        }
        break;
    case Command::kShowDebug:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 1.5, 11, 13));
        for (const int y : {5, 8, 11}) p.drawLine(5, y, 11, y);
        break;
    case Command::kShowSettings:
        p.drawEllipse(QRectF(4, 4, 8, 8));
        // Eight teeth, 45 degrees apart, reach from the circle's edge at radius 4 out to 7. Saving
        // and restoring around each one keeps the moves and turns from adding up, so that tooth 2
        // stands at exactly 90 degrees.
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(8, 8);
            p.rotate(45 * i);
            p.drawLine(0, 4, 0, 7);
            p.restore();
        }
        break;
    // Both handles share one body; only the letter tells them apart.
    case Command::kShowRh:
    case Command::kShowIh:
        p.setBrush(QColor(0x50, 0x50, 0x50));
        p.drawRoundedRect(QRectF(5, 1.5, 6, 13), 2, 2);
        p.setPen(Qt::white);
        p.drawText(QRectF(5, 2, 6, 12), Qt::AlignCenter, command == Command::kShowRh ? "R" : "I");
        break;
    // A command without a glyph of its own gets the question mark.
    default:
        p.setBrush(QColor(0x30, 0x60, 0xc0));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setPen(Qt::white);
        p.drawText(QRectF(1.5, 1.5, 13, 13), Qt::AlignCenter, "?");
        break;
    }
}

// The I/O tree's images: 1 input, 2 input on, 3 output, 4 chain summary (and chain broken), 5 output on,
// 3 and 6 also the states without and with voltage, 7 a top group, 9 a group.
void IoGlyph(QPainter& p, int image) {
    // No brush is set here, so a case that wants a filled shape must set its own.
    p.setPen(QPen(kInk, 1));
    switch (image) {
    case IoImage::kInput:
        p.setBrush(QColor(0xc0, 0xc0, 0xc0));
        p.drawEllipse(QRectF(3.5, 3.5, 9, 9));
        break;
    case IoImage::kInputOn:
        p.setBrush(QColor(0x20, 0xd0, 0x20));
        p.drawEllipse(QRectF(3.5, 3.5, 9, 9));
        break;
    case IoImage::kOutput:
        p.setBrush(QColor(0xc0, 0xc0, 0xc0));
        p.drawRect(QRectF(3.5, 3.5, 9, 9));
        break;
    case IoImage::kChainSummary:
        p.setPen(QPen(QColor(0xd0, 0x10, 0x10), 2));
        p.drawLine(3, 3, 13, 13);
        p.drawLine(13, 3, 3, 13);
        break;
    case IoImage::kOutputOn:
        p.setBrush(QColor(0xff, 0xa0, 0x10));
        p.drawRect(QRectF(3.5, 3.5, 9, 9));
        break;
    case 6:
        p.setPen(QPen(QColor(0xe0, 0xb0, 0x00), 1.5));
        p.drawPolyline(QPolygonF({QPointF(9, 1), QPointF(5, 8), QPointF(10, 8), QPointF(6, 15)}));
        break;
    case IoImage::kTopGroup:
        p.setBrush(QColor(0x40, 0x70, 0xb0));
        p.drawRect(QRectF(2.5, 3.5, 11, 9));
        break;
    case IoImage::kGroup:
        p.setBrush(QColor(0xf0, 0xd0, 0x60));
        p.drawRect(QRectF(2.5, 4.5, 11, 8));
        break;
    // Numbers without a picture draw nothing. The tree's model asks for every number from 0 up, so
    // this is an ordinary case and not an error.
    default:
        break;
    }
}

}  // namespace

QIcon Icons::AppIcon() {
    QIcon icon;
    // An icon holding several sizes lets Qt pick the nearest one instead of stretching a single
    // picture.
    for (const int size : {16, 32, 48}) icon.addPixmap(Make(size, [size](QPainter& p) { Elevator(p, size); }));
    return icon;
}

// At 32 the scale is 1. The main window places it 36 pixels from its right edge, which leaves a
// margin of 4.
QPixmap Icons::Logo() {
    return Make(32, [](QPainter& p) { Elevator(p, 32); });
}

QIcon Icons::ToolButton(int command) {
    return QIcon(Make(16, [command](QPainter& p) { ToolGlyph(p, command); }));
}

QPixmap Icons::IoImage(int image) {
    return Make(16, [image](QPainter& p) { IoGlyph(p, image); });
}
