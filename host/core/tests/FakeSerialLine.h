// A serial line that records what the host does with it and fails where the test says.
#pragma once

#include <cerrno>
#include <string>
#include <vector>

#include "host/core/SerialLine.h"

// A test puts an errno value into openError or writeError, and the matching call then ends in
// ThrowSerialException. Opens are logged even when they fail, but writes only when they succeed,
// with their data added to bytes.
class CFakeSerialLine : public CSerialLine {
public:
    void OpenLine(uint32_t port) override {
        calls.push_back("open " + std::to_string(port));
        // The line counts as closed until the open has succeeded, so a failed reopen leaves
        // IsOpen() false.
        open = false;
        if (openError != 0) ThrowSerialException(openError);
        open = true;
    }
    void Close() override {
        // Closing a closed line adds no entry to calls.
        if (open) calls.push_back("close");
        open = false;
    }
    bool IsOpen() const override { return open; }
    uint32_t Write(const void* buffer, uint32_t count) override {
        if (!open) ThrowSerialException(EBADF);
        if (writeError != 0) ThrowSerialException(writeError);
        calls.push_back("write " + std::to_string(count));
        bytes.append(static_cast<const char*>(buffer), count);
        return count;
    }
    void Purge(uint32_t flags) override { calls.push_back(flags == PurgeTx ? "purge tx" : "purge rx"); }
    std::string PortName(uint32_t port) const override { return "COM" + std::to_string(port) + " (/dev/fake)"; }

    std::vector<std::string> calls;
    std::string bytes;
    bool open = false;
    int openError = 0;
    int writeError = 0;
};
