// What the serial tests share: pseudo-terminals that stand for serial devices, and "VelloMarinGui.ini" in a
// configuration folder of this test program's own (XDG_CONFIG_HOME), where the tests name the devices.
#pragma once

#include <string>

class CPseudoTerminal {
public:
    // Only the port under test opens the device: the test keeps the other side.
    CPseudoTerminal();
    ~CPseudoTerminal();
    CPseudoTerminal(const CPseudoTerminal&) = delete;
    CPseudoTerminal& operator=(const CPseudoTerminal&) = delete;

    const std::string& Path() const { return m_path; }
    // The next `count` bytes the device was sent; fewer when they do not come within a few seconds.
    std::string Read(size_t count);
    // True while nothing holds the device open.
    bool HungUp() const;

private:
    int m_master = -1;
    std::string m_path;
};

// A device path that never exists.
// A device path that does not exist, of this process alone (Qt locks a serial device by its name, so two test
// processes opening the same missing path at once could see each other's lock).
const char* MissingDevice();

// Writes the ini file that the host reads.
void WriteIni(const std::string& content);
