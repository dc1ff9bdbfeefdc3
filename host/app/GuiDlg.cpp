/*
 * Builds the main window's parts and carries state through them in both directions. Changes of the
 * host come in through the setters, which copy m_panel, change it and repaint only what differs
 * from the copy; mouse events reach m_input and are repainted the same way. Failures reported by
 * the parts go to the log and the debug window, and lasting ones also take the first status pane.
 * Closing by button, command or Escape ends in OnClose. The host is attached after construction,
 * so until AttachHost runs m_host is null.
 */
#include "host/app/GuiDlg.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QMouseEvent>
#include <utility>

#include "host/app/AboutDlg.h"
#include "host/app/Commands.h"
#include "host/app/Icons.h"
#include "host/app/PanelLayout.h"
#include "host/app/SetupLoader.h"
#include "host/core/HostCore.h"
#include "host/core/IoPoints.h"

CGuiDlg* mainDlg = nullptr;

namespace {

struct CToolCommand {
    int command;
    const char* help;
    void (CGuiDlg::*handler)();
};

// Joins a command number to its text and handler. CreateToolBar looks up each number of
// Command::kToolBar here, and one without an entry becomes a separator, so a command left out of
// this table shows as a gap and not as an error.
constexpr CToolCommand kToolCommands[] = {
    {Command::kExit, "Exit", &CGuiDlg::OnClose},
    {Command::kLoadSetup, "Load setup file", &CGuiDlg::OnLoadSetup},
    {Command::kShowIo, "Show IO", &CGuiDlg::OnShowIo},
    {Command::kShowDebug, "Show debug window", &CGuiDlg::OnShowDebug},
    {Command::kShowSettings, "Settings", &CGuiDlg::OnShowSettings},
    {Command::kShowRh, "Show recall handle", &CGuiDlg::OnShowRh},
    {Command::kShowIh, "Show inspection handle", &CGuiDlg::OnShowIh},
    {Command::kAbout, "About", &CGuiDlg::OnAbout},
};

// Showing a secondary window only makes it visible (and brings it to the front).
void ShowAndRaise(QWidget& window) {
    window.show();
    window.raise();
}

const CToolCommand* FindCommand(int command) {
    for (const CToolCommand& entry : kToolCommands) {
        if (entry.command == command) return &entry;
    }
    return nullptr;
}

}  // namespace

// Members are built in the order the header declares them, whatever the order of this list.
// m_panel and m_floorNodes therefore exist before m_input is given them, and the serial port
// before the terminal and the alarm dispatch that use it. Moving a declaration can hand a part
// something not yet built.
CGuiDlg::CGuiDlg(QWidget* parent)
    : QDialog(parent),
      m_input(m_panel, m_floorNodes, [this](uint16_t sound) { PlaySoundResource(sound); }),
      m_labelFont("Arial"),
      m_toolBar(new QToolBar(this)),
      m_statusText(kBanner),
      m_pIoDlg(std::make_unique<CIoDlg>()),
      m_serialPort(CSerialPort::DevicesFromIni([this](const std::string& text) {
          // Report cannot be used here: it reaches m_view, which is built later. The text is
          // logged at once and kept in m_startProblems, declared ahead of m_serialPort for this,
          // until ReportProblems shows it.
          HostLog(text);
          m_startProblems << QString::fromStdString(text);
      })),
      m_terminal(m_serialPort, Reporter()),
      m_pUserMsgDlg(new CUserMsgDlg(this)),
      m_pSettingsDlg(new CSettingsDlg(m_terminal, this)),
      m_pDebugDlg(std::make_unique<CDebugDlg>()),
      m_pRhDlg(new CRhDlg(this)),
      m_pIhDlg(new CIhDlg(this)),
      m_userMessages(CUserMessages::kFileName, Reporter()),
      m_alarmDispatch(m_serialPort, m_userMessages,
                      {[this] { PlaySoundResource(CSoundPlayer::kAlarmRecord); },
                       [this](const CAlarmMessage& message) { m_pUserMsgDlg->ShowAlarm(message); },
                       [this] { ShowAndRaise(*m_pUserMsgDlg); },
                       [this](const std::string& loss) { Notice(CNotices::kAlarmRecordLost, loss); }},
                      Reporter()),
      m_sounds(this),
      m_view(*this) {
    setWindowTitle(kCaption);
    setWindowIcon(Icons::AppIcon());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // Fixed before the status panes are created and the window is centred, since both work from
    // its current size.
    setFixedSize(PanelLayout::kClientWidth, PanelLayout::kClientHeight);
    // Without tracking Qt sends moves only while a button is held. OnLButtonDown is given no
    // coordinates, so m_input has to hear of the moves before the press.
    setMouseTracking(true);
    m_labelFont.setPixelSize(13);
    m_labelFont.setWeight(QFont::Normal);
    CreateToolBar();
    CreateStatusPanes();
    m_terminal.SetOnFailure([this](const std::string& failure) { Notice(CNotices::kTerminalLinesDropped, failure); });
    m_input.CreateButtons();
    m_pSettingsDlg->SetOnTakeOver(
        [this](const CHostSettings& values) { m_view.DebugLines().SetLogging(LogsDebugLines(values)); });
    m_pDebugDlg->SetOnShown([this](bool shown) {
        m_view.DebugLines().SetShown(shown);
        if (shown) TakeDebugLines();
    });
    m_pSettingsDlg->SetValues(kStartSettings);
    m_alarmTimer.setInterval(kAlarmTimerTickMs);
    connect(&m_alarmTimer, &QTimer::timeout, this, &CGuiDlg::OnAlarmTimer);
    // Lamps are numbered from 1, so entry 0 of the layout's table is not used here.
    for (int lamp = 1; lamp <= PanelLamp::kCount; ++lamp) {
        m_panel.SetLamp(lamp, PanelLayout::Lamps()[static_cast<size_t>(lamp)].picture);
    }
    // Centred when created, so that the handle panels find the window where it will stand.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

// mainDlg is cleared only when it points to this window, so destroying another instance leaves it
// alone.
CGuiDlg::~CGuiDlg() {
    m_pDebugDlg->SetOnShown(nullptr);  // the view it reaches goes first
    if (mainDlg == this) mainDlg = nullptr;
}

// May be called with null: the parts are then detached too, and the return comes before the
// instance number is read from the host.
void CGuiDlg::AttachHost(CHostCore* host) {
    m_host = host;
    m_input.SetHost(host);
    m_pIoDlg->SetHost(host);
    const auto playSound = [this](uint16_t sound) { PlaySoundResource(sound); };
    m_pRhDlg->SetHost(host, playSound);
    m_pIhDlg->SetHost(host, playSound);
    if (host == nullptr) return;
    setWindowTitle(QString("VellomarinGUI - %1").arg(host->InstanceNo()));
    m_pDebugDlg->SetInstance(host->InstanceNo());
}

void CGuiDlg::ReportProblems(const QStringList& problems) {
    // The exchange empties the window's own list, so a second call does not show those problems
    // again. They stand before the caller's.
    const QStringList all = std::exchange(m_startProblems, {}) + problems;
    if (all.isEmpty()) return;
    // Goes to the debug window directly and not through Report, because the problems found during
    // construction were already logged when they occurred.
    for (const QString& problem : all) m_view.OnDebugLine(problem.toStdString());
    auto* box = new QMessageBox(QMessageBox::Warning, QCoreApplication::applicationName(), all.join("\n\n"),
                                QMessageBox::Ok, this);
    // show() returns at once, so nobody is left to delete the box; it deletes itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

void CGuiDlg::Report(const std::string& text) {
    HostLog(text);
    m_view.OnDebugLine(text);
}

void CGuiDlg::CreateToolBar() {
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->setMovable(false);
    for (const int command : Command::kToolBar) {
        const CToolCommand* entry = FindCommand(command);
        if (entry == nullptr) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction* action = m_toolBar->addAction(Icons::ToolButton(command), entry->help);
        action->setToolTip(entry->help);
        action->setStatusTip(entry->help);
        connect(action, &QAction::triggered, this, entry->handler);
    }
    // No layout places the tool bar. Its size hint depends on its buttons, so the geometry is set
    // after the last one is added.
    m_toolBar->setGeometry(0, 0, m_toolBar->sizeHint().width(), m_toolBar->sizeHint().height());
}

void CGuiDlg::CreateStatusPanes() {
    for (int index = 0; index < PanelLayout::kStatusPanes; ++index) {
        auto* pane = new QLabel(this);
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pane->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        const CPlace place = PanelLayout::StatusPane(index, width(), height());
        pane->setGeometry(place.x, place.y, place.width, place.height);
        m_statusPanes[static_cast<size_t>(index)] = pane;
    }
    // Comes after the loop because ShowStatusPanes writes to the panes without checking the
    // pointers.
    ShowStatusPanes();
}

// Panes 1067 and 1071 show their texts; 1068..1070 the last shown direction, floor and zone.
void CGuiDlg::ShowStatusPanes() {
    m_statusPanes[0]->setText(m_statusText);
    m_statusPanes[1]->setText(QString::fromStdString(m_panel.DirectionText()));
    m_statusPanes[2]->setText(QString::fromStdString(m_panel.FloorText()));
    m_statusPanes[3]->setText(QString::fromStdString(m_panel.ZoneText()));
    m_statusPanes[4]->setText(m_spareText);
}

void CGuiDlg::Notice(CNotices::Kind kind, const std::string& text) {
    m_notices.Set(kind, text);
    // The pane follows what m_notices holds as current, not the text just passed. When nothing is
    // current the banner returns and the tool tip is cleared.
    const std::string& current = m_notices.Current();
    m_statusText = current.empty() ? QString(kBanner) : QString::fromStdString(current);
    m_statusPanes[0]->setToolTip(current.empty() ? QString() : m_statusText);  // the pane may cut it
    ShowStatusPanes();
}

void CGuiDlg::SetOutput(uint32_t point, int32_t value) {
    // The copy must be taken before the change, since RepaintChanged finds what to repaint by
    // comparing it with m_panel. The other setters and the mouse handlers keep the same order.
    const CPanelState before = m_panel;
    m_panel.ApplyOutput(point, value, m_floorNodes);
    RepaintChanged(before);
}

void CGuiDlg::SetIoItem(int item, const CIoItemState& state) { m_pIoDlg->SetItemState(item, state); }

void CGuiDlg::DrawDisplayText(const CDisplaySnapshot& display) {
    // An unchanged text costs no painting. The null check lets the first call through even when
    // its text equals the initial, empty snapshot.
    if (display == m_display && !m_displayImage.isNull()) return;
    m_display = display;
    PaintDisplayImage();
    update(PanelLayout::kDisplayX, PanelLayout::kDisplayY, PanelLayout::kDisplayWidth, PanelLayout::kDisplayHeight);
}

void CGuiDlg::SetStatus(uint8_t floor, uint8_t direction, uint8_t zone) {
    const CPanelState before = m_panel;
    m_panel.ApplyStatus(floor, direction, zone);
    ShowStatusPanes();
    RepaintChanged(before);
}

void CGuiDlg::SetCarPosition(int32_t height) {
    const CPanelState before = m_panel;
    m_panel.SetCarPosition(height);
    RepaintChanged(before);
}

void CGuiDlg::SetDoorPosition(uint8_t side, int32_t opening) {
    const CPanelState before = m_panel;
    m_panel.SetDoorPosition(side, opening);
    RepaintChanged(before);
}

// The floor labels are part of the background.
void CGuiDlg::LoadFloorNodes(const CFloorNodeMap& nodes) {
    if (nodes == m_floorNodes && !m_background.isNull()) return;
    m_floorNodes = nodes;
    // Dropping the pixmap marks the background as out of date; the same null test above keeps an
    // equal map from being skipped while no background exists.
    m_background = QPixmap();
    update();
}

// The settings taken over when the settings window was last closed decide where the controller's
// trace and alarm records go; a trace line is kept or not as it comes (see CDebugLineQueue).
void CGuiDlg::TakeDebugLines() {
    for (const CDebugLineQueue::CLine& line : m_view.DebugLines().Take()) m_pDebugDlg->AddLine(line.time, line.text);
}

// The settings are read at each call, so a change applies from the next text on.
void CGuiDlg::WriteTerminal(const std::string& text) { m_terminal.Write(m_pSettingsDlg->Values(), text); }

void CGuiDlg::HandleAlarmRecord(const CAlarmRecord& record) {
    // Handled first, because the dispatch decides here whether a delay is running at all.
    m_alarmDispatch.Handle(m_pSettingsDlg->Values(), record);
    // Started anew with each record, so that the window's delay counts whole ticks from the last one.
    if (m_alarmDispatch.TimerRunning()) m_alarmTimer.start();
}

void CGuiDlg::OnTimer(int id) {
    if (id != kAlarmTimer) return;
    m_alarmDispatch.Advance(kAlarmTimerTickMs);
    if (!m_alarmDispatch.TimerRunning()) m_alarmTimer.stop();
}

// With the application's handler set, the call does not come back: Shutdown ends the process. The
// lines after it serve a window without a handler; the IO window has no parent, so it has to be
// hidden separately.
void CGuiDlg::OnClose() {
    if (m_shutdown) {
        m_shutdown();
        return;
    }
    m_pIoDlg->hide();
    hide();
}

void CGuiDlg::OnLoadSetup() {
    if (m_host != nullptr) SetupLoader::Run(this, *m_host);
}

void CGuiDlg::OnShowIo() {
    m_pIoDlg->show();
    m_pIoDlg->raise();
}

void CGuiDlg::OnShowDebug() { ShowAndRaise(*m_pDebugDlg); }

void CGuiDlg::OnShowSettings() { ShowAndRaise(*m_pSettingsDlg); }

void CGuiDlg::OnShowRh() { m_pRhDlg->ShowPanel(); }

void CGuiDlg::OnShowIh() { ShowAndRaise(*m_pIhDlg); }

void CGuiDlg::OnAbout() {
    CAboutDlg about(this);
    about.exec();
}

void CGuiDlg::mouseMoveEvent(QMouseEvent* event) {
    m_input.OnMouseMove(event->position().toPoint().x(), event->position().toPoint().y());
    QDialog::mouseMoveEvent(event);
}

void CGuiDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const CPanelState before = m_panel;
        m_input.OnLButtonDown();
        RepaintChanged(before);
    }
    QDialog::mousePressEvent(event);
}

// Qt delivers the second press of a quick pair as a double click instead of a press. Without
// forwarding it, m_input would see a release with no press before it.
void CGuiDlg::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void CGuiDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const CPanelState before = m_panel;
        m_input.OnLButtonUp();
        RepaintChanged(before);
    }
    QDialog::mouseReleaseEvent(event);
}

// Does not call QDialog::closeEvent, which would call reject() on a visible dialog and so run
// OnClose a second time.
void CGuiDlg::closeEvent(QCloseEvent* event) {
    OnClose();
    event->accept();
}

// QDialog's own reject() would only hide the dialog, leaving the shutdown handler unrun.
void CGuiDlg::reject() { OnClose(); }
