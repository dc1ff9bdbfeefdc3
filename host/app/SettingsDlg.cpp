/*
 * Builds a dialog of fixed size from tables of places and moves its settings between the controls
 * and m_values. DoDataExchange copies in both directions: into the controls at construction, in
 * SetValues and on showing, and into the values on Close. Clicks on the terminal buttons bypass
 * m_values and go straight to the terminal output. m_portChosen remembers such a click, so that
 * reject() knows whether the port has to be chosen again from the unchanged values.
 */
#include "host/app/SettingsDlg.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QMessageBox>
#include <QRadioButton>
#include <utility>

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 196;

struct CRect {
    int x, y, width, height;
};

// Frames and their buttons; a button's place is within its frame.
enum CFrame : uint8_t { kAlarmFrame, kDebugFrame, kTerminalFrame, kFrames };

constexpr const char* kFrameTitles[kFrames] = {"Alarm device", "Debug", "Terminal"};
// Places within the dialog, in the order of CFrame. The right-hand frames end at 152 + 140 = 292,
// which leaves a margin of 8 in the width of 300.
constexpr CRect kFramePlaces[kFrames] = {{8, 8, 136, 116}, {152, 8, 140, 48}, {152, 62, 140, 96}};

struct CRadio {
    CFrame frame;
    // Also the button's id in its QButtonGroup, so checkedId() gives the setting without a
    // translation.
    int32_t value;
    const char* text;
    CRect place;
};

// In the order of their groups: the value is the button's position in its group.
constexpr CRadio kRadios[] = {
    {kAlarmFrame, AlarmDevice::kDisabled, "Disabled", {12, 22, 112, 20}},      // 1083
    {kAlarmFrame, AlarmDevice::kSimulate, "Simulate", {12, 44, 112, 20}},      // 1081
    {kAlarmFrame, AlarmDevice::kCom1, "Com1", {12, 66, 112, 20}},              // 1082
    {kAlarmFrame, AlarmDevice::kCom2, "Com2", {12, 88, 112, 20}},              // 1084
    {kTerminalFrame, TerminalPort::kDisabled, "Disabled", {12, 22, 116, 20}},  // 1087
    {kTerminalFrame, TerminalPort::kCom1, "Com1", {12, 44, 116, 20}},          // 1088
    {kTerminalFrame, TerminalPort::kCom2, "Com2", {12, 66, 116, 20}},          // 1089
};

constexpr CRect kSoundEffectsPlace{20, 132, 120, 20};  // 1085
// Relative to the frame: with the frame at (152, 8) the box stands at (164, 28) in the dialog.
constexpr CRect kDisableLogPlace{12, 20, 116, 20};     // 1086, in the "Debug" frame
constexpr CRect kClosePlace{212, 164, 80, 24};         // 8

void Place(QWidget& widget, const CRect& rect) { widget.setGeometry(rect.x, rect.y, rect.width, rect.height); }

// Checks the group's button with the value; none for a value without a button.
void Check(QButtonGroup& group, int32_t value) {
    // An exclusive group does not let its checked button be unchecked, so a value without a button
    // would leave the old choice standing. With none checked, checkedId() is -1.
    group.setExclusive(false);
    for (QAbstractButton* button : group.buttons()) button->setChecked(group.id(button) == value);
    group.setExclusive(true);
}

}  // namespace

CSettingsDlg::CSettingsDlg(CTerminalOutput& terminal, QWidget* parent)
    : QDialog(parent), m_terminalOutput(terminal), m_alarmDevice(this), m_terminal(this) {
    setWindowTitle("Settings");
    // No window menu and no close box: the Close button closes it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(kWidth, kHeight);
    QGroupBox* frames[kFrames] = {};
    for (int frame = 0; frame < kFrames; ++frame) {
        frames[frame] = new QGroupBox(kFrameTitles[frame], this);
        Place(*frames[frame], kFramePlaces[frame]);
    }
    for (const CRadio& radio : kRadios) {
        auto* button = new QRadioButton(radio.text, frames[radio.frame]);
        Place(*button, radio.place);
        (radio.frame == kAlarmFrame ? m_alarmDevice : m_terminal).addButton(button, radio.value);
    }
    m_soundEffects = new QCheckBox("Sound effects", this);
    Place(*m_soundEffects, kSoundEffectsPlace);
    m_disableLog = new QCheckBox("Disable log", frames[kDebugFrame]);
    Place(*m_disableLog, kDisableLogPlace);
    m_closeButton = new QPushButton("Close", this);
    Place(*m_closeButton, kClosePlace);

    connect(m_closeButton, &QPushButton::clicked, this, &CSettingsDlg::OnCloseButton);
    // The clicked signal comes from the user but not from setChecked(), so writing values into the
    // controls opens no port. The alarm buttons need no handler, as they are read on Close. Each
    // id used here must have its entry in kRadios, or button() returns null.
    connect(m_terminal.button(TerminalPort::kDisabled), &QAbstractButton::clicked, this,
            &CSettingsDlg::OnTerminalDisabled);
    connect(m_terminal.button(TerminalPort::kCom1), &QAbstractButton::clicked, this, &CSettingsDlg::OnTerminalCom1);
    connect(m_terminal.button(TerminalPort::kCom2), &QAbstractButton::clicked, this, &CSettingsDlg::OnTerminalCom2);
    DoDataExchange(false);
}

// Only stores, shows and passes on the values: the terminal's port is not chosen here, so that is
// left to the caller or the callback.
void CSettingsDlg::SetValues(const CHostSettings& values) {
    m_values = values;
    DoDataExchange(false);
    if (m_onTakeOver) m_onTakeOver(m_values);
}

// takeOver: the controls into the values; else the values into the controls.
void CSettingsDlg::DoDataExchange(bool takeOver) {
    if (takeOver) {
        m_values.alarmDevice = m_alarmDevice.checkedId();
        m_values.soundEffects = m_soundEffects->isChecked() ? 1 : 0;
        m_values.disableLog = m_disableLog->isChecked() ? 1 : 0;
        m_values.terminal = m_terminal.checkedId();
        return;
    }
    Check(m_alarmDevice, m_values.alarmDevice);
    m_soundEffects->setChecked(m_values.soundEffects != 0);
    m_disableLog->setChecked(m_values.disableLog != 0);
    Check(m_terminal, m_values.terminal);
}

void CSettingsDlg::OnCloseButton() {
    DoDataExchange(true);
    // The clicked port is now the one in the values, so there is nothing left to put back.
    m_portChosen = false;
    if (m_onTakeOver) m_onTakeOver(m_values);
    // Hides the window without going through reject(), which belongs to dismissal.
    hide();
}

void CSettingsDlg::showEvent(QShowEvent* event) {
    // After a dismissal the controls still show the discarded choices, so they are filled again
    // from the values.
    DoDataExchange(false);
    m_portChosen = false;
    QDialog::showEvent(event);
}

void CSettingsDlg::reject() {
    // The flag is cleared before the port is chosen, so a second dismissal does nothing. With Com1
    // in the values, a click on Com2 opens Com2 at once, and Escape then chooses Com1 again,
    // because m_values.terminal never changed.
    if (std::exchange(m_portChosen, false)) ShowPortFailure(m_terminalOutput.ChoosePort(m_values.terminal));
    QDialog::reject();
}

void CSettingsDlg::OnTerminalDisabled() { ChooseTerminal(TerminalPort::kDisabled); }

void CSettingsDlg::OnTerminalCom1() { ChooseTerminal(TerminalPort::kCom1); }

void CSettingsDlg::OnTerminalCom2() { ChooseTerminal(TerminalPort::kCom2); }

void CSettingsDlg::ChooseTerminal(int32_t terminal) {
    // Set before the attempt and kept if it fails, so that a dismissal chooses the port in force
    // again after a failed choice too.
    m_portChosen = true;
    ShowPortFailure(m_terminalOutput.ChoosePort(terminal));
}

// A port that cannot be opened is told in a message box that does not hold up the window.
void CSettingsDlg::ShowPortFailure(const std::string& failure) {
    // An empty text means that the port was chosen without a failure.
    if (failure.empty()) return;
    auto* box = new QMessageBox(QMessageBox::Critical, QCoreApplication::applicationName(),
                                QString::fromStdString(failure), QMessageBox::Ok, this);
    // open() returns at once, so the box has to outlive this call and deletes itself when it is
    // closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
