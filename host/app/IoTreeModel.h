// The I/O tree's catalogue and values as a model for a tree view. Its values are a copy of the host's,
// kept on the GUI thread.
#pragma once

#include <QAbstractItemModel>
#include <QPixmap>
#include <array>
#include <vector>

#include "host/core/IoTree.h"

class CIoTreeModel : public QAbstractItemModel {
public:
    explicit CIoTreeModel(QObject* parent = nullptr);

    // The catalogue item of an index; 0 for the invisible root.
    static int Item(const QModelIndex& index);
    QModelIndex IndexOf(int item) const;
    const CIoItemState& State(int item) const { return m_states[static_cast<size_t>(item)]; }
    void SetState(int item, const CIoItemState& state);

    QModelIndex index(int row, int column, const QModelIndex& parent) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex& parent) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QPixmap Decoration(int item) const;

    std::array<std::vector<int>, IoCatalogue::kItemCount + 1> m_children;  // by parent item, 0 the root
    std::array<int, IoCatalogue::kItemCount + 1> m_row{};                  // row of an item under its parent
    std::array<CIoItemState, IoCatalogue::kItemCount + 1> m_states{};
    std::array<QPixmap, IoImage::kImageCount> m_images;
};
