/*
 * Paints the panel pictures once, at construction, and then serves them by picture number. The
 * constructor calls one helper for each family of pictures; a helper passes its size and a
 * painting function to DrawnPixmap and returns the result. Button helpers draw the body first and
 * the symbol after it, because the body also shifts the painter for a pressed button. As with any
 * QPixmap, the Qt GUI application must exist before the table is constructed.
 */
#include "host/app/PictureTable.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

#include "host/app/DrawnPixmap.h"

namespace {

const QColor kOutline(0x40, 0x40, 0x40);
const QColor kFace(0xd8, 0xd8, 0xd8);
const QColor kFacePressed(0xa8, 0xa8, 0xa8);
// Also serves as the mark of an unlit symbol: Bell compares its colour with this one, so kLit has
// to stay different.
const QColor kSymbol(0x30, 0x30, 0x30);
const QColor kLit(0xff, 0x90, 0x10);
const QColor kLampOff(0xd0, 0xd0, 0xd0);
const QColor kRed(0xe0, 0x10, 0x10);
const QColor kGreen(0x10, 0xc0, 0x30);
const QColor kYellow(0xff, 0xe0, 0x20);
const QColor kDarkYellow(0x80, 0x70, 0x10);

constexpr int kButton = 32;

// The square body of a panel button; pressed looks sunk and darker. The content is drawn 1 pixel lower
// and to the right when pressed.
void SquareButton(QPainter& p, bool pressed) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(pressed ? kFacePressed : kFace);
    // The half-pixel offset puts the one-pixel outline on whole pixels.
    p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 4, 4);
    // A white line along the left and top edges makes the button look raised; a grey one makes it
    // look sunk.
    p.setPen(QPen(pressed ? QColor(0x70, 0x70, 0x70) : Qt::white, 1.5));
    p.drawLine(QPointF(4, 27), QPointF(4, 4));
    p.drawLine(QPointF(4, 4), QPointF(27, 4));
    // The shift stays on the painter after the return, so whatever the caller draws next moves
    // with it. Drawing the symbol before the body would lose the effect.
    if (pressed) p.translate(1, 1);
}

void RoundKey(QPainter& p, bool pressed) {
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(pressed ? kFacePressed : kFace);
    p.drawEllipse(QRectF(2, 2, 28, 28));
    p.setPen(QPen(pressed ? QColor(0x80, 0x80, 0x80) : Qt::white, 1.5));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. This
    // highlight runs from 60 to 180 degrees, along the upper left.
    p.drawArc(QRectF(5, 5, 22, 22), 60 * 16, 120 * 16);
    if (pressed) p.translate(1, 1);
}

// The centre is the middle of the height, not the centroid. With size 10 pointing up at (16, 13)
// the height is 8, the tip is at (16, 9) and the base runs from x 11 to 21 at y 17. The painter is
// left without a pen, so later outlines must set their own.
void Triangle(QPainter& p, QPointF centre, double size, bool up, const QColor& colour) {
    const double h = size * 0.8;
    const double dy = up ? -h / 2 : h / 2;
    const QPolygonF shape({QPointF(centre.x(), centre.y() + dy), QPointF(centre.x() - size / 2, centre.y() - dy),
                           QPointF(centre.x() + size / 2, centre.y() - dy)});
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(shape);
}

void Text(QPainter& p, const QRectF& box, const QString& text, const QColor& colour, int pixelSize, bool bold) {
    QFont font("DejaVu Sans");
    // A size in pixels keeps the text fitted to the fixed picture whatever the screen's
    // resolution; a point size would vary with it.
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}

// Keys 1..7 of the operating panel: ESC, up, down, OK, travel up, travel down, call lock.
void KeySymbol(QPainter& p, int key) {
    const QRectF box(2, 2, 28, 28);
    switch (key) {
    case 1:
        Text(p, box, "ESC", kSymbol, 9, true);
        break;
    case 2:
        Triangle(p, {16, 16}, 12, true, kSymbol);
        break;
    case 3:
        Triangle(p, {16, 16}, 12, false, kSymbol);
        break;
    case 4:
        Text(p, box, "OK", kSymbol, 10, true);
        break;
    case 5:
        // Two stacked triangles set the travel keys apart from the single ones of keys 2 and 3.
        Triangle(p, {16, 13}, 10, true, kSymbol);
        Triangle(p, {16, 20}, 10, true, kSymbol);
        break;
    case 6:
        Triangle(p, {16, 12}, 10, false, kSymbol);
        Triangle(p, {16, 19}, 10, false, kSymbol);
        break;
    default:
        // The call lock is drawn as a padlock: a rectangle for the body and the upper half of an
        // ellipse, 0 to 180 degrees, for the shackle.
        p.setPen(QPen(kSymbol, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(11, 15, 10, 8));
        p.drawArc(QRectF(12, 9, 8, 10), 0, 180 * 16);
        break;
    }
}

QPixmap Key(int key, bool pressed) {
    return DrawnPixmap(kButton, kButton, [&](QPainter& p) {
        RoundKey(p, pressed);
        KeySymbol(p, key);
    });
}

QPixmap StopSwitch(bool operated) {
    return DrawnPixmap(kButton, kButton, [&](QPainter& p) {
        p.setPen(QPen(kOutline, 1));
        p.setBrush(kYellow);
        p.drawEllipse(QRectF(1, 1, 30, 30));
        if (!operated) {
            p.setBrush(QColor(0xa0, 0x10, 0x10));
            p.drawEllipse(QRectF(7, 7, 18, 18));
            // Leaves only the painting function; the pixmap with the plain knob is still returned.
            return;
        }
        QPolygonF octagon;
        for (int i = 0; i < 8; ++i) {
            // Starting at 22.5 degrees puts the corners on either side of the axes, so the octagon
            // has flat edges at the top, bottom and sides.
            const double angle = (22.5 + 45.0 * i) * 3.14159265 / 180.0;
            octagon << QPointF(16 + 13 * std::cos(angle), 16 + 13 * std::sin(angle));
        }
        p.setBrush(kRed);
        p.drawPolygon(octagon);
        Text(p, QRectF(2, 2, 28, 28), "STOP", Qt::white, 7, true);
    });
}

QPixmap KeySwitch(bool second) {
    return DrawnPixmap(kButton, kButton, [&](QPainter& p) {
        p.setPen(QPen(kOutline, 1));
        p.setBrush(QColor(0xb0, 0xb0, 0xb8));
        p.drawEllipse(QRectF(3, 3, 26, 26));
        p.setBrush(QColor(0x60, 0x60, 0x68));
        p.drawEllipse(QRectF(9, 9, 14, 14));
        p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
        // The slot of the key turns from horizontal to vertical in the second picture.
        if (second) {
            p.drawLine(QPointF(16, 11), QPointF(16, 21));
        } else {
            p.drawLine(QPointF(11, 16), QPointF(21, 16));
        }
    });
}

// The 16-pixel size matches the zone lamp's place in the panel layout.
QPixmap RoundLamp(const QColor& colour) {
    return DrawnPixmap(16, 16, [&](QPainter& p) {
        p.setPen(QPen(kOutline, 1));
        p.setBrush(colour);
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    });
}

// A four-form button: released, released lit, pressed, pressed lit.
template <class Symbol>
QPixmap FourForm(int form, Symbol symbol) {
    // Odd forms are lit and forms from kPressed on are pressed, so form 3 is both. Being lit
    // changes only the symbol's colour, which is handed to the symbol function.
    const bool lit = form % 2 == 1;
    const bool pressed = form >= Picture::kPressed;
    return DrawnPixmap(kButton, kButton, [&](QPainter& p) {
        SquareButton(p, pressed);
        symbol(p, lit ? kLit : kSymbol);
    });
}

QPixmap Bell(int form) {
    return FourForm(form, [](QPainter& p, const QColor& colour) {
        QPainterPath bell;
        bell.moveTo(9, 21);
        bell.cubicTo(11, 19, 10, 9, 16, 8);
        bell.cubicTo(22, 9, 21, 19, 23, 21);
        bell.closeSubpath();
        p.setPen(QPen(kOutline, 1));
        // The unlit bell is yellow rather than dark like other symbols, so the colour passed in is
        // used only to tell lit from unlit.
        p.setBrush(colour == kSymbol ? kYellow : kLit);
        p.drawPath(bell);
        p.drawEllipse(QRectF(14, 21, 4, 4));
    });
}

QPixmap DoorButton(bool open, bool pressed) {
    return DrawnPixmap(kButton, kButton, [&](QPainter& p) {
        SquareButton(p, pressed);
        const QColor colour = pressed ? kGreen : kSymbol;
        p.setPen(QPen(colour, 1.5));
        p.drawLine(QPointF(16, 8), QPointF(16, 24));
        // The arrows point away from the centre line at x 16 for opening, with tips at 7 and 25
        // and bases at 14 and 18. For closing, tips and bases change places and the arrows point
        // inwards.
        const double leftTip = open ? 7 : 14;
        const double rightTip = open ? 25 : 18;
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPolygon(QPolygonF({QPointF(leftTip, 16), QPointF(open ? 14 : 7, 11), QPointF(open ? 14 : 7, 21)}));
        p.drawPolygon(QPolygonF({QPointF(rightTip, 16), QPointF(open ? 18 : 25, 11), QPointF(open ? 18 : 25, 21)}));
    });
}

QPixmap CarStop(bool pressed) {
    return DrawnPixmap(kButton, kButton, [&](QPainter& p) {
        SquareButton(p, pressed);
        p.setPen(QPen(kOutline, 1));
        p.setBrush(pressed ? QColor(0xa0, 0x00, 0x00) : kRed);
        p.drawEllipse(QRectF(7, 7, 18, 18));
        Text(p, QRectF(4, 4, 24, 24), "STOP", Qt::white, 6, true);
    });
}

QPixmap SmallLamp(const QColor& colour) {
    return DrawnPixmap(11, 11, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(kOutline);
        p.setBrush(colour);
        // A one-pixel outline reaches one pixel beyond the given width and height, so 10 fills the
        // 11-pixel picture. Smoothing is off to keep the edge sharp.
        p.drawRect(0, 0, 10, 10);
    });
}

QPixmap SmallArrow(bool up, bool on) {
    return DrawnPixmap(11, 11, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(kOutline);
        p.setBrush(kLampOff);
        p.drawRect(0, 0, 10, 10);
        // An unlit arrow lamp shows no arrow at all, just the same empty box as an unlit square
        // lamp.
        if (on) Triangle(p, {5.5, 5.5}, 8, up, kRed);
    });
}

// Segments a..g of digits 1..8.
constexpr uint8_t kSegments[] = {0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f};

QPixmap SevenSegment(int digit) {
    return DrawnPixmap(kButton, kButton, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(0, 0, 32, 32, QColor(0x20, 0x08, 0x08));
        // The digit must be within 1..8, as the table has no entry for 0 or 9.
        const uint8_t bits = kSegments[digit - 1];
        // The order must match the bits of the mask: top, upper right, lower right, bottom, lower
        // left, upper left, middle. Bit s lights entry s.
        const QRect segments[] = {
            {11, 4, 10, 3}, {21, 6, 3, 10}, {21, 16, 3, 10}, {11, 25, 10, 3},
            {8, 16, 3, 10}, {8, 6, 3, 10},  {11, 15, 10, 2},
        };
        for (int s = 0; s < 7; ++s) {
            // Segments that are off are still painted, in a dim red, as on a real display.
            p.fillRect(segments[s], bits & (1 << s) ? QColor(0xff, 0x20, 0x10) : QColor(0x40, 0x10, 0x10));
        }
    });
}

}  // namespace

CPictureTable::CPictureTable() {
    using namespace Picture;
    // Looked up by key, so the pictures of the seven keys need not be numbered in one run; only
    // each pressed picture must follow its released one.
    constexpr uint8_t kKeyPictures[] = {kKey1, kKey2, kKey3, kKey4, kKey5, kKey6, kKey7};
    for (int key = 1; key <= 7; ++key) {
        m_pictures[kKeyPictures[key - 1]] = Key(key, false);
        m_pictures[kKeyPictures[key - 1] + 1] = Key(key, true);
    }
    m_pictures[kStopSwitch] = StopSwitch(false);
    m_pictures[kStopSwitch + 1] = StopSwitch(true);
    m_pictures[kKeySwitch] = KeySwitch(false);
    m_pictures[kKeySwitch + 1] = KeySwitch(true);
    m_pictures[kZoneLampLit] = RoundLamp(kYellow);
    m_pictures[kZoneLampUnlit] = RoundLamp(kDarkYellow);
    // The four forms take consecutive numbers from each base, in the order FourForm reads them.
    for (int form = 0; form < 4; ++form) {
        for (const bool up : {true, false}) {
            m_pictures[(up ? kLandingUp : kLandingDown) + form] = FourForm(form, [up](QPainter& p, const QColor& c) {
                Triangle(p, {16, 16}, 14, up, c);
            });
        }
        for (int floor = 1; floor <= 8; ++floor) {
            // Floor 3 in form 2 lands at kCarCall + 2 * kCarCallStep + 2. The step must be at
            // least 4, or one floor's forms would overwrite the next one's.
            m_pictures[kCarCall + kCarCallStep * (floor - 1) + form] =
                FourForm(form, [floor](QPainter& p, const QColor& c) {
                    Text(p, QRectF(2, 2, 28, 28), QString::number(floor), c, 15, true);
                });
        }
        m_pictures[kCarAlarm + form] = Bell(form);
    }
    m_pictures[kCarStop] = CarStop(false);
    m_pictures[kCarStop + 1] = CarStop(true);
    m_pictures[kSquareOff] = SmallLamp(kLampOff);
    m_pictures[kSquareRed] = SmallLamp(kRed);
    m_pictures[kDoorOpen] = DoorButton(true, false);
    m_pictures[kDoorOpen + 1] = DoorButton(true, true);
    m_pictures[kDoorClose] = DoorButton(false, false);
    m_pictures[kDoorClose + 1] = DoorButton(false, true);
    m_pictures[kArrivalOn] = SmallLamp(kGreen);
    m_pictures[kArrivalOff] = SmallLamp(kLampOff);
    m_pictures[kExtraOn] = SmallLamp(kRed);
    m_pictures[kExtraOff] = SmallLamp(kLampOff);
    m_pictures[kUpOn] = SmallArrow(true, true);
    m_pictures[kUpOff] = SmallArrow(true, false);
    m_pictures[kDownOn] = SmallArrow(false, true);
    m_pictures[kDownOff] = SmallArrow(false, false);
    // The digits are consecutive from kDigit1, so the floor indicator's picture is kDigit1 + floor
    // - 1.
    for (int digit = 1; digit <= 8; ++digit) m_pictures[kDigit1 + digit - 1] = SevenSegment(digit);
    m_pictures[kCar] = DrawnPixmap(kButton, kButton, [](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(kOutline);
        p.setBrush(QColor(0x90, 0x90, 0x90));
        p.drawRect(0, 0, 31, 31);
    });
    // The size equals that of DoorLeafPlace in the panel layout; change both together.
    m_pictures[kDoorLeaf] = DrawnPixmap(9, 20, [](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(kOutline);
        p.setBrush(QColor(0xb0, 0x98, 0x70));
        p.drawRect(0, 0, 8, 19);
    });
}

// A number out of range gets entry 0 instead of reading past the array. The reference points into
// the table and is valid only as long as the table lives.
const QPixmap& CPictureTable::Get(int picture) const {
    return m_pictures[static_cast<size_t>(picture >= 0 && picture < Picture::kCount ? picture : 0)];
}
