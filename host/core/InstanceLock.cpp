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
// The longest wait for the choosing lock when the number is taken again on a remade file.
constexpr int kRelockWaitMs = 200;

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

int CInstanceLock::OpenChecked(std::string& error, bool& made) {
    const std::string path = FilePath();
    constexpr int kFlags = O_RDWR | O_NOFOLLOW | O_CLOEXEC;
    int fd = open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0600);
    made = fd >= 0;
    if (!made && errno == EEXIST) fd = open(path.c_str(), kFlags);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return -1;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        error = "cannot check " + path + ": " + std::strerror(errno);
        close(fd);
        return -1;
    }
    const std::string problem = UserOnlyProblem(status);
    if (!problem.empty()) {
        error = "the lock file " + path + " is refused: " + problem;
        close(fd);
        return -1;
    }
    return fd;
}

bool CInstanceLock::Open(std::string& error) {
    m_fd = OpenChecked(error, m_made);
    return m_fd >= 0;
}

bool CInstanceLock::TryLock(int byte) const { return SetLock(m_fd, F_WRLCK, byte, false); }

bool CInstanceLock::HoldsNamedFile() const {
    struct stat held {};
    struct stat named {};
    return m_fd >= 0 && fstat(m_fd, &held) == 0 && lstat(FilePath().c_str(), &named) == 0 && SameFile(held, named);
}

bool CInstanceLock::Acquire(std::string& error, const std::function<void(const std::string&)>& onWait, int waitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    bool told = false;
    for (;;) {
        if (m_fd < 0 && !Open(error)) return false;
        if (TryLock(kChoosingByte)) {
            // The last copy of a group removes the file holding this lock: a lock on a removed file is no lock.
            if (HoldsNamedFile()) return true;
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
    if (HoldsNamedFile()) unlink(FilePath().c_str());
}

void CInstanceLock::Abandon() {
    if (m_made && !OthersRunning()) RemoveFile();
    Release();
}

CInstanceLock::FileCheck CInstanceLock::CheckFile(std::string& report) {
    if (m_fd < 0 || m_number == 0 || HoldsNamedFile()) return FileCheck::Intact;
    struct stat named {};
    const std::string what = lstat(FilePath().c_str(), &named) == 0 ? "was replaced" : "was removed";
    std::string error;
    // A folder cleaner or a log-out takes the folder with the file: the folder first.
    if (!PrepareRuntimeFolder(error) || !RelockOnNamedFile(error)) {
        // Said once; the next checks try again.
        if (m_fileLost) return FileCheck::Intact;
        m_fileLost = true;
        report = "the lock file " + FilePath() + " " + what + " and number " + std::to_string(m_number) +
                 " cannot be held on it again (" + error + "): a copy started now may take the same number";
        return FileCheck::Failed;
    }
    m_fileLost = false;
    report = "the lock file " + FilePath() + " " + what + " by another process: made again, and number " +
             std::to_string(m_number) + " held on it";
    return FileCheck::Remade;
}

bool CInstanceLock::RelockOnNamedFile(std::string& error) {
    bool made = false;
    const int fd = OpenChecked(error, made);
    if (fd < 0) return false;
    // Under the choosing lock: a copy choosing now would count this one's number as free.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRelockWaitMs);
    while (!SetLock(fd, F_WRLCK, kChoosingByte, false)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            error = "another copy is choosing its number";
            close(fd);
            return false;
        }
        std::this_thread::sleep_for(kRetry);
    }
    if (!SetLock(fd, F_WRLCK, m_number, false)) {
        error = "another copy holds that number on it";
        close(fd);
        return false;
    }
    SetLock(fd, F_UNLCK, kChoosingByte, false);
    close(m_fd);  // the locks on the old file go with it
    m_fd = fd;
    m_made = made;
    return true;
}

void CInstanceLock::Release() {
    if (m_fd < 0) return;
    close(m_fd);  // also drops every lock
    m_fd = -1;
    m_number = 0;
    m_made = false;
}

int8_t ChooseInstanceNumber(const std::function<bool(int8_t instance)>& take) {
    for (int8_t instance = HostIo::kFirstInstance; instance <= HostIo::kLastInstance; ++instance) {
        if (take(instance)) return instance;
    }
    return 0;
}
