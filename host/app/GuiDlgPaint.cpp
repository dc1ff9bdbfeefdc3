// The main window's painting. What does not change while the window runs (frames, floor numbers, door frame,
// shaft and landings, the logo) and the floor labels, which change only with the floor nodes, are painted
// once into a background; a paint draws it, the pictures of the buttons, lamps, car and door leaves that lie
// in the repainted region, and the display's image, which is painted again only when the display changes.
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionGroupBox>

#include "host/app/GuiDlg.h"
#include "host/app/Icons.h"
#include "host/app/PanelLayout.h"
#include "host/core/IoPoints.h"

namespace {

const QColor kGrey(0x80, 0x80, 0x80);
constexpr int kFloors = HostIo::kPanelFloors;
constexpr int kPitch = 30;
constexpr int kLandingPitch = 45;

// A rectangle given as x, y, width, height, where a negative width or height reaches left or up.
QRect Box(int x, int y, int width, int height) { return QRect(x, y, width, height).normalized(); }

void DrawPicture(QPainter& painter, const CPictureTable& pictures, const CPlace& place, int picture,
                 const QRect& region) {
    const QPixmap& pixmap = pictures.Get(picture);
    if (!region.intersects(QRect(QPoint(place.x, place.y), pixmap.size()))) return;
    painter.drawPixmap(place.x, place.y, pixmap);
}

}  // namespace

void CGuiDlg::PaintDisplayImage() {
    m_displayImage = m_displayPainter.Paint(m_display, m_panel.BackColour(), palette());
}

void CGuiDlg::PaintBackground() {
    m_background = QPixmap(size());
    m_background.fill(palette().color(QPalette::Window));
    QPainter painter(&m_background);
    DrawFrames(painter);
    painter.save();
    painter.setPen(Qt::black);
    painter.setFont(m_labelFont);
    DrawFloorNumbers(painter);
    DrawDoorFrame(painter);
    DrawShaft(painter);
    painter.restore();
    DrawFloorLabels(painter);
    painter.drawPixmap(width() - 36, 2, Icons::Logo());
}

void CGuiDlg::paintEvent(QPaintEvent* event) {
    if (m_background.isNull()) PaintBackground();
    if (m_displayImage.isNull()) PaintDisplayImage();
    QPainter painter(this);
    const QRect region = event->rect();
    painter.drawPixmap(region, m_background, region);
    DrawPictures(painter, region);
    painter.drawImage(PanelLayout::kDisplayX, PanelLayout::kDisplayY, m_displayImage);
}

void CGuiDlg::DrawFrames(QPainter& painter) const {
    for (const CFramePlace& frame : PanelLayout::kFrames) {
        // The style lays a group box's label out from the origin: draw each frame at (0, 0), moved.
        painter.save();
        painter.translate(frame.x, frame.y);
        QStyleOptionGroupBox option;
        option.initFrom(this);
        option.rect = QRect(0, 0, frame.width, frame.height);
        option.text = frame.title;
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        option.textAlignment = Qt::AlignLeft;
        option.textColor = palette().color(QPalette::WindowText);
        style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, this);
        painter.restore();
    }
}

void CGuiDlg::DrawFloorNumbers(QPainter& painter) const {
    const QFontMetrics metrics(m_labelFont);
    for (int f = 1; f <= kFloors; ++f) {
        const QString number = QString::number(f);
        painter.drawText(28 + kPitch * (f - 1), 284 + metrics.ascent(), number);
        painter.drawText(473 + kPitch * (f - 1), 284 + metrics.ascent(), number);
    }
}

// Its grey pens stay inside: the floor numbers drawn after it keep the black pen.
void CGuiDlg::DrawDoorFrame(QPainter& painter) const {
    const QColor face = palette().color(QPalette::Button);
    painter.save();
    painter.fillRect(Box(520, 40, 120, 102), kGrey);
    painter.fillRect(Box(530, 50, 100, 82), face);
    painter.fillRect(Box(539, 63, 82, 63), kGrey);
    painter.fillRect(Box(542, 66, 76, 57), face);
    painter.fillRect(Box(539, 76, 3, 37), face);
    painter.fillRect(Box(618, 76, 3, 37), face);
    painter.fillRect(Box(520, 76, 10, 37), face);
    painter.fillRect(Box(640, 76, -10, 37), face);
    painter.setPen(QPen(kGrey, 1));
    painter.setBrush(kGrey);
    painter.drawEllipse(QRect(QPoint(576, 52), QPoint(584, 60)));
    painter.setPen(QPen(kGrey, 2));
    painter.drawLine(551, 53, 551, 58);
    painter.drawLine(551, 56, 555, 56);
    painter.drawLine(609, 53, 609, 58);
    painter.drawLine(609, 56, 604, 56);
    painter.restore();
}

void CGuiDlg::DrawShaft(QPainter& painter) const {
    const QColor face = palette().color(QPalette::Button);
    const QFontMetrics metrics(m_labelFont);
    painter.fillRect(Box(340, 30, 48, 390), kGrey);
    painter.fillRect(Box(348, 38, 32, 374), face);
    for (int n = kFloors; n >= 1; --n) {
        const int y = 75 + kLandingPitch * (kFloors - n);
        painter.fillRect(Box(328, y, 12, 8), kGrey);
        painter.fillRect(Box(340, y, 8, -22), face);
        painter.drawText(330, y - 12 + metrics.ascent(), QString::number(n));
        painter.fillRect(Box(388, y, 12, 8), kGrey);
        painter.fillRect(Box(388, y, -8, -22), face);
    }
}

void CGuiDlg::DrawPictures(QPainter& painter, const QRect& region) const {
    ForEachPicture(m_panel,
                   [&](const CPlace& place, int picture) { DrawPicture(painter, m_pictures, place, picture, region); });
}

// Every picture of the panels with its place, in painting order.
template <class Visit>
void CGuiDlg::ForEachPicture(const CPanelState& panel, Visit visit) {
    for (int button = 1; button <= PanelButton::kCount; ++button) {
        visit(PanelLayout::Buttons()[static_cast<size_t>(button)], panel.ButtonPicture(button));
    }
    for (int lamp = 1; lamp <= PanelLamp::kCount; ++lamp) {
        visit(PanelLayout::Lamps()[static_cast<size_t>(lamp)], panel.Lamp(lamp));
    }
    visit(PanelLayout::CarPlace(panel.CarHeight()), Picture::kCar);
    for (const int side : {0, 1}) {
        for (const int leaf : {0, 1}) {
            visit(PanelLayout::DoorLeafPlace(side, leaf, panel.DoorOpening(side)), Picture::kDoorLeaf);
        }
    }
}

void CGuiDlg::RepaintChanged(const CPanelState& before) {
    std::vector<std::pair<CPlace, int>> old;
    ForEachPicture(before, [&old](const CPlace& place, int picture) { old.emplace_back(place, picture); });
    size_t i = 0;
    ForEachPicture(m_panel, [&](const CPlace& place, int picture) {
        const auto& [oldPlace, oldPicture] = old[i++];
        if (picture == oldPicture && place.x == oldPlace.x && place.y == oldPlace.y) return;
        update(QRect(QPoint(oldPlace.x, oldPlace.y), m_pictures.Get(oldPicture).size()));
        update(QRect(QPoint(place.x, place.y), m_pictures.Get(picture).size()));
    });
    if (before.BackColour() != m_panel.BackColour()) {
        PaintDisplayImage();
        update(PanelLayout::kDisplayX, PanelLayout::kDisplayY, PanelLayout::kDisplayWidth, PanelLayout::kDisplayHeight);
    }
}

void CGuiDlg::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    const QEvent::Type type = event->type();
    if (type == QEvent::PaletteChange || type == QEvent::StyleChange || type == QEvent::FontChange) {
        m_background = QPixmap();
        m_displayImage = QImage();
        update();
    }
}

// A label reads the floor followed by 2 (secondary side) or 1 (main side), over the background so that an
// older label is covered; four blanks where no node stands.
void CGuiDlg::DrawFloorLabels(QPainter& painter) const {
    painter.save();
    painter.setFont(m_labelFont);
    painter.setPen(Qt::black);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(palette().color(QPalette::Button));
    const QFontMetrics metrics(m_labelFont);
    for (int f = 1; f <= kFloors; ++f) {
        painter.drawText(25 + kPitch * (f - 1), 184 + metrics.ascent(),
                         QString::fromStdString(m_floorNodes.Label(f, 0)));
        painter.drawText(470 + kPitch * (f - 1), 184 + metrics.ascent(),
                         QString::fromStdString(m_floorNodes.Label(f, 1)));
    }
    painter.restore();
}
