// The debug window: every trace line the host takes, with the time of day it came, the newest at the top. A
// free top-level window; its close box only hides it. The lines that come while it is hidden are kept and
// listed when it shows (see CDebugLineQueue).
#pragma once

#include <QDialog>
#include <QTreeView>
#include <functional>

#include "host/app/DebugListModel.h"

class CDebugDlg : public QDialog {
public:
    explicit CDebugDlg(QWidget* parent = nullptr);

    // The caption "Debug - n".
    void SetInstance(int instance);
    // A line at the top with the local time it came.
    void AddLine(const std::tm& time, const std::string& text);
    // Told when the window shows (true) and hides (false).
    void SetOnShown(std::function<void(bool)> onShown) { m_onShown = std::move(onShown); }

    CDebugListModel& Model() { return m_model; }
    // Wide enough for any time of day "hh:mm:ss" in the list's font, with the item margins.
    int TimeColumnWidth() const;
    QTreeView& List() { return m_list; }

protected:
    void resizeEvent(QResizeEvent* event) override;  // OnSize
    void changeEvent(QEvent* event) override;        // a new font or style sizes the time column again
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FitColumns();
    int DefaultWidth() const;
    // The column width that shows a text of that width whole.
    int ColumnWidthFor(int textWidth) const;
    void WidenFor(int firstRow, int lastRow);

    CDebugListModel m_model;
    QTreeView m_list;  // list 1077 in report view
    std::function<void(bool)> m_onShown;
    int m_widestMessage = 0;  // the column width the widest message listed needs
};
