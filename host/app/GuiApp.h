// The application: brings one copy of the simulator up in its order (instance number, its block of the
// shared image, the controller on the framework, the window's first state and the initial inputs) and
// ends it at once when the window closes, or when SIGTERM, SIGINT or SIGHUP asks it to. The last copy of a
// group takes the shared image and the lock file with it.
#pragma once

#include <QStringList>
#include <chrono>
#include <memory>
#include <mutex>

#include "host/app/GuiDlg.h"
#include "host/app/PeerServer.h"
#include "host/core/HostCore.h"
#include "host/core/InstanceLock.h"
#include "host/core/PeerSender.h"
#include "host/core/SharedIoImage.h"
#include "host/core/SystemEntry.h"

class CGuiApp {
public:
    static constexpr const char* kTitle = "VelloMarinGUI";
    static constexpr const char* kTooMany = "There can ony be four elevators in one group !";
    static constexpr uint32_t kExitCode = 1;
    // A copy that finds the image, the lock file or their folder open to another user does not start.
    static constexpr int kRefusedExit = 4;
    // After a close signal the copy has ended within this time, orderly or not.
    static constexpr unsigned kSignalBoundSeconds = 5;

    CGuiApp();
    ~CGuiApp();
    CGuiApp(const CGuiApp&) = delete;
    CGuiApp& operator=(const CGuiApp&) = delete;
    // Runs the window; a start that fails ends the process at once with its exit code.
    [[noreturn]] void InitInstance();

private:
    // False when the copy does not start; `exitCode` says why.
    bool OnInitDialog(int& exitCode);
    // The first free number 1..4, its socket and its block; 0 when four copies run or when the image, the
    // lock file or their folder is refused (`m_refusal` says why).
    int8_t AssignInstanceNumber();
    // SIGTERM, SIGINT and SIGHUP close the window.
    void HandleCloseSignals();
    // The placements, with a failure reported in the debug window and on standard error: nothing waits.
    void SavePlacements();
    // The last copy of a group removes the shared image and the lock file, each only when it is the one the
    // copy holds.
    void LeaveGroup();
    void StartController();
    [[noreturn]] void Shutdown();
    // On the peer listener's thread (the own group message: on the thread that sends it).
    void OnRecord(const CWireRecord& record);
    void AfterPeerWake();
    void OnHousekeeping();

    CGuiDlg m_dlg;
    CInstanceLock m_lock;
    // The lock file is checked on the peer listener's thread and taken at the end on the window's.
    std::mutex m_lockMutex;
    CPeerServer m_peerServer;
    CPeerSender m_peerSender;
    std::unique_ptr<CSharedIoImage> m_image;
    std::unique_ptr<CSystemEntry> m_entry;
    std::unique_ptr<CHostCore> m_core;
    int8_t m_instanceNo = 0;
    QStringList m_startProblems;  // reported once the window runs
    std::string m_refusal;
    // The shared image's size is checked on the peer listener's thread, which wakes for every record.
    std::chrono::steady_clock::time_point m_lastHousekeeping;
};
