// The devices behind COM1 and COM2: /dev/ttyS0 and /dev/ttyS1 unless the ini file's section "Serial" names
// others under the keys "COM1" and "COM2" (a USB adapter, a pseudo-terminal); section and keys in any case.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/core/Report.h"

class CSerialDevices {
public:
    static constexpr const char* kSection = "Serial";
    static constexpr uint32_t kFirstPort = 1;
    static constexpr uint32_t kLastPort = 2;

    CSerialDevices();

    // "" when the port has no device.
    std::string Path(uint32_t port) const;
    // "COM1 (/dev/ttyS0)", for messages.
    std::string Describe(uint32_t port) const;
    // "COM1", "COM2": the port's key in the section.
    static std::string Key(uint32_t port);
    // The value of the port's key. One that is not an absolute device path is reported, and the port keeps
    // the device it had.
    void Configure(uint32_t port, const std::string& value, const CReport& report);
    // Configure with the values that the ini file's text holds for the ports.
    void ConfigureFromIni(std::string_view iniText, const CReport& report);

private:
    std::array<std::string, kLastPort> m_paths;
};
