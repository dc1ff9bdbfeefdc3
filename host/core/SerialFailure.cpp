/*
 * Turns what a port library says about a failure into a CSerialException with a system error
 * number. The text is matched against the system's own texts, and lock files are searched for a
 * running holder when the cause is unknown or the device is busy. OpenFailure adds that search and
 * leaves the remaining cases to Failure.
 */
#include "host/core/SerialFailure.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

constexpr int kLastErrorNumber = 255;  // above every number the system has a text for
constexpr const char* kDeviceFolder = "/dev/";

// A path outside /dev/ keeps its leading slash as an underscore: "/tmp/x" gives "LCK.._tmp_x".
std::string LockFileName(const std::string& device) {
    std::string name = device.rfind(kDeviceFolder, 0) == 0 ? device.substr(std::strlen(kDeviceFolder)) : device;
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    return "LCK.." + name;
}

// The process number at the file's start, in text; 0 when there is none.
pid_t PidOf(const std::string& path) {
    std::ifstream file(path);
    long pid = 0;
    // Zero and negative numbers are dropped because kill() would take them for process groups.
    if (!(file >> pid) || pid <= 0) return 0;
    return static_cast<pid_t>(pid);
}

// Signal 0 sends nothing and only asks whether the process exists; EPERM means that it does, under
// another user.
bool Runs(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

const std::vector<std::string>& SerialFailure::LockFolders() {
    // Built once, on the first call; a later change of TMPDIR has no effect.
    static const std::vector<std::string> folders = [] {
        std::vector<std::string> list = {"/var/lock", "/etc/locks", "/var/spool/locks",  "/var/spool/uucp",
                                         "/tmp",      "/var/tmp",   "/var/lock/lockdev", "/run/lock"};
        if (const char* temp = std::getenv("TMPDIR"); temp != nullptr && *temp == '/') list.emplace_back(temp);
        return list;
    }();
    return folders;
}

int SerialFailure::ErrorOfText(const std::string& text) {
    // Without this test an empty text would match the first number that has no system text.
    if (text.empty()) return 0;
    for (int error = 1; error <= kLastErrorNumber; ++error) {
        if (text == SystemErrorText(error)) return error;
    }
    return 0;
}

pid_t SerialFailure::LockHolder(const std::string& device, const std::vector<std::string>& folders) {
    const std::string name = LockFileName(device);
    for (const std::string& folder : folders) {
        const pid_t pid = PidOf(folder + "/" + name);
        if (pid != 0 && Runs(pid)) return pid;
    }
    return 0;
}

CSerialException SerialFailure::Failure(const std::string& text, int error) {
    const int told = ErrorOfText(text);
    const int number = told != 0 ? told : error;
    return CSerialException(number, number == ENOTTY ? "not a terminal, so no serial device" : "");
}

CSerialException SerialFailure::OpenFailure(const std::string& device, const std::string& text, int error,
                                            const std::vector<std::string>& folders) {
    const int told = ErrorOfText(text);
    // Another known cause, such as ENOENT, is told as it is and not covered up by a lock file.
    if (told == 0 || told == EBUSY) {
        if (const pid_t holder = LockHolder(device, folders); holder != 0) {
            return CSerialException(EBUSY, "in use by another program, process " + std::to_string(holder));
        }
        if (told == EBUSY) return CSerialException(EBUSY, "in use by another program");
    }
    return Failure(text, error);
}
