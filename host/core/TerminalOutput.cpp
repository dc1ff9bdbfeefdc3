/*
 * Sends trace texts to a serial line and remembers in one flag whether texts are being lost, so
 * that a run of failures is told once. A failed Write sets the flag through Fail; the next text
 * that goes out, or a new choice of port, clears it through Recover.
 */
#include "host/core/TerminalOutput.h"

#include <utility>

CTerminalOutput::CTerminalOutput(CSerialLine& line, CReport report) : m_line(line), m_report(std::move(report)) {}

std::string CTerminalOutput::ChoosePort(int32_t terminal) {
    Recover();
    m_line.Close();
    const uint32_t port = TerminalSerialPort(terminal);
    if (port == 0) return "";
    try {
        m_line.OpenLine(port);
    } catch (const CSerialException& exception) {
        m_line.Close();
        const std::string text =
            "The terminal's port " + m_line.PortName(port) + " cannot be opened: " + exception.what();
        // Reported directly and not through Fail: the flag stays clear, so the first text dropped
        // on the closed port is still told.
        if (m_report) m_report(text);
        return text;
    }
    return "";
}

void CTerminalOutput::Write(const CHostSettings& settings, const std::string& text) {
    if (TerminalSerialPort(settings.terminal) == 0 || text.empty()) return;
    if (!m_line.IsOpen()) {
        return Fail("Terminal lines are dropped: the port is closed (choose the terminal's port again)");
    }
    try {
        m_line.Write(text.data(), static_cast<uint32_t>(text.size()));
        Recover();
    } catch (const CSerialException& exception) {
        Fail(std::string("Terminal lines are dropped: ") + exception.what());
    }
}

void CTerminalOutput::Fail(const std::string& text) {
    if (m_failing) return;
    m_failing = true;
    if (m_onFailure) m_onFailure(text);
    if (m_report) m_report(text);
}

void CTerminalOutput::Recover() {
    if (!m_failing) return;
    m_failing = false;
    if (m_onFailure) m_onFailure("");
}
