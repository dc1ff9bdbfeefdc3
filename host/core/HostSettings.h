// The values of the settings window as the host uses them. They take effect only when the window is closed
// with its Close button; until then the controls keep what the user chose.
#pragma once

#include <cstdint>

namespace AlarmDevice {
constexpr int32_t kDisabled = 0;
constexpr int32_t kSimulate = 1;  // the alarm-message window
constexpr int32_t kCom1 = 2;
constexpr int32_t kCom2 = 3;
}  // namespace AlarmDevice

namespace TerminalPort {
constexpr int32_t kDisabled = 0;
constexpr int32_t kCom1 = 1;
constexpr int32_t kCom2 = 2;
}  // namespace TerminalPort

struct CHostSettings {
    int32_t alarmDevice = -1;  // -1: no button chosen yet
    int32_t soundEffects = 0;  // 1: a sound for each alarm record
    int32_t disableLog = 0;    // 1: the debug list takes no lines
    int32_t terminal = -1;
    bool operator==(const CHostSettings&) const = default;
};

// What start-up writes into the window: no alarm device, sounds on, the log on, no terminal.
constexpr CHostSettings kStartSettings{AlarmDevice::kDisabled, 1, 0, TerminalPort::kDisabled};

// The serial port (1 COM1, 2 COM2) that a value names; 0 for none.
constexpr uint32_t AlarmSerialPort(const CHostSettings& settings) {
    return settings.alarmDevice == AlarmDevice::kCom1 || settings.alarmDevice == AlarmDevice::kCom2
               ? static_cast<uint32_t>(settings.alarmDevice - AlarmDevice::kCom1 + 1)
               : 0;
}
constexpr uint32_t TerminalSerialPort(int32_t terminal) {
    return terminal == TerminalPort::kCom1 || terminal == TerminalPort::kCom2 ? static_cast<uint32_t>(terminal) : 0;
}
constexpr bool LogsDebugLines(const CHostSettings& settings) { return settings.disableLog == 0; }
