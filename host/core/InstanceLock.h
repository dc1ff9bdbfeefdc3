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
    // Holding the choosing lock, with no other copy running: removes the lock file when its name still
    // names the file held (one made again by another copy is not this copy's to remove).
    void RemoveFile();
    // A start that is refused, holding the choosing lock: removes the lock file when this copy made it and no
    // copy holds a number, and lets every lock go.
    void Abandon();
    // Lets every lock go.
    void Release();

    // Holding a number, not the choosing lock: whether the lock file's name still names the file held. A file
    // that was removed (with its folder, or replaced) is made again and the number taken on it again, so that
    // a copy started later does not take the same number; `report` says what happened.
    enum class FileCheck { Intact, Remade, Failed };
    FileCheck CheckFile(std::string& report);
    bool IsOpen() const { return m_fd >= 0; }
    int8_t Number() const { return m_number; }

private:
    // Open (or make) the file at FilePath() and check it; the descriptor, -1 with `error` set. `made` tells
    // whether this call made the file.
    static int OpenChecked(std::string& error, bool& made);
    bool Open(std::string& error);
    bool TryLock(int byte) const;
    bool HoldsNamedFile() const;
    // The number's lock taken again on the file that now stands at FilePath(); false with `error` set.
    bool RelockOnNamedFile(std::string& error);

    int m_fd = -1;
    int8_t m_number = 0;
    bool m_made = false;      // this copy made the file it holds
    bool m_fileLost = false;  // a remaking that failed was reported
};

// The first number 1..4 that `take` takes (true); 0 when it takes none.
int8_t ChooseInstanceNumber(const std::function<bool(int8_t instance)>& take);
