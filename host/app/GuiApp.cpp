#include "host/app/GuiApp.h"

#include <QApplication>
#include <QMessageBox>
#include <QSocketNotifier>
#include <cstring>

#include "framework/RiCOSNT.h"
#include "framework/RiCOxf.h"
#include "framework/RiCTask.h"
#include "framework/RiCTimer.h"
#include "host/app/PlacementStore.h"
#include "host/app/StartUp.h"
#include "host/core/CloseSignals.h"
#include "host/core/IoPoints.h"
#include "host/core/UserOnly.h"
#include "host/core/WindowPlacement.h"

namespace {

constexpr int kFrameworkPort = 6423;

// The shared image's size is checked at most this often, when the controller's loop wakes (for a record,
// a tick or an event); after kHousekeepingIdleMs without a wake-up it wakes for the check alone.
constexpr std::chrono::milliseconds kHousekeepingPeriod{1000};
constexpr int kHousekeepingIdleMs = 2000;

void LogWait(const std::string& text) { HostLog(text); }

}  // namespace

CGuiApp::CGuiApp()
    : m_peerServer([this](const CWireRecord& record) { OnRecord(record); }, [this] { AfterPeerWake(); },
                   kHousekeepingIdleMs),
      m_peerSender(CPeerServer::SocketPaths()) {}

// The listener's thread reaches the host core: it ends before the core does.
CGuiApp::~CGuiApp() { m_peerServer.Close(); }

void CGuiApp::InitInstance() {
    mainDlg = &m_dlg;
    HandleCloseSignals();
    int exitCode = 0;
    // Ended as every other end of a copy: nothing of the start is torn down (the window system's libraries
    // would leave their leaks to the sanitizer builds' exit check, which then changes the exit code).
    if (!OnInitDialog(exitCode)) RiCOSNT_endApplication(static_cast<uint32_t>(exitCode));
    m_dlg.show();
    m_dlg.ReportProblems(m_startProblems);
    // Records are taken from here on, as the window's event loop would have taken them.
    m_lastHousekeeping = std::chrono::steady_clock::now();
    m_peerServer.Start();
    QApplication::exec();
    Shutdown();
}

void CGuiApp::HandleCloseSignals() {
    std::string error;
    const int fd = CloseSignals::Install(kSignalBoundSeconds, static_cast<int>(kExitCode), error);
    if (fd < 0) {
        HostLog(error + "; a signal ends this copy without its shutdown");
        return;
    }
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, QApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [this, fd] {
        const int number = CloseSignals::Take(fd);
        if (number == 0) return;
        HostLog(std::string("signal ") + sigabbrev_np(number) + ": the window closes");
        // Without a number the copy holds nothing yet (a message box of the start may be open).
        if (m_instanceNo == 0) RiCOSNT_endApplication(kExitCode);
        m_dlg.OnClose();
    });
}

bool CGuiApp::OnInitDialog(int& exitCode) {
    m_instanceNo = AssignInstanceNumber();
    if (m_instanceNo == 0) {
        // No number: neither the controller nor any block of the image is touched.
        const bool refused = !m_refusal.empty();
        const std::string text = refused ? m_refusal + ": this copy does not start" : kTooMany;
        HostLog(text);
        if (refused) {
            QMessageBox::critical(nullptr, kTitle, QString::fromStdString(text));
        } else {
            QMessageBox::information(nullptr, kTitle, kTooMany);
        }
        exitCode = refused ? kRefusedExit : static_cast<int>(kExitCode);
        return false;
    }
    StartController();
    m_core->LoadFloorNodes();
    m_core->SetStatus(1, 3, 1);
    m_dlg.StopSounds();
    m_startProblems << FinishStartUp(m_dlg, *m_core);
    m_dlg.SetShutdown([this] { Shutdown(); });
    return true;
}

int8_t CGuiApp::AssignInstanceNumber() {
    std::string error;
    if (!PrepareRuntimeFolder(error) || !m_lock.Acquire(error, LogWait)) {
        m_refusal = error;
        return 0;
    }
    // What cannot wait for the choosing lock to go is reported once the window runs.
    const auto problem = [this](const std::string& text) {
        HostLog(text);
        m_startProblems << QString::fromStdString(text);
    };
    bool refused = false;
    m_image = CSharedIoImage::OpenShared(error, &refused);
    if (!m_image) {
        if (refused) {
            m_lock.Abandon();
            m_refusal = error;
            return 0;
        }
        problem(error + "; this copy runs with an image of its own");
        m_image = CSharedIoImage::CreateLocal();
    }
    const bool first = !m_lock.OthersRunning();
    const int8_t instance = m_lock.TakeNumber();
    if (instance == 0) {
        m_lock.Release();
        return 0;
    }
    QString listenError;
    if (m_peerServer.Listen(instance, listenError)) {
        m_peerSender.SetOwn(instance, &m_peerServer.Listener(),
                            [this](const CWireRecord& record) { OnRecord(record); });
    } else {
        problem(
            QString("Instance %1 cannot listen for the other copies: %2").arg(instance).arg(listenError).toStdString());
    }
    if (first) m_image->ClearAll();
    m_image->ClearForStart(instance);
    m_lock.ReleaseChoosing();
    return instance;
}

void CGuiApp::StartController() {
    RiCOxf_init(0, nullptr, kFrameworkPort, "", 0, 0, 1);
    RiCTask* task = RiCTask_getMainTask();
    // The controller's loop sleeps in one poll on its queue, the tick and the other copies' records: no
    // ticker or listener thread to wake first.
    if (!RiCTask_hostTick(task)) HostLog("The controller's loop cannot serve the tick; a ticker thread does");
    CPeerListener& listener = m_peerServer.Listener();
    if (RiCTask_setWaitHook(task, &CPeerListener::HostedWait, &CPeerListener::HostedReady, &listener)) {
        listener.Host(2 * static_cast<int>(RiCTimer_getManager()->tickPeriod));
    } else {
        HostLog("The controller's loop cannot poll the records of the other copies; a listener thread does");
    }
    m_entry = std::make_unique<CSystemEntry>(task);
    m_core = std::make_unique<CHostCore>(*m_image, m_instanceNo, *m_entry, &m_peerSender, &m_dlg.View());
    m_core->Install();
    m_dlg.AttachHost(m_core.get());
    m_entry->CreateSystem();
    RiCOxf_start(1);
    m_entry->SetElevatorNumber(static_cast<uint8_t>(m_instanceNo));
}

// Another process may have shrunk the shared image or removed the lock file, the socket or their folder:
// restored, it is reported; an image that is lost leaves the copy unable to go on.
void CGuiApp::OnHousekeeping() {
    m_lastHousekeeping = std::chrono::steady_clock::now();
    std::string report;
    {
        const std::lock_guard<std::mutex> hold(m_lockMutex);
        if (m_lock.CheckFile(report) != CInstanceLock::FileCheck::Intact) HostLog(report);
    }
    report.clear();
    if (m_peerServer.Listener().CheckSocket(report) != CPeerListener::SocketCheck::Intact) HostLog(report);
    report.clear();
    CSharedIoImage::SizeCheck check = CSharedIoImage::SizeCheck::Intact;
    {
        // The copy's own writes to its block wait while it is put back.
        const CEntryLock lock(*m_entry);
        check = m_image->CheckSize(report);
    }
    switch (check) {
    case CSharedIoImage::SizeCheck::Intact:
        break;
    case CSharedIoImage::SizeCheck::Restored:
        HostLog(report);
        break;
    case CSharedIoImage::SizeCheck::Failed:
        HostLog(report + ": this copy ends");
        m_peerServer.Close();
        RiCOSNT_endApplication(CSharedIoImage::kImageLostExit);
        break;
    }
}

void CGuiApp::OnRecord(const CWireRecord& record) { m_core->OnRecord(record); }

void CGuiApp::AfterPeerWake() {
    if (std::chrono::steady_clock::now() - m_lastHousekeeping >= kHousekeepingPeriod) OnHousekeeping();
}

void CGuiApp::SavePlacements() {
    CPlacementStore([this](const QString& text) {
        m_dlg.View().OnDebugLine(text.toStdString());
        m_dlg.TakeDebugLines();
    }).SaveAll(PlacedWindows(m_dlg));
}

void CGuiApp::LeaveGroup() {
    const std::lock_guard<std::mutex> hold(m_lockMutex);
    std::string error;
    // A lock file removed since the last check: the other copies are counted on the one they hold.
    if (m_lock.CheckFile(error) != CInstanceLock::FileCheck::Intact) HostLog(error);
    error.clear();
    if (!m_lock.Acquire(error, LogWait, CInstanceLock::kWaitMs / 10)) {
        HostLog(error + ": the shared image and the lock file are left for the next copy");
        return;
    }
    // Under the choosing lock no copy starts: the last one takes what the group shares with it.
    if (m_lock.OthersRunning()) return;
    m_image->RemoveName();
    m_lock.RemoveFile();
}

void CGuiApp::Shutdown() {
    // The controller is not stopped.
    SavePlacements();
    m_dlg.IoDlg().hide();
    m_dlg.hide();
    m_peerServer.Close();
    LeaveGroup();
    RiCOSNT_endApplication(kExitCode);
}
