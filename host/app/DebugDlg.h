// The debug window: every trace line the host takes, with the time of day, the newest at the top. A free
// top-level window; its close box only hides it, and the list fills whether it is shown or not.
#pragma once

#include <QDialog>
#include <QTreeView>

#include "host/app/DebugListModel.h"

class CDebugDlg : public QDialog {
public:
    explicit CDebugDlg(QWidget* parent = nullptr);

    // The caption "Debug - n".
    void SetInstance(int instance);
    // A line at the top with the current local time.
    void AddLine(const std::string& text);

    CDebugListModel& Model() { return m_model; }
    // Wide enough for any time of day "hh:mm:ss" in the list's font, with the item margins.
    int TimeColumnWidth() const;
    QTreeView& List() { return m_list; }

protected:
    void resizeEvent(QResizeEvent* event) override;  // OnSize
    void changeEvent(QEvent* event) override;        // a new font or style sizes the time column again

private:
    void FitColumns();

    CDebugListModel m_model;
    QTreeView m_list;  // list 1077 in report view
};
