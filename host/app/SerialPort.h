// The host's one serial port, shared by the terminal and the alarm device, on Qt SerialPort. COM1 and
// COM2 are the devices of CSerialDevices. Every failure throws CSerialException; the object lives and is
// used on the GUI thread only.
#pragma once

#include <QSerialPort>

#include "host/core/SerialDevices.h"
#include "host/core/SerialLine.h"

class CSerialPort : public CSerialLine {
public:
    enum Parity : uint8_t { EvenParity, MarkParity, NoParity, OddParity, SpaceParity };
    enum StopBits : uint8_t { OneStopBit, OnePointFiveStopBits, TwoStopBits };
    enum FlowControl : uint8_t {
        NoFlowControl,
        CtsRtsFlowControl,
        CtsDtrFlowControl,
        DsrRtsFlowControl,
        DsrDtrFlowControl,
        XonXoffFlowControl,
    };

    static constexpr uint32_t kBaudRate = 9600;
    static constexpr uint8_t kDataBits = 8;

    explicit CSerialPort(CSerialDevices devices = CSerialDevices());
    ~CSerialPort() override;
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // The devices that "VelloMarinGui.ini" names in its section "Serial"; a broken value is reported and
    // its port keeps the default device.
    static CSerialDevices DevicesFromIni(const CReport& report = LogReport());

    // An open port, whichever it is, is closed first; after a failure the port is closed. Qt has no
    // CTS/DTR, DSR/RTS or DSR/DTR flow control: those codes fail with EINVAL.
    void Open(uint32_t port, uint32_t baud, Parity parity, uint8_t dataBits, StopBits stopBits,
              FlowControl flowControl);
    void OpenLine(uint32_t port) override;
    void Close() override;
    bool IsOpen() const override { return m_port.isOpen(); }
    // Hands the bytes to the device at once; what it cannot take yet goes out from the event loop.
    uint32_t Write(const void* buffer, uint32_t count) override;
    void Purge(uint32_t flags) override;
    std::string PortName(uint32_t port) const override { return m_devices.Describe(port); }

private:
    // The port's failure; `openedPath` for the device whose opening failed.
    [[noreturn]] void ThrowPortError(const std::string* openedPath = nullptr);
    void Configure(uint32_t baud, Parity parity, uint8_t dataBits, StopBits stopBits, FlowControl flowControl);

    QSerialPort m_port;
    CSerialDevices m_devices;
};
