/*
 * Shows the I/O catalogue as a tree that fills the window. A double click goes out to the host as
 * an item number and changes nothing in the tree itself; new values come back through
 * SetItemState() into the model. Until SetHost() has given a host, double clicks are ignored.
 */
#include "host/app/IoDlg.h"

#include <QHeaderView>
#include <QResizeEvent>
#include <QStyleOptionViewItem>
#include <algorithm>

#include "host/app/PlacementStore.h"
#include "host/core/HostCore.h"

namespace {

// The pixels fit base units of 6 x 13: 198 * 6 / 4 = 297 and 186 * 13 / 8 = 302, rounded down.
constexpr int kWidth = 297;  // 198 x 186 dialog units
constexpr int kHeight = 302;
constexpr int kTopGroups[] = {1, 27, 54, 110};  // "Safety Circuit", "Control node", "Car node", "Floor nodes"

}  // namespace

CIoDlg::CIoDlg(QWidget* parent) : QDialog(parent), m_model(this), m_ioTree(this) {
    setWindowTitle("IO");
    m_ioTree.setModel(&m_model);
    m_ioTree.setHeaderHidden(true);
    m_ioTree.setRootIsDecorated(true);
    // Wide enough for the two 16-pixel images the model may put side by side.
    m_ioTree.setIconSize(QSize(32, 16));
    // Measured after the model and icon size are set, since the result depends on both; frame and
    // scroll bar take their room from the same width.
    const int width = std::max(
        kWidth, WidestItem() + 2 * m_ioTree.frameWidth() + m_ioTree.style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    resize(width, kHeight);
    m_ioTree.setGeometry(0, 0, width, kHeight);
    for (const int item : kTopGroups) m_ioTree.expand(m_model.IndexOf(item));
    connect(&m_ioTree, &QTreeView::clicked, this, &CIoDlg::OnClickTree);
    connect(&m_ioTree, &QTreeView::doubleClicked, this, &CIoDlg::OnDblclkTree);
}

// The room the widest item needs with its indentation, whether its group is expanded or not.
int CIoDlg::WidestItem() const {
    QStyleOptionViewItem option;
    option.initFrom(&m_ioTree);
    option.font = m_ioTree.font();
    option.decorationSize = m_ioTree.iconSize();
    option.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
    int widest = 0;
    for (int item = 1; item <= IoCatalogue::kItemCount; ++item) {
        const QModelIndex index = m_model.IndexOf(item);
        if (!index.isValid()) continue;
        // An item directly below a top group has depth 2: with an indentation of 20 and a hint of
        // 180 it needs 220.
        int depth = 1;  // the root is decorated
        for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) ++depth;
        const int needed = depth * m_ioTree.indentation() + m_ioTree.itemDelegate()->sizeHint(option, index).width();
        widest = std::max(widest, needed);
    }
    return widest;
}

// A null host unlinks the tree but leaves the caption as it was.
void CIoDlg::SetHost(CHostCore* host) {
    m_host = host;
    if (host != nullptr) setWindowTitle(QString("IO - %1").arg(host->InstanceNo()));
}

// A click leaves no row selected or current.
void CIoDlg::OnClickTree(const QModelIndex&) {
    m_ioTree.clearSelection();
    m_ioTree.setCurrentIndex(QModelIndex());
}

void CIoDlg::OnDblclkTree(const QModelIndex& index) {
    if (m_host != nullptr) m_host->ToggleIoItem(CIoTreeModel::Item(index));
}

void CIoDlg::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    KeepPlace(*this);
}

void CIoDlg::resizeEvent(QResizeEvent* event) {
    // No layout manages the tree, so it has to follow the window's size here.
    m_ioTree.setGeometry(0, 0, event->size().width(), event->size().height());
    QDialog::resizeEvent(event);
}
