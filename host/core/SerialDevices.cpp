/*
 * Keeps one device path for each port and lets ini values replace them. The values are looked up
 * through Profile and judged by Problem; a good one is stored, a bad one goes to the report and
 * changes nothing. Messages are built from the same Key and Path that the lookups use.
 */
#include "host/core/SerialDevices.h"

#include <algorithm>

#include "host/core/Profile.h"

namespace {

constexpr const char* kDefaultPaths[] = {"/dev/ttyS0", "/dev/ttyS1"};

bool IsPort(uint32_t port) { return port >= CSerialDevices::kFirstPort && port <= CSerialDevices::kLastPort; }

// Why a value names no device path; "" when it does.
std::string Problem(const std::string& value) {
    if (value.empty()) return "is empty";
    if (value.front() != '/') return "is not an absolute device path";
    const bool control = std::any_of(value.begin(), value.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
    return control ? "holds a control character" : "";
}

// The value as it can be shown on one line.
std::string Printable(const std::string& value) {
    // Each control character becomes one "?", so a tab or an escape inside the value cannot break
    // up the message line.
    std::string text;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        text += byte < 0x20 || byte == 0x7f ? '?' : c;
    }
    return text;
}

}  // namespace

CSerialDevices::CSerialDevices() : m_paths{kDefaultPaths[0], kDefaultPaths[1]} {}

// Ports count from 1 and the array from 0: port 2 reads m_paths[1]. The range test comes first, as
// a port of 0 would wrap to a huge index.
std::string CSerialDevices::Path(uint32_t port) const { return IsPort(port) ? m_paths[port - kFirstPort] : ""; }

std::string CSerialDevices::Key(uint32_t port) { return "COM" + std::to_string(port); }

std::string CSerialDevices::Describe(uint32_t port) const {
    const std::string path = Path(port);
    return Key(port) + " (" + (path.empty() ? "no device" : path) + ")";
}

void CSerialDevices::Configure(uint32_t port, const std::string& value, const CReport& report) {
    if (!IsPort(port)) return;
    const std::string problem = Problem(value);
    if (problem.empty()) {
        m_paths[port - kFirstPort] = value;
        return;
    }
    if (report) {
        report(std::string("VelloMarinGui.ini, [") + kSection + "] " + Key(port) + "=\"" + Printable(value) + "\" " +
               problem + ": " + Key(port) + " stays " + Path(port));
    }
}

void CSerialDevices::ConfigureFromIni(std::string_view iniText, const CReport& report) {
    for (uint32_t port = kFirstPort; port <= kLastPort; ++port) {
        // A missing key leaves the path alone without a word; a key with nothing after "=" yields
        // an empty value, which Configure reports.
        if (const auto value = Profile::Value(iniText, kSection, Key(port))) Configure(port, *value, report);
    }
}
