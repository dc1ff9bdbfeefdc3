// The inspection-handle ("IH") and recall-handle ("RH") panels: small tool windows owned by the main window
// that show their handle's buttons and turn clicks into the handle's actions. Closing one only hides it.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <array>
#include <functional>
#include <memory>

#include "host/core/HandleHost.h"
#include "host/core/HandlePanels.h"

class CHostCore;

class CHandleDlg : public QDialog {
public:
    using SoundFn = CHostHandleLink::SoundFn;

    // The host whose inputs the handle sets, and how it plays the alarm sound; a null host unlinks it.
    void SetHost(CHostCore* host, SoundFn playSound);
    // Moves the panel to its place beside the main window, whose upper left corner is at `mainPos`.
    void PlaceBeside(const QPoint& mainPos);
    virtual CHandlePanel& Panel() = 0;

protected:
    CHandleDlg(const char* caption, QSize size, QPoint offset, QWidget* parent);

    void paintEvent(QPaintEvent* event) override;  // OnPaint
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // However the panel is hidden, it lets go of what the mouse holds, as the mouse's release would.
    void hideEvent(QHideEvent* event) override;
    void reject() override;  // the Escape key closes the panel as its close box does
    virtual void OnClose() = 0;

private:
    std::array<QPixmap, HandlePicture::kInspectionCount> m_pictures;
    std::unique_ptr<CHostHandleLink> m_link;
    QPoint m_offset;
};

class CIhDlg : public CHandleDlg {
public:
    static constexpr const char* kCaption = "IH";

    explicit CIhDlg(QWidget* parent);
    CIhPanel& Panel() override { return m_panel; }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;  // a second press

private:
    void OnClose() override { m_panel.OnClose(); }

    CIhPanel m_panel;
};

class CRhDlg : public CHandleDlg {
public:
    static constexpr const char* kCaption = "RH";

    explicit CRhDlg(QWidget* parent);
    CRhPanel& Panel() override { return m_panel; }
    // Command 32776: the panel is shown and recall operation chosen.
    void ShowPanel();

protected:
    // No double-click handling: the second press of a double click is lost, its release still comes.
    void mouseDoubleClickEvent(QMouseEvent*) override {}

private:
    void OnClose() override { m_panel.OnClose(); }

    CRhPanel m_panel;
};
