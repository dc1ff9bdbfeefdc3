// The settings window: the alarm device, sound effects, the debug log and the terminal's port. Its values
// are taken over from the controls only by its Close button; the terminal buttons open the port at once.
// Escape or the window manager's close throws the choices away, and a port that a terminal button changed
// is put back as the terminal value in force names it. The window opens showing the values in force.
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <functional>

#include "host/core/HostSettings.h"
#include "host/core/TerminalOutput.h"

class CSettingsDlg : public QDialog {
public:
    CSettingsDlg(CTerminalOutput& terminal, QWidget* parent = nullptr);

    // The values taken over, and writing values into the controls as well (start-up).
    const CHostSettings& Values() const { return m_values; }
    void SetValues(const CHostSettings& values);
    // Told the values each time they are taken over (or set).
    void SetOnTakeOver(std::function<void(const CHostSettings&)> onTakeOver) { m_onTakeOver = std::move(onTakeOver); }

    void OnCloseButton();
    void OnTerminalDisabled();
    void OnTerminalCom1();
    void OnTerminalCom2();

    // The controls, for tests.
    QButtonGroup& AlarmDeviceButtons() { return m_alarmDevice; }
    QButtonGroup& TerminalButtons() { return m_terminal; }
    QCheckBox& SoundEffectsBox() { return *m_soundEffects; }
    QCheckBox& DisableLogBox() { return *m_disableLog; }
    QPushButton& CloseButton() { return *m_closeButton; }

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;  // Escape, and the window manager's close

private:
    void DoDataExchange(bool takeOver);
    void ShowPortFailure(const std::string& failure);
    void ChooseTerminal(int32_t terminal);

    CTerminalOutput& m_terminalOutput;
    CHostSettings m_values;
    QButtonGroup m_alarmDevice;  // ids are the alarm-device values
    QButtonGroup m_terminal;     // ids are the terminal values
    QCheckBox* m_soundEffects;
    QCheckBox* m_disableLog;
    QPushButton* m_closeButton;
    bool m_portChosen = false;  // a terminal button changed the port since the window opened
    std::function<void(const CHostSettings&)> m_onTakeOver;
};
