#include "host/app/IoDlg.h"

#include <QHeaderView>
#include <QResizeEvent>

#include "host/core/HostCore.h"

namespace {

constexpr int kWidth = 297;  // 198 x 186 dialog units
constexpr int kHeight = 302;
constexpr int kTopGroups[] = {1, 27, 54, 110};  // "Safety Circuit", "Control node", "Car node", "Floor nodes"

}  // namespace

CIoDlg::CIoDlg(QWidget* parent) : QDialog(parent), m_model(this), m_ioTree(this) {
    setWindowTitle("IO");
    resize(kWidth, kHeight);
    m_ioTree.setModel(&m_model);
    m_ioTree.setHeaderHidden(true);
    m_ioTree.setRootIsDecorated(true);
    m_ioTree.setIconSize(QSize(32, 16));
    m_ioTree.setGeometry(0, 0, kWidth, kHeight);
    for (const int item : kTopGroups) m_ioTree.expand(m_model.IndexOf(item));
    connect(&m_ioTree, &QTreeView::clicked, this, &CIoDlg::OnClickTree);
    connect(&m_ioTree, &QTreeView::doubleClicked, this, &CIoDlg::OnDblclkTree);
}

void CIoDlg::SetHost(CHostCore* host) {
    m_host = host;
    if (host != nullptr) setWindowTitle(QString("IO - %1").arg(host->InstanceNo()));
}

void CIoDlg::OnClickTree(const QModelIndex&) {
    m_ioTree.clearSelection();
    m_ioTree.setCurrentIndex(QModelIndex());
}

void CIoDlg::OnDblclkTree(const QModelIndex& index) {
    if (m_host != nullptr) m_host->ToggleIoItem(CIoTreeModel::Item(index));
}

void CIoDlg::resizeEvent(QResizeEvent* event) {
    m_ioTree.setGeometry(0, 0, event->size().width(), event->size().height());
    QDialog::resizeEvent(event);
}
