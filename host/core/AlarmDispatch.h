// The alarm device behind the host service that takes alarm records: by the settings' alarm-device value
// a record is dropped, shown in the alarm-message window (which appears kWindowDelayMs after the last such
// record, on the main window's timer 1), or written as it is to COM1 or COM2.
#pragma once

#include <functional>
#include <string>

#include "host/core/AlarmMessage.h"
#include "host/core/HostSettings.h"
#include "host/core/Report.h"
#include "host/core/SerialLine.h"

class CAlarmDispatch {
public:
    static constexpr int kWindowDelayMs = 2000;

    // What the dispatch drives besides the port.
    struct COutlet {
        std::function<void()> playSound;                      // sound 180
        std::function<void(const CAlarmMessage&)> showAlarm;  // fills the window's fields
        std::function<void()> showWindow;                     // makes the window visible
        // A record lost, told where the window's user looks; "" once a record goes out again.
        std::function<void(const std::string& failure)> showLoss;
    };

    CAlarmDispatch(CSerialLine& line, CUserMessages& messages, COutlet outlet, CReport report = LogReport());

    void Handle(const CHostSettings& settings, const CAlarmRecord& record);

    // Timer 1, advanced by hand: when the delay since the last simulated record has passed, the window
    // shows and the timer stops.
    void Advance(int ms);
    bool TimerRunning() const { return m_windowDueInMs > 0; }

private:
    void Simulate(const CAlarmRecord& record);
    void SendToPort(uint32_t port, const CAlarmRecord& record);

    CSerialLine& m_line;
    CUserMessages& m_messages;
    COutlet m_outlet;
    CReport m_report;
    int m_windowDueInMs = 0;
    std::string m_lastFailure;  // reported already; repeats are not reported until a record goes out
};
