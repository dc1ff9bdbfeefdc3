/*
 * Presents the I/O catalogue to a Qt tree view. Every index carries its item's number as internal
 * id, with 0 standing for the invisible root, so that Qt's calls turn into plain table look-ups.
 * The constructor builds the child lists, rows and images; from then on only the states change,
 * through SetState(), and the view needs no signals about added or removed rows.
 */
#include "host/app/IoTreeModel.h"

#include <QPainter>

#include "host/app/Icons.h"

namespace {

// There is no range check: callers pass a catalogue number or 0.
const CIoItemDef& Def(int item) { return IoCatalogue::Items()[static_cast<size_t>(item)]; }

// The image an overlay number stands for.
constexpr uint8_t kOverlayImages[] = {0, IoImage::kInputOn, IoImage::kChainSummary, IoImage::kOutputOn};
constexpr int kImageSize = 16;

}  // namespace

CIoTreeModel::CIoTreeModel(QObject* parent) : QAbstractItemModel(parent) {
    const CIoTreeValues initial;
    for (int item = 1; item <= IoCatalogue::kItemCount; ++item) {
        if (!IoCatalogue::IsItem(item)) continue;
        // The list's length before the append is the item's row: the third child finds two
        // siblings and gets row 2. Top items collect under parent 0.
        auto& siblings = m_children[Def(item).parent];
        m_row[static_cast<size_t>(item)] = static_cast<int>(siblings.size());
        siblings.push_back(item);
        m_states[static_cast<size_t>(item)] = initial.Item(item);
    }
    // Made once, because Decoration() runs again whenever the view asks for a row's picture.
    for (int image = 0; image < IoImage::kImageCount; ++image)
        m_images[static_cast<size_t>(image)] = Icons::IoImage(image);
}

int CIoTreeModel::Item(const QModelIndex& index) { return index.isValid() ? static_cast<int>(index.internalId()) : 0; }

// A number that is no item gives an invalid index. parent() relies on that for the top items,
// whose parent is the root.
QModelIndex CIoTreeModel::IndexOf(int item) const {
    if (!IoCatalogue::IsItem(item)) return {};
    return createIndex(m_row[static_cast<size_t>(item)], 0, static_cast<quintptr>(item));
}

void CIoTreeModel::SetState(int item, const CIoItemState& state) {
    // An unchanged state ends here and costs the view no repaint.
    if (!IoCatalogue::IsItem(item) || m_states[static_cast<size_t>(item)] == state) return;
    m_states[static_cast<size_t>(item)] = state;
    const QModelIndex changed = IndexOf(item);
    // Only the picture depends on the state; the text comes from the catalogue.
    Q_EMIT dataChanged(changed, changed, {Qt::DecorationRole});
}

QModelIndex CIoTreeModel::index(int row, int column, const QModelIndex& parent) const {
    const auto& siblings = m_children[static_cast<size_t>(Item(parent))];
    if (column != 0 || row < 0 || row >= static_cast<int>(siblings.size())) return {};
    return createIndex(row, 0, static_cast<quintptr>(siblings[static_cast<size_t>(row)]));
}

QModelIndex CIoTreeModel::parent(const QModelIndex& child) const { return IndexOf(Def(Item(child)).parent); }

int CIoTreeModel::rowCount(const QModelIndex& parent) const {
    // By Qt's convention only column 0 has children.
    return parent.column() > 0 ? 0 : static_cast<int>(m_children[static_cast<size_t>(Item(parent))].size());
}

int CIoTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant CIoTreeModel::data(const QModelIndex& index, int role) const {
    const int item = Item(index);
    if (item == 0) return {};
    if (role == Qt::DisplayRole) return QString::fromLatin1(Def(item).text);
    if (role == Qt::DecorationRole) return Decoration(item);
    return {};
}

// The state image (when the item has one) beside the item's image with its overlay on top.
QPixmap CIoTreeModel::Decoration(int item) const {
    const CIoItemState& state = m_states[static_cast<size_t>(item)];
    const bool hasState = state.stateImage != IoStateImage::kNone;
    // With a state image the pixmap is 32 x 16, the state at x = 0 and the item at 16; without one
    // it is 16 x 16 and the item moves to 0.
    QPixmap pixmap(hasState ? 2 * kImageSize : kImageSize, kImageSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    int x = 0;
    if (hasState) {
        painter.drawPixmap(0, 0, m_images[state.stateImage]);
        x = kImageSize;
    }
    painter.drawPixmap(x, 0, m_images[Def(item).image]);
    // The bound keeps a number beyond the table from being looked up. Overlay 2, for example, lays
    // the chain summary's cross over the item's image, so it has to be drawn after it.
    if (state.overlay != IoOverlay::kNone && state.overlay < std::size(kOverlayImages)) {
        painter.drawPixmap(x, 0, m_images[kOverlayImages[state.overlay]]);
    }
    return pixmap;
}
