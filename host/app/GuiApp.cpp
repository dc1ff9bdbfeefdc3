#include "host/app/GuiApp.h"

#include <QApplication>
#include <QMessageBox>

#include "framework/RiCOSNT.h"
#include "framework/RiCOxf.h"
#include "framework/RiCTask.h"
#include "framework/RiCTimer.h"
#include "host/app/PlacementStore.h"
#include "host/app/StartUp.h"
#include "host/core/InstanceLock.h"
#include "host/core/IoPoints.h"
#include "host/core/WindowPlacement.h"

namespace {

constexpr int kFrameworkPort = 6423;

// The shared image's size is checked at most this often, when the controller's loop wakes (for a record,
// a tick or an event); after kHousekeepingIdleMs without a wake-up it wakes for the check alone.
constexpr std::chrono::milliseconds kHousekeepingPeriod{1000};
constexpr int kHousekeepingIdleMs = 2000;

void Warn(const QString& text) {
    HostLog(text.toStdString());
    QMessageBox::warning(nullptr, CGuiApp::kTitle, text);
}

}  // namespace

CGuiApp::CGuiApp()
    : m_peerServer([this](const CWireRecord& record) { OnRecord(record); }, [this] { AfterPeerWake(); },
                   kHousekeepingIdleMs),
      m_peerSender(CPeerServer::SocketPaths()) {}

// The listener's thread reaches the host core: it ends before the core does.
CGuiApp::~CGuiApp() { m_peerServer.Close(); }

int CGuiApp::InitInstance() {
    mainDlg = &m_dlg;
    if (!OnInitDialog()) return static_cast<int>(kExitCode);
    m_dlg.show();
    m_dlg.ReportProblems(m_startProblems);
    // Records are taken from here on, as the window's event loop would have taken them.
    m_lastHousekeeping = std::chrono::steady_clock::now();
    m_peerServer.Start();
    QApplication::exec();
    Shutdown();
}

bool CGuiApp::OnInitDialog() {
    m_instanceNo = AssignInstanceNumber();
    if (m_instanceNo == 0) {
        // No number: neither the controller nor any block of the image is touched.
        HostLog(kTooMany);
        QMessageBox::information(nullptr, kTitle, kTooMany);
        return false;
    }
    StartController();
    m_core->LoadFloorNodes();
    m_core->SetStatus(1, 3, 1);
    m_dlg.StopSounds();
    m_startProblems = FinishStartUp(m_dlg, *m_core);
    m_dlg.SetShutdown([this] { Shutdown(); });
    return true;
}

int8_t CGuiApp::AssignInstanceNumber() {
    CInstanceLock lock;
    std::string error;
    if (!lock.Acquire(error)) Warn(QString::fromStdString(error + "; two copies started together may clash"));
    bool running[HostIo::kLastInstance + 1] = {};
    for (int8_t n = HostIo::kFirstInstance; n <= HostIo::kLastInstance; ++n) running[n] = CPeerServer::IsRunning(n);
    const int8_t instance = ChooseInstanceNumber([&running](int8_t n) { return running[n]; });
    if (instance == 0) return 0;

    QString listenError;
    if (m_peerServer.Listen(instance, listenError)) {
        m_peerSender.SetOwn(instance, &m_peerServer.Listener(),
                            [this](const CWireRecord& record) { OnRecord(record); });
    } else {
        Warn(QString("Instance %1 cannot listen for the other copies: %2").arg(instance).arg(listenError));
    }
    m_image = CSharedIoImage::OpenShared(error);
    if (!m_image) {
        Warn(QString::fromStdString(error + "; this copy runs with an image of its own"));
        m_image = CSharedIoImage::CreateLocal();
    }
    const bool first = std::none_of(std::begin(running), std::end(running), [](bool r) { return r; });
    if (first) m_image->ClearAll();
    m_image->ClearForStart(instance);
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

// Another process may have shrunk the shared image: restored, it is reported; lost, the copy cannot go on.
void CGuiApp::OnHousekeeping() {
    m_lastHousekeeping = std::chrono::steady_clock::now();
    std::string report;
    switch (m_image->CheckSize(report)) {
    case CSharedIoImage::SizeCheck::Intact:
        break;
    case CSharedIoImage::SizeCheck::Restored:
        HostLog(report);
        break;
    case CSharedIoImage::SizeCheck::Failed:
        HostLog(report + ": this copy ends");
        RiCOSNT_endApplication(CSharedIoImage::kImageLostExit);
        break;
    }
}

void CGuiApp::OnRecord(const CWireRecord& record) { m_core->OnRecord(record); }

void CGuiApp::AfterPeerWake() {
    if (std::chrono::steady_clock::now() - m_lastHousekeeping >= kHousekeepingPeriod) OnHousekeeping();
}

void CGuiApp::Shutdown() {
    // The controller is not stopped.
    CPlacementStore().SaveAll(PlacedWindows(m_dlg));
    m_dlg.IoDlg().hide();
    m_dlg.hide();
    m_peerServer.Close();
    RiCOSNT_endApplication(kExitCode);
}
