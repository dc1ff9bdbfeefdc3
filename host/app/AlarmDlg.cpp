#include "host/app/AlarmDlg.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionFrame>
#include <algorithm>

namespace {

constexpr int kWidth = 390;
constexpr int kHeight = 196;
constexpr const char* kLabels[CUserMsgDlg::kFields] = {
    "ID code:", "Error code:", "Error msg:", "Floor:", "Position:", "Floor zone:", "Status:"};
// The template's places, where its font fitted; a larger font moves and widens them (Layout).
constexpr int kLabelX = 8;
constexpr int kLabelGap = 2;
constexpr int kFieldX = 70;
constexpr int kFirstFieldY = 15;
constexpr int kFieldStep = 20;
constexpr int kRowGap = kFieldStep - 17;
constexpr int kFieldWidth = 50;
constexpr int kMessageWidth = 300;
constexpr int kFieldHeight = 17;
constexpr int kMessageField = 2;  // 1085
constexpr int kCloseX = 302;
constexpr int kCloseY = 162;
constexpr int kCloseWidth = 80;
constexpr int kCloseHeight = 24;
constexpr int kMargin = 8;  // right of the fields and below the Close button
// The widest texts of the fields other than the message: the id, error codes up to a letter and 255, floors
// up to 16, positions down to -25500, the zone and the status.
constexpr const char* kWidestValues[] = {"20128", "W255", "16", "-25500", "Yes", "No", "Stopped", "Moving"};

// A field shows one line: the message's line end is not shown. The values are UTF-8.
QString OneLine(const std::string& text) {
    const size_t end = text.find_last_not_of("\r\n");
    return QString::fromStdString(end == std::string::npos ? std::string() : text.substr(0, end + 1));
}

}  // namespace

CUserMsgDlg::CUserMsgDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Alarm Device User Message");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    for (size_t field = 0; field < kFields; ++field) {
        m_labels[field] = new QLabel(kLabels[field], this);
        m_fields[field] = new QLineEdit(this);
        m_fields[field]->setReadOnly(true);
    }
    m_close = new QPushButton("Close", this);
    connect(m_close, &QPushButton::clicked, this, &CUserMsgDlg::OnCloseButton);
    Layout();
}

int CUserMsgDlg::TextRoom(const QLineEdit& field) {
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.rect = QRect(QPoint(0, 0), field.size());
    option.lineWidth = field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field);
    const QRect contents = field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field);
    const QMargins margins = field.textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * kLineEditMargin;
}

// The labels get their text's width and the fields stand right of them; the fields are as wide as their
// widest text needs and as high as their font needs, never smaller than the template's places.
void CUserMsgDlg::Layout() {
    const QFontMetrics labelMetrics(m_labels[0]->font());
    int labelWidth = 0;
    for (const char* text : kLabels) labelWidth = std::max(labelWidth, labelMetrics.horizontalAdvance(text));
    const int fieldX = std::max(kFieldX, kLabelX + labelWidth + kLabelGap);
    QLineEdit& sample = *m_fields[0];
    const int height = std::max(kFieldHeight, sample.sizeHint().height());
    const int step = std::max(kFieldStep, height + kRowGap);
    sample.resize(kFieldWidth, height);
    const int chrome = kFieldWidth - TextRoom(sample);
    const QFontMetrics valueMetrics(sample.font());
    int valueWidth = 0;
    for (const char* text : kWidestValues) valueWidth = std::max(valueWidth, valueMetrics.horizontalAdvance(text));
    const int fieldWidth = std::max(kFieldWidth, valueWidth + chrome);
    for (size_t field = 0; field < kFields; ++field) {
        const int y = kFirstFieldY + static_cast<int>(field) * step;
        m_labels[field]->setGeometry(kLabelX, y, labelWidth, height);
        m_fields[field]->setGeometry(fieldX, y, field == kMessageField ? kMessageWidth : fieldWidth, height);
    }
    const int right = fieldX + kMessageWidth + kMargin;
    const int closeX = std::max(kCloseX, right - kCloseWidth - kMargin);
    const int closeY = std::max(kCloseY, kFirstFieldY + kFields * step);
    const int closeHeight = std::max(kCloseHeight, m_close->sizeHint().height());
    m_close->setGeometry(closeX, closeY, kCloseWidth, closeHeight);
    setFixedSize(std::max(kWidth, right), std::max(kHeight, closeY + closeHeight + kMargin));
}

void CUserMsgDlg::ShowAlarm(const CAlarmMessage& message) {
    const std::string* values[kFields] = {&message.idCode,   &message.errorCode, &message.errorMessage, &message.floor,
                                          &message.position, &message.floorZone, &message.status};
    for (int field = 0; field < kFields; ++field) {
        m_fields[static_cast<size_t>(field)]->setText(OneLine(*values[field]));
    }
}

void CUserMsgDlg::OnCloseButton() { hide(); }
