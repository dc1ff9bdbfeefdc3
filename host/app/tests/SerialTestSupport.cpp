/*
 * Gives the serial tests devices without hardware and a configuration folder of their own. A
 * global environment creates the folder and sets XDG_CONFIG_HOME before the first test, and
 * WriteIni puts the ini file there. A pseudo-terminal keeps its master side open, to read what a
 * port sent and to see whether the device is still held.
 */
#include "host/app/tests/SerialTestSupport.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <unistd.h>

namespace {

constexpr int kArrivalMs = 5000;  // only guards against bytes that never come

// XDG_CONFIG_HOME is set before any test runs: Qt keeps the configuration folder from its first use.
class CConfigFolder : public ::testing::Environment {
public:
    void SetUp() override {
        char folder[] = "/tmp/vellomarin-config-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_folder = folder;
        setenv("XDG_CONFIG_HOME", m_folder.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    const std::string& Folder() const { return m_folder; }

private:
    std::string m_folder;
};

// Registered during static initialisation, ahead of the test run; GoogleTest owns the object and
// deletes it.
CConfigFolder* const g_configFolder =
    static_cast<CConfigFolder*>(::testing::AddGlobalTestEnvironment(new CConfigFolder));

}  // namespace

const char* MissingDevice() {
    static const std::string path = "/nonexistent/vellomarin-tty-" + std::to_string(getpid());
    return path.c_str();
}

CPseudoTerminal::CPseudoTerminal() {
    int device = -1;
    char name[256] = {};
    if (openpty(&m_master, &device, name, nullptr, nullptr) != 0) {
        ADD_FAILURE() << "no pseudo-terminal";
        return;
    }
    // A descriptor left open here would keep HungUp false even with no port on the device.
    close(device);
    m_path = name;
}

CPseudoTerminal::~CPseudoTerminal() {
    if (m_master >= 0) close(m_master);
}

std::string CPseudoTerminal::Read(size_t count) {
    std::string bytes;
    while (bytes.size() < count) {
        pollfd ready{m_master, POLLIN, 0};
        if (poll(&ready, 1, kArrivalMs) <= 0 || (ready.revents & POLLIN) == 0) break;
        char buffer[256];
        // The cap leaves later bytes for the next call: with 3 of 7 bytes in hand, at most 4 more
        // are read.
        const ssize_t got = read(m_master, buffer, std::min(sizeof buffer, count - bytes.size()));
        if (got <= 0) break;
        bytes.append(buffer, static_cast<size_t>(got));
    }
    return bytes;
}

bool CPseudoTerminal::HungUp() const {
    // No events are asked for, as poll reports POLLHUP regardless; the zero timeout below makes it
    // a look without waiting.
    pollfd state{m_master, 0, 0};
    return poll(&state, 1, 0) == 1 && (state.revents & POLLHUP) != 0;
}

void WriteIni(const std::string& content) {
    const std::string path = g_configFolder->Folder() + "/VelloMarinGui.ini";
    std::ofstream(path, std::ios::trunc) << content;
    // Qt reads a file again only when its size or time changed: every write gets a time of its own.
    static int writes = 0;
    // The stream above was a temporary and is closed by now, so no late flush replaces this time.
    std::filesystem::last_write_time(path,
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(++writes));
}
