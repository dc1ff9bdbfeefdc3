// Choosing a copy's instance number: under an exclusive lock on "VellomarinGUI.lock" in the temporary
// folder, the first number 1..4 that no running copy answers to is taken, so two copies started at the
// same moment never take the same number. The lock is released when the process ends, so a crashed copy
// leaves nothing taken.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The folder of the lock file and of the copies' sockets: $TMPDIR, else /tmp.
std::string RuntimeFolder();

class CInstanceLock {
public:
    static constexpr const char* kFileName = "VellomarinGUI.lock";

    CInstanceLock() = default;
    ~CInstanceLock() { Release(); }
    CInstanceLock(const CInstanceLock&) = delete;
    CInstanceLock& operator=(const CInstanceLock&) = delete;

    // Waits until the lock is held; false with `error` set when the lock file cannot be opened or locked.
    bool Acquire(std::string& error);
    void Release();
    bool IsHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// The first number 1..4 for which `isRunning` is false; 0 when all four are running.
int8_t ChooseInstanceNumber(const std::function<bool(int8_t instance)>& isRunning);
