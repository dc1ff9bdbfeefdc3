/*
 * Shows a handle's buttons as pictures in a small window and passes the mouse on to the handle's
 * panel, which supplies each button's place and current image. The pictures are made once in the
 * constructor; a paint only looks them up, so a press or release needs no more than an update() to
 * show. SetHost() ties the panel to a host through a link that this window owns. Closing, Escape
 * and hiding all reach the panel too, so that no button stays held behind a hidden window.
 */
#include "host/app/HandleDlg.h"

#include <QCloseEvent>
#include <QHideEvent>
#include <QMouseEvent>
#include <QPainter>

#include "host/app/DrawnPixmap.h"
#include "host/app/PictureTable.h"

namespace {

// Handle pictures 0..7 are pictures of the main window: the down and up keys, the stop switch, the bell.
constexpr std::array<uint8_t, HandlePicture::kModeNormal> kMainPictures = {
    Picture::kKey3,       Picture::kKey3 + 1,       Picture::kKey2,     Picture::kKey2 + 1,
    Picture::kStopSwitch, Picture::kStopSwitch + 1, Picture::kCarAlarm, Picture::kCarAlarm + Picture::kPressed};

constexpr QSize kIhSize(47, 190);
constexpr QSize kRhSize(47, 125);
constexpr QPoint kIhOffset(150, 40);
constexpr QPoint kRhOffset(130, 40);

// The mode switch: a bar upright in the normal position, across in the inspection position.
QPixmap ModeSwitch(bool inspection) {
    // Disc and bar share the centre (16, 16): upright 13 + 6/2 and 6 + 20/2, across the same two
    // sums exchanged.
    return DrawnPixmap(HandleButton::kSize, HandleButton::kSize, [inspection](QPainter& p) {
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
        p.setBrush(QColor(0xb0, 0xb0, 0xb8));
        p.drawEllipse(QRectF(2, 2, 28, 28));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x20, 0x20, 0x20));
        p.drawRoundedRect(inspection ? QRectF(6, 13, 20, 6) : QRectF(13, 6, 6, 20), 2, 2);
    });
}

}  // namespace

// Panel() must not be called in here: it is pure virtual at this point, and the derived class's
// panel is not built yet.
CHandleDlg::CHandleDlg(const char* caption, QSize size, QPoint offset, QWidget* parent)
    : QDialog(parent), m_offset(offset) {
    setWindowTitle(caption);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(size);
    // Without tracking Qt reports moves only while a button is down, and the panel would not know
    // where a press falls.
    setMouseTracking(true);
    const CPictureTable main;
    for (size_t picture = 0; picture < kMainPictures.size(); ++picture) {
        m_pictures[picture] = main.Get(kMainPictures[picture]);
    }
    m_pictures[HandlePicture::kModeNormal] = ModeSwitch(false);
    m_pictures[HandlePicture::kModeInspection] = ModeSwitch(true);
}

void CHandleDlg::SetHost(CHostCore* host, SoundFn playSound) {
    // The panel lets go of the old link first, because the next assignment destroys it.
    Panel().SetHost(nullptr);
    m_link = host != nullptr ? std::make_unique<CHostHandleLink>(*host, std::move(playSound)) : nullptr;
    Panel().SetHost(m_link.get());
}

// The offset counts from the main window's corner: with that at (100, 100), the IH panel goes to
// (250, 140).
void CHandleDlg::PlaceBeside(const QPoint& mainPos) { move(mainPos + m_offset); }

void CHandleDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    CHandlePanel& panel = Panel();
    for (int id = 1; id <= panel.ButtonCount(); ++id) {
        const CHandleButton& button = panel.Button(id);
        painter.drawPixmap(button.x, button.y, m_pictures[button.image]);
    }
}

void CHandleDlg::mouseMoveEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    Panel().OnMouseMove(position.x(), position.y());
    QDialog::mouseMoveEvent(event);
}

void CHandleDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // No position is passed: the panel goes by the last one OnMouseMove() gave it.
        Panel().OnLButtonDown();
        update();
    }
    QDialog::mousePressEvent(event);
}

void CHandleDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        Panel().OnLButtonUp();
        update();
    }
    QDialog::mouseReleaseEvent(event);
}

// QDialog::closeEvent() is left out on purpose of order: it calls reject() on a visible dialog,
// which here leads back to close().
void CHandleDlg::closeEvent(QCloseEvent* event) {
    OnClose();
    update();
    event->accept();  // a child dialog is only hidden
}

void CHandleDlg::hideEvent(QHideEvent* event) {
    Panel().OnLButtonUp();
    update();
    QDialog::hideEvent(event);
}

// Taking the way through close() makes OnClose() run for Escape as well.
void CHandleDlg::reject() { close(); }

CIhDlg::CIhDlg(QWidget* parent) : CHandleDlg(kCaption, kIhSize, kIhOffset, parent) {}

// Qt sends the second press of a quick pair as a double click instead of a press, so it is passed
// on as one.
void CIhDlg::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

CRhDlg::CRhDlg(QWidget* parent) : CHandleDlg(kCaption, kRhSize, kRhOffset, parent) {}

void CRhDlg::ShowPanel() {
    show();
    raise();
    m_panel.OnShow();
}
