// The I/O tree window: every point of the simulated elevator grouped as the hardware is built, with its
// value, and a double-click that switches an input.
#pragma once

#include <QDialog>
#include <QTreeView>

#include "host/app/IoTreeModel.h"

class CHostCore;

class CIoDlg : public QDialog {
public:
    explicit CIoDlg(QWidget* parent = nullptr);

    // The host the double-click reaches, and the caption "IO - n".
    void SetHost(CHostCore* host);
    CIoTreeModel& Model() { return m_model; }
    QTreeView& Tree() { return m_ioTree; }

    // A value of the host's I/O tree changed.
    void SetItemState(int item, const CIoItemState& state) { m_model.SetState(item, state); }

    void OnClickTree(const QModelIndex& index);
    void OnDblclkTree(const QModelIndex& index);

protected:
    void resizeEvent(QResizeEvent* event) override;  // OnSize
    void hideEvent(QHideEvent* event) override;

private:
    int WidestItem() const;

    CIoTreeModel m_model;
    QTreeView m_ioTree;
    CHostCore* m_host = nullptr;
};
