#include "host/app/AlarmDlg.h"

#include <QLabel>
#include <QPushButton>

#include "host/app/Cp1252.h"

namespace {

constexpr int kWidth = 390;
constexpr int kHeight = 196;
constexpr const char* kLabels[CUserMsgDlg::kFields] = {
    "ID code:", "Error code:", "Error msg:", "Floor:", "Position:", "Floor zone:", "Status:"};
constexpr int kLabelX = 8;
constexpr int kLabelWidth = 60;
constexpr int kFieldX = 70;
constexpr int kFirstFieldY = 15;
constexpr int kFieldStep = 20;
constexpr int kFieldWidth = 50;
constexpr int kMessageWidth = 300;
constexpr int kFieldHeight = 17;
constexpr int kMessageField = 2;  // 1085
constexpr int kCloseX = 302;
constexpr int kCloseY = 162;
constexpr int kCloseWidth = 80;
constexpr int kCloseHeight = 24;

// A field shows one line: the message's line end is not shown.
QString OneLine(const std::string& text) {
    const size_t end = text.find_last_not_of("\r\n");
    return Cp1252ToQString(end == std::string::npos ? std::string() : text.substr(0, end + 1));
}

}  // namespace

CUserMsgDlg::CUserMsgDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Alarm Device User Message");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(kWidth, kHeight);
    for (int field = 0; field < kFields; ++field) {
        const int y = kFirstFieldY + field * kFieldStep;
        auto* label = new QLabel(kLabels[field], this);
        label->setGeometry(kLabelX, y, kLabelWidth, kFieldHeight);
        auto* value = new QLineEdit(this);
        value->setReadOnly(true);
        value->setGeometry(kFieldX, y, field == kMessageField ? kMessageWidth : kFieldWidth, kFieldHeight);
        m_fields[static_cast<size_t>(field)] = value;
    }
    auto* close = new QPushButton("Close", this);
    close->setGeometry(kCloseX, kCloseY, kCloseWidth, kCloseHeight);
    connect(close, &QPushButton::clicked, this, &CUserMsgDlg::OnCloseButton);
}

void CUserMsgDlg::ShowAlarm(const CAlarmMessage& message) {
    const std::string* values[kFields] = {&message.idCode,   &message.errorCode, &message.errorMessage, &message.floor,
                                          &message.position, &message.floorZone, &message.status};
    for (int field = 0; field < kFields; ++field) {
        m_fields[static_cast<size_t>(field)]->setText(OneLine(*values[field]));
    }
}

void CUserMsgDlg::OnCloseButton() { hide(); }
