// The alarm-message window: what an alarm centre would see of an alarm record sent to the simulated alarm
// device. Its Close button hides it.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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
    const QLineEdit& Field(int field) const { return *m_fields.at(static_cast<size_t>(field)); }
    const QLabel& Label(int field) const { return *m_labels.at(static_cast<size_t>(field)); }
    // The width a field gives its text: the style's contents less the text margins and the line edit's own
    // margin on both sides.
    static int TextRoom(const QLineEdit& field);

private:
    static constexpr int kLineEditMargin = 2;  // QLineEdit's space between its contents and its text
    void Layout();

    std::array<QLabel*, kFields> m_labels{};
    std::array<QLineEdit*, kFields> m_fields{};
    QPushButton* m_close = nullptr;
};
