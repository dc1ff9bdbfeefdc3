#include "host/core/InstanceLock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "host/core/IoPoints.h"

std::string RuntimeFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

bool CInstanceLock::Acquire(std::string& error) {
    Release();
    const std::string path = RuntimeFolder() + "/" + kFileName;
    m_fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    int result = 0;
    do {
        result = flock(m_fd, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        error = "cannot lock " + path + ": " + std::strerror(errno);
        Release();
        return false;
    }
    return true;
}

void CInstanceLock::Release() {
    if (m_fd < 0) return;
    close(m_fd);  // also drops the lock
    m_fd = -1;
}

int8_t ChooseInstanceNumber(const std::function<bool(int8_t instance)>& isRunning) {
    for (int8_t instance = HostIo::kFirstInstance; instance <= HostIo::kLastInstance; ++instance) {
        if (!isRunning(instance)) return instance;
    }
    return 0;
}
