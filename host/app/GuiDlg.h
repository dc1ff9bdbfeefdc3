// The main window: the operating panel with its display, the landing and car panels of both sides, the
// shaft with the car and the car doors, the tool bar and the status panes. It shows the host's state
// (queued to its thread by CGuiView) and turns clicks into input changes of the host.
#pragma once

#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QStringList>
#include <QTimer>
#include <QToolBar>
#include <array>
#include <functional>
#include <memory>

#include "host/app/AlarmDlg.h"
#include "host/app/DebugDlg.h"
#include "host/app/DisplayPainter.h"
#include "host/app/GuiView.h"
#include "host/app/HandleDlg.h"
#include "host/app/IoDlg.h"
#include "host/app/PanelInput.h"
#include "host/app/PictureTable.h"
#include "host/app/SerialPort.h"
#include "host/app/SettingsDlg.h"
#include "host/app/SoundPlayer.h"
#include "host/core/AlarmDispatch.h"
#include "host/core/Notices.h"
#include "host/core/PanelState.h"
#include "host/core/TerminalOutput.h"
#include "host/core/UserMessages.h"

class CHostCore;

class CGuiDlg : public QDialog {
public:
    static constexpr const char* kCaption = "VelloMarin-GUI v1.0";
    static constexpr const char* kBanner = "Vellomarin hydraulic elevator simulator";

    explicit CGuiDlg(QWidget* parent = nullptr);
    ~CGuiDlg() override;

    // The host whose state the window shows and whose inputs its clicks change.
    void AttachHost(CHostCore* host);
    CGuiView& View() { return m_view; }
    CIoDlg& IoDlg() { return *m_pIoDlg; }
    CDebugDlg& DebugDlg() { return *m_pDebugDlg; }
    CRhDlg& RhDlg() { return *m_pRhDlg; }
    CIhDlg& IhDlg() { return *m_pIhDlg; }
    CSettingsDlg& SettingsDlg() { return *m_pSettingsDlg; }
    CUserMsgDlg& UserMsgDlg() { return *m_pUserMsgDlg; }
    CSerialPort& SerialPort() { return m_serialPort; }
    // Shows what went wrong during the start-up, with what the window found while it was built, in one
    // message box that holds nothing (no window waits for it), and lists it in the debug window.
    void ReportProblems(const QStringList& problems);
    // A message of the window's parts once the copy runs: the program's log and the debug window.
    void Report(const std::string& text);
    // Runs when the window is closed (close button, Escape, command 32771); without one it just closes.
    void SetShutdown(std::function<void()> shutdown) { m_shutdown = std::move(shutdown); }

    // What the window shows, for its painting and for tests.
    const CPanelState& Panel() const { return m_panel; }
    const CFloorNodeMap& FloorNodes() const { return m_floorNodes; }
    const CDisplaySnapshot& Display() const { return m_display; }
    QString StatusPaneText(int index) const { return m_statusPanes[static_cast<size_t>(index)]->text(); }
    CPanelInput& Input() { return m_input; }
    // The display as the window paints it.
    const QImage& DisplayImage() const { return m_displayImage; }

    // The host's changes, on the window's thread.
    void SetOutput(uint32_t point, int32_t value);
    void SetIoItem(int item, const CIoItemState& state);
    void DrawDisplayText(const CDisplaySnapshot& display);
    void SetStatus(uint8_t floor, uint8_t direction, uint8_t zone);
    void SetCarPosition(int32_t height);
    void SetDoorPosition(uint8_t side, int32_t opening);
    void LoadFloorNodes(const CFloorNodeMap& nodes);
    // The trace lines that came for the debug list.
    void TakeDebugLines();
    void WriteTerminal(const std::string& text);
    void HandleAlarmRecord(const CAlarmRecord& record);
    void PlaySoundResource(uint16_t sound) { m_sounds.PlaySoundResource(sound); }
    void StopSounds() { m_sounds.StopAll(); }

    // Commands.
    void OnClose();
    void OnLoadSetup();
    void OnShowIo();
    void OnShowDebug();
    void OnShowSettings();
    void OnShowRh();
    void OnShowIh();
    void OnAbout();
    // Timer 1 (kAlarmTimer) ticks every kAlarmTimerTickMs while the alarm-message window waits to show.
    static constexpr int kAlarmTimer = 1;
    static constexpr int kAlarmTimerTickMs = 100;
    void OnTimer(int id);

protected:
    void paintEvent(QPaintEvent* event) override;  // OnPaint
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;  // a new palette, style or font paints everything anew
    void reject() override;                    // the Escape key, command 2

private:
    // Report, for the window's parts; only called once the window is built.
    CReport Reporter() {
        return [this](const std::string& text) { Report(text); };
    }
    void CreateToolBar();
    void OnAlarmTimer() { OnTimer(kAlarmTimer); }
    void CreateStatusPanes();
    void ShowStatusPanes();
    // A lasting failure in pane 1067 in place of the banner, until it ends.
    void Notice(CNotices::Kind kind, const std::string& text);
    void DrawFrames(QPainter& painter) const;
    void DrawFloorNumbers(QPainter& painter) const;
    void DrawDoorFrame(QPainter& painter) const;
    void DrawShaft(QPainter& painter) const;
    void DrawPictures(QPainter& painter, const QRect& region) const;
    void DrawFloorLabels(QPainter& painter) const;
    void PaintBackground();
    void PaintDisplayImage();
    template <class Visit>
    static void ForEachPicture(const CPanelState& panel, Visit visit);
    // Repaints the pictures that differ from `before`, and the display when its back light changed.
    void RepaintChanged(const CPanelState& before);

    CPictureTable m_pictures;
    CPanelState m_panel;
    CFloorNodeMap m_floorNodes;
    CDisplaySnapshot m_display;
    QImage m_displayImage;  // painted when the display changes
    QPixmap m_background;   // painted once, and again when the floor labels change
    CPanelInput m_input;
    CDisplayPainter m_displayPainter;
    QFont m_labelFont;  // "Arial", 13 pixels
    QToolBar* m_toolBar;
    std::array<QLabel*, 5> m_statusPanes{};
    QString m_statusText;
    QString m_spareText;
    CNotices m_notices;
    std::unique_ptr<CIoDlg> m_pIoDlg;  // a top-level window of its own
    QStringList m_startProblems;       // found while the window is built, before it can show them
    CSerialPort m_serialPort;          // the terminal's and the alarm device's
    CTerminalOutput m_terminal;
    CUserMsgDlg* m_pUserMsgDlg;  // owned by the window, like the settings window
    CSettingsDlg* m_pSettingsDlg;
    std::unique_ptr<CDebugDlg> m_pDebugDlg;  // a top-level window of its own
    CRhDlg* m_pRhDlg;                        // the handle panels: tool windows owned by the window
    CIhDlg* m_pIhDlg;
    CUserMessages m_userMessages;
    CAlarmDispatch m_alarmDispatch;
    QTimer m_alarmTimer;
    CSoundPlayer m_sounds;
    CGuiView m_view;
    CHostCore* m_host = nullptr;
    std::function<void()> m_shutdown;
};

// The one main window; set before it runs and never changed.
extern CGuiDlg* mainDlg;
