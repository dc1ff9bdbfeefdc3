/*
 * Presents a bounded log as a two-column table and brackets each change with the begin and end
 * calls that keep attached views in step.
 */
#include "host/app/DebugListModel.h"

#include "host/app/Cp1252.h"

namespace {

constexpr int kColumns = 2;
constexpr const char* kHeaders[kColumns] = {"Time", "Message"};

}  // namespace

void CDebugListModel::AddLine(const std::tm& now, const std::string& text) {
    // A full log first loses its last row as a separate removal, so the row counts views track
    // stay right: with 3 lines, row 2 goes, then the new line enters at row 0.
    if (m_log.Full()) {
        const int last = static_cast<int>(m_log.Count()) - 1;
        beginRemoveRows(QModelIndex(), last, last);
        m_log.DropOldest();
        endRemoveRows();
    }
    beginInsertRows(QModelIndex(), 0, 0);
    m_log.Insert(now, text);
    endInsertRows();
}

int CDebugListModel::rowCount(const QModelIndex& parent) const {
    // Cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(m_log.Count());
}

int CDebugListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant CDebugListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || static_cast<size_t>(index.row()) >= m_log.Count()) {
        return {};
    }
    const CDebugLog::CLine& line = m_log.Line(static_cast<size_t>(index.row()));
    return index.column() == kTimeColumn ? QString::fromStdString(line.time) : Cp1252ToQString(line.text);
}

QVariant CDebugListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns) return {};
    return QString(kHeaders[section]);
}
