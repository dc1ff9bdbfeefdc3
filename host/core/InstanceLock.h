// The instance numbers of the copies of a group, held in the lock file "VellomarinGUI.lock" of the runtime
// folder (see UserOnly.h). Byte 0 of the file is the choosing lock: a copy holds it while it chooses its
// number (and while the last copy removes what the group leaves behind), so two copies started at the same
// moment never take the same number. Byte n (1..4) is held by copy n for as long as it runs. The locks
// belong to the open file, so they end with the process, also when it is killed: a number is free exactly
// when its copy is gone, whatever happens to the sockets.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class CInstanceLock {
public:
    static constexpr const char* kFileName = "VellomarinGUI.lock";
    // The longest wait for the choosing lock, which a copy holds for milliseconds.
    static constexpr int kWaitMs = 10000;

    CInstanceLock() = default;
    ~CInstanceLock() { Release(); }
    CInstanceLock(const CInstanceLock&) = delete;
    CInstanceLock& operator=(const CInstanceLock&) = delete;

    static std::string FilePath();

    // Takes the choosing lock, opening (or making) the lock file; a file that is not this user's own is
    // refused. When another copy holds the lock, `onWait` is told once and the wait ends after `waitMs`.
    // False with `error` set when the lock is not held.
    bool Acquire(std::string& error, const std::function<void(const std::string&)>& onWait = {}, int waitMs = kWaitMs);
    // Holding the choosing lock: takes the first free number 1..4 for the life of this object; 0 when all
    // four are taken.
    int8_t TakeNumber();
    // True when a copy other than this one holds a number.
    bool OthersRunning() const;
    // Lets the choosing lock go; the number stays held.
    void ReleaseChoosing();
    // Holding the choosing lock, with no other copy running: removes the lock file.
    void RemoveFile();
    // Lets every lock go.
    void Release();
    bool IsOpen() const { return m_fd >= 0; }
    int8_t Number() const { return m_number; }

private:
    // Open the file at FilePath() and check it; false with `error` set.
    bool Open(std::string& error);
    bool TryLock(int byte);

    int m_fd = -1;
    int8_t m_number = 0;
};

// The first number 1..4 that `take` takes (true); 0 when it takes none.
int8_t ChooseInstanceNumber(const std::function<bool(int8_t instance)>& take);
