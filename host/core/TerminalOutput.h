// The terminal: the controller's trace texts to a serial port, and the settings window's terminal buttons,
// which open that port at once. The texts go out only while the taken-over terminal value names a port.
#pragma once

#include <functional>
#include <string>

#include "host/core/HostSettings.h"
#include "host/core/Report.h"
#include "host/core/SerialLine.h"

class CTerminalOutput {
public:
    explicit CTerminalOutput(CSerialLine& line, CReport report = LogReport());
    // Told the failure when texts start to be lost, "" when they go out again or a port is chosen.
    void SetOnFailure(std::function<void(const std::string& failure)> onFailure) { m_onFailure = std::move(onFailure); }

    // A terminal button (TerminalPort value): the port is closed, and for COM1 or COM2 opened on that port.
    // Returns the failure's text, "" on success; after a failure the port stays closed.
    std::string ChoosePort(int32_t terminal);

    // A trace text as it stands, no line end added. A text that cannot go out is lost; the failure is
    // reported once until a text goes out again.
    void Write(const CHostSettings& settings, const std::string& text);

private:
    void Fail(const std::string& text);
    void Recover();

    CSerialLine& m_line;
    CReport m_report;
    std::function<void(const std::string&)> m_onFailure;
    bool m_failing = false;
};
