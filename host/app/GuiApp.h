// The application: brings one copy of the simulator up in its order (instance number, its block of the
// shared image, the controller on the framework, the window's first state and the initial inputs) and
// ends it at once when the window closes.
#pragma once

#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>
#include <memory>

#include "host/app/GuiDlg.h"
#include "host/app/PeerClient.h"
#include "host/app/PeerServer.h"
#include "host/core/HostCore.h"
#include "host/core/SharedIoImage.h"
#include "host/core/SystemEntry.h"

class CGuiApp {
public:
    static constexpr const char* kTitle = "VelloMarinGUI";
    static constexpr const char* kTooMany = "There can ony be four elevators in one group !";
    static constexpr uint32_t kExitCode = 1;

    CGuiApp();
    // Runs the window; returns only when the start-up fails.
    int InitInstance();

private:
    bool OnInitDialog();
    // The first free number 1..4, its socket and its block; 0 when four copies run.
    int8_t AssignInstanceNumber();
    void StartController();
    [[noreturn]] void Shutdown();
    void OnRecord(const CWireRecord& record);
    void OnHousekeeping();

    CGuiDlg m_dlg;
    CPeerServer m_peerServer;
    CPeerClient m_peerClient;
    std::unique_ptr<CSharedIoImage> m_image;
    std::unique_ptr<CSystemEntry> m_entry;
    std::unique_ptr<CHostCore> m_core;
    int8_t m_instanceNo = 0;
    QStringList m_startProblems;  // reported once the window runs
    QTimer m_housekeeping;        // the shared image's size, when no record came to check it before
    QElapsedTimer m_lastHousekeeping;
};
