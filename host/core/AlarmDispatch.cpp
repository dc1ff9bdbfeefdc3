/*
 * Routes an alarm record to the window or to a serial port, as the settings passed with it say. A
 * simulated record fills the window's fields at once and starts a countdown that Advance runs
 * down, while a port record goes through one cycle of open, purge, write and close. m_lastFailure
 * carries a loss over to later port records, so that an unchanged failure is told once.
 */
#include "host/core/AlarmDispatch.h"

#include <utility>

CAlarmDispatch::CAlarmDispatch(CSerialLine& line, CUserMessages& messages, COutlet outlet, CReport report)
    : m_line(line), m_messages(messages), m_outlet(std::move(outlet)), m_report(std::move(report)) {}

void CAlarmDispatch::Handle(const CHostSettings& settings, const CAlarmRecord& record) {
    const bool simulated = settings.alarmDevice == AlarmDevice::kSimulate;
    const uint32_t port = AlarmSerialPort(settings);
    if (!simulated && port == 0) return;
    if (settings.soundEffects != 0 && m_outlet.playSound) m_outlet.playSound();
    if (simulated) return Simulate(record);
    SendToPort(port, record);
}

void CAlarmDispatch::Simulate(const CAlarmRecord& record) {
    m_windowDueInMs = kWindowDelayMs;
    if (m_outlet.showAlarm) m_outlet.showAlarm(DecodeAlarmRecord(record, m_messages));
}

void CAlarmDispatch::SendToPort(uint32_t port, const CAlarmRecord& record) {
    std::string failure;
    try {
        m_line.OpenLine(port);
        m_line.Purge(CSerialLine::PurgeTx);
        m_line.Purge(CSerialLine::PurgeRx);
        const uint32_t written = m_line.Write(record.data(), static_cast<uint32_t>(record.size()));
        // A short write comes back as a count, so it is turned into a failure text here.
        if (written != record.size()) failure = "only " + std::to_string(written) + " of its bytes were taken";
    } catch (const CSerialException& exception) {
        failure = exception.what();
    }
    // Closed also after a failure, so that nothing else written to the shared port reaches the device.
    m_line.Close();
    if (failure.empty()) {
        if (!m_lastFailure.empty() && m_outlet.showLoss) m_outlet.showLoss("");
        m_lastFailure.clear();
        return;
    }
    const std::string text = "Alarm record to " + m_line.PortName(port) + " lost: " + failure;
    // The port's name is part of the text, so the same failure on another port is told anew.
    if (text == m_lastFailure) return;
    m_lastFailure = text;
    if (m_outlet.showLoss) m_outlet.showLoss(text);
    if (m_report) m_report(text + " (not told again until a record goes out)");
}

void CAlarmDispatch::Advance(int ms) {
    if (m_windowDueInMs <= 0) return;
    m_windowDueInMs -= ms;
    // With 500 ms left, a step of 700 gives -200, which becomes 0 and shows the window once.
    if (m_windowDueInMs > 0) return;
    m_windowDueInMs = 0;
    if (m_outlet.showWindow) m_outlet.showWindow();
}
