// The serial port as the host's logic uses it (the terminal and the alarm device share one), and the
// failure that every one of its operations throws.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// A failed serial operation: the system's error number and its text, with what the host knows besides
// ("Device or resource busy (in use by another program)").
class CSerialException : public std::runtime_error {
public:
    explicit CSerialException(int error, const std::string& detail = "");

    int Error() const { return m_error; }
    // The system's text for the error in `buffer`: at most size - 1 characters and the end mark. False, and
    // an empty buffer, when the system has no text for it. The help context becomes 0.
    bool GetErrorMessage(char* buffer, uint32_t size, uint32_t* helpContext = nullptr) const;

private:
    int m_error;
};

// The system's text for an error number; "" when it has none.
std::string SystemErrorText(int error);

// Throws a CSerialException with `error`, or with the current errno when it is 0.
[[noreturn]] void ThrowSerialException(int error = 0);

class CSerialLine {
public:
    static constexpr uint32_t PurgeTx = 1;  // discard what waits to be sent
    static constexpr uint32_t PurgeRx = 2;  // discard what was received

    virtual ~CSerialLine() = default;

    // COM1 or COM2 (1 or 2) at 9600 baud, 8 data bits, no parity, 1 stop bit, no flow control; a port that
    // is open, whichever it is, is closed first. After a failure the port is closed.
    virtual void OpenLine(uint32_t port) = 0;
    // Nothing when the port is closed.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // The bytes handed to the port; a closed port fails.
    virtual uint32_t Write(const void* buffer, uint32_t count) = 0;
    virtual void Purge(uint32_t flags) = 0;
    // The port and its device, for messages: "COM1 (/dev/ttyS0)".
    virtual std::string PortName(uint32_t port) const = 0;
};
