/*
 * Drives one QSerialPort and turns its failures into CSerialException with a system error number.
 * Open closes the line in use, looks up the device path, opens it and applies the line settings,
 * and closes it again if a setting is refused. Write and Purge need an open port. QSerialPort
 * keeps its last error until it is cleared, so ThrowPortError and Close both reset it to keep an
 * old failure from being taken for a new one.
 */
#include "host/app/SerialPort.h"

#include <QFile>
#include <cerrno>
#include <cstdint>
#include <iterator>
#include <utility>

#include "host/app/IniFile.h"
#include "host/core/SerialFailure.h"

namespace {

// Qt passes on the system's text of a failure, and for its own failures a text of its own and a kind: the
// error number of each kind.
struct CPortErrno {
    QSerialPort::SerialPortError error;
    int number;
};

constexpr CPortErrno kPortErrnos[] = {
    {QSerialPort::DeviceNotFoundError, ENOENT},
    {QSerialPort::PermissionError, EACCES},
    {QSerialPort::OpenError, EBUSY},
    {QSerialPort::NotOpenError, EBADF},
    {QSerialPort::WriteError, EIO},
    {QSerialPort::ReadError, EIO},
    {QSerialPort::ResourceError, EIO},
    {QSerialPort::UnsupportedOperationError, EINVAL},
    {QSerialPort::TimeoutError, ETIMEDOUT},
};

// A kind that the table does not list, such as UnknownError, becomes EIO.
int ErrnoOf(QSerialPort::SerialPortError error) {
    for (const CPortErrno& entry : kPortErrnos) {
        if (entry.error == error) return entry.number;
    }
    return EIO;
}

// Indexed by CSerialPort::Parity, so the order must follow that enum: NoParity is 2 there and
// finds the third entry. Qt numbers its parities differently, so a cast would choose the wrong
// one.
constexpr QSerialPort::Parity kParities[] = {QSerialPort::EvenParity, QSerialPort::MarkParity, QSerialPort::NoParity,
                                             QSerialPort::OddParity, QSerialPort::SpaceParity};
// Indexed by CSerialPort::StopBits. Qt's own values are 1 for one, 3 for one and a half and 2 for
// two stop bits.
constexpr QSerialPort::StopBits kStopBits[] = {QSerialPort::OneStop, QSerialPort::OneAndHalfStop, QSerialPort::TwoStop};

constexpr uint8_t kFewestDataBits = 5;
// Nothing reads what a device sends: Qt keeps no more than this of it, the rest waits in the system.
constexpr qint64 kReadBufferSize = 4096;
constexpr uint8_t kMostDataBits = 8;

bool QtFlowControl(CSerialPort::FlowControl code, QSerialPort::FlowControl& flow) {
    switch (code) {
    case CSerialPort::NoFlowControl:
        flow = QSerialPort::NoFlowControl;
        return true;
    case CSerialPort::CtsRtsFlowControl:
        flow = QSerialPort::HardwareControl;
        return true;
    case CSerialPort::XonXoffFlowControl:
        flow = QSerialPort::SoftwareControl;
        return true;
    default:
        // The mixed hardware codes and numbers outside the enum end here, with `flow` left as it
        // was.
        return false;
    }
}

}  // namespace

CSerialPort::CSerialPort(CSerialDevices devices) : m_devices(std::move(devices)) {
    m_port.setReadBufferSize(kReadBufferSize);
}

CSerialPort::~CSerialPort() { Close(); }

CSerialDevices CSerialPort::DevicesFromIni(const CReport& report) {
    CSerialDevices devices;
    if (!CIniSnapshot().Readable()) {
        if (report) report("VelloMarinGui.ini cannot be read as an ini file: COM1 and COM2 keep their default devices");
        return devices;
    }
    // Read as the profile functions read it, without regard to case; Qt's ini reader minds case.
    QFile ini(IniFile::Path());
    // If the file cannot be opened, the default devices are returned without a report from here.
    if (ini.open(QIODevice::ReadOnly)) devices.ConfigureFromIni(ini.readAll().toStdString(), report);
    return devices;
}

void CSerialPort::ThrowPortError(const std::string* openedPath) {
    // Text and error number are read before clearError(), which resets both.
    const std::string text = m_port.errorString().toStdString();
    const int error = ErrnoOf(m_port.error());
    CSerialException failure = openedPath != nullptr ? SerialFailure::OpenFailure(*openedPath, text, error)
                                                     : SerialFailure::Failure(text, error);
    m_port.clearError();
    throw failure;
}

void CSerialPort::Open(uint32_t port, uint32_t baud, Parity parity, uint8_t dataBits, StopBits stopBits,
                       FlowControl flowControl) {
    // Comes before the path lookup, so an unknown port number also leaves the previous line
    // closed.
    Close();
    const std::string path = m_devices.Path(port);
    if (path.empty()) ThrowSerialException(ENODEV);
    m_port.setPortName(QString::fromStdString(path));
    if (!m_port.open(QIODevice::ReadWrite)) ThrowPortError(&path);
    try {
        Configure(baud, parity, dataBits, stopBits, flowControl);
    } catch (const CSerialException&) {
        // The device is open but not set up as asked. Closing it keeps IsOpen() from reporting a
        // line with the wrong settings.
        Close();
        throw;
    }
}

void CSerialPort::Configure(uint32_t baud, Parity parity, uint8_t dataBits, StopBits stopBits,
                            FlowControl flowControl) {
    QSerialPort::FlowControl flow = QSerialPort::NoFlowControl;
    // The range checks guard the table lookups below. The baud limit keeps the cast to qint32 from
    // turning negative, and QtFlowControl fills `flow` for the last setter.
    const bool known = static_cast<size_t>(parity) < std::size(kParities) &&
                       static_cast<size_t>(stopBits) < std::size(kStopBits) && dataBits >= kFewestDataBits &&
                       dataBits <= kMostDataBits && baud <= INT32_MAX && QtFlowControl(flowControl, flow);
    if (!known) ThrowSerialException(EINVAL);
    // The chain stops at the first setting that is refused, so the error thrown is that setting's.
    const bool set = m_port.setBaudRate(static_cast<qint32>(baud)) && m_port.setParity(kParities[parity]) &&
                     m_port.setDataBits(static_cast<QSerialPort::DataBits>(dataBits)) &&
                     m_port.setStopBits(kStopBits[stopBits]) && m_port.setFlowControl(flow);
    if (!set) ThrowPortError();
}

void CSerialPort::OpenLine(uint32_t port) { Open(port, kBaudRate, NoParity, kDataBits, OneStopBit, NoFlowControl); }

void CSerialPort::Close() {
    // Makes repeated calls harmless, as from Open on a closed port or from the destructor.
    if (!m_port.isOpen()) return;
    m_port.flush();  // what the device takes now; the rest is lost with the port
    m_port.close();
    m_port.clearError();
}

uint32_t CSerialPort::Write(const void* buffer, uint32_t count) {
    if (!m_port.isOpen()) ThrowSerialException(EBADF);
    const qint64 written = m_port.write(static_cast<const char*>(buffer), count);
    if (written < 0) ThrowPortError();
    m_port.flush();
    // The result of flush() is not used, because false can also mean that nothing was written; the
    // error state decides. An error left by an earlier write that went on in the event loop is
    // thrown here as well.
    if (m_port.error() == QSerialPort::WriteError || m_port.error() == QSerialPort::ResourceError) ThrowPortError();
    // This counts the bytes taken into Qt's buffer, which need not have reached the device yet.
    return static_cast<uint32_t>(written);
}

void CSerialPort::Purge(uint32_t flags) {
    QSerialPort::Directions directions;
    if ((flags & PurgeTx) != 0) directions |= QSerialPort::Output;
    if ((flags & PurgeRx) != 0) directions |= QSerialPort::Input;
    // A closed port fails even when the flags name no direction; on an open port such flags do
    // nothing.
    if (!m_port.isOpen()) ThrowSerialException(EBADF);
    if (directions != QSerialPort::Directions() && !m_port.clear(directions)) ThrowPortError();
}
