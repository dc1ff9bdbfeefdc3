// The alarm-message window: what an alarm centre would see of an alarm record sent to the simulated alarm
// device. Its Close button hides it.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <array>

#include "host/core/AlarmMessage.h"

class CUserMsgDlg : public QDialog {
public:
    static constexpr int kFields = 7;  // "ID code:" .. "Status:", value fields 1083..1089

    explicit CUserMsgDlg(QWidget* parent = nullptr);

    // Fills the value fields; the window's visibility does not change.
    void ShowAlarm(const CAlarmMessage& message);
    void OnCloseButton();

    QString FieldText(int field) const { return m_fields.at(static_cast<size_t>(field))->text(); }

private:
    std::array<QLineEdit*, kFields> m_fields{};
};
