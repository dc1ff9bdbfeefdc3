#include "host/core/InstanceLock.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "host/core/IoPoints.h"
#include "host/core/UserOnly.h"

namespace {

constexpr int kChoosingByte = 0;
constexpr std::chrono::milliseconds kRetry{10};

// Open-file-description locks: they belong to the open file, not the process's threads, and end with it.
bool SetLock(int fd, short type, int byte, bool test, flock* found = nullptr) {
    flock lock{};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    if (test) {
        if (fcntl(fd, F_OFD_GETLK, &lock) != 0) return false;
        if (found != nullptr) *found = lock;
        return true;
    }
    return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

std::string CInstanceLock::FilePath() { return RuntimeFolder() + "/" + kFileName; }

bool CInstanceLock::Open(std::string& error) {
    const std::string path = FilePath();
    m_fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat status {};
    if (fstat(m_fd, &status) != 0) {
        error = "cannot check " + path + ": " + std::strerror(errno);
        Release();
        return false;
    }
    const std::string problem = UserOnlyProblem(status);
    if (!problem.empty()) {
        error = "the lock file " + path + " is refused: " + problem;
        Release();
        return false;
    }
    return true;
}

bool CInstanceLock::TryLock(int byte) { return SetLock(m_fd, F_WRLCK, byte, false); }

bool CInstanceLock::Acquire(std::string& error, const std::function<void(const std::string&)>& onWait, int waitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    bool told = false;
    for (;;) {
        if (m_fd < 0 && !Open(error)) return false;
        if (TryLock(kChoosingByte)) {
            // The last copy of a group removes the file holding this lock: a lock on a removed file is no lock.
            struct stat held {};
            struct stat named {};
            if (fstat(m_fd, &held) == 0 && stat(FilePath().c_str(), &named) == 0 && SameFile(held, named)) return true;
            // A copy that holds a number keeps its file: no other copy is the last one while it runs.
            if (m_number != 0) return true;
            Release();
            continue;
        }
        if (errno != EAGAIN && errno != EACCES) {
            error = "cannot lock " + FilePath() + ": " + std::strerror(errno);
            if (m_number == 0) Release();
            return false;
        }
        if (!told && onWait) onWait("waiting for another copy that is choosing its number (" + FilePath() + ")");
        told = true;
        if (std::chrono::steady_clock::now() >= deadline) {
            error = "another copy has held " + FilePath() + " for " + std::to_string(waitMs) +
                    " ms while choosing its number";
            if (m_number == 0) Release();
            return false;
        }
        std::this_thread::sleep_for(kRetry);
    }
}

int8_t CInstanceLock::TakeNumber() {
    if (m_fd < 0) return 0;
    if (m_number == 0) m_number = ChooseInstanceNumber([this](int8_t n) { return TryLock(n); });
    return m_number;
}

bool CInstanceLock::OthersRunning() const {
    for (int8_t n = HostIo::kFirstInstance; n <= HostIo::kLastInstance; ++n) {
        flock found{};
        // A lock this file holds itself is not reported.
        if (n != m_number && SetLock(m_fd, F_WRLCK, n, true, &found) && found.l_type != F_UNLCK) return true;
    }
    return false;
}

void CInstanceLock::ReleaseChoosing() {
    if (m_fd >= 0) SetLock(m_fd, F_UNLCK, kChoosingByte, false);
}

void CInstanceLock::RemoveFile() {
    if (m_fd >= 0) unlink(FilePath().c_str());
}

void CInstanceLock::Release() {
    if (m_fd < 0) return;
    close(m_fd);  // also drops every lock
    m_fd = -1;
    m_number = 0;
}

int8_t ChooseInstanceNumber(const std::function<bool(int8_t instance)>& take) {
    for (int8_t instance = HostIo::kFirstInstance; instance <= HostIo::kLastInstance; ++instance) {
        if (take(instance)) return instance;
    }
    return 0;
}
