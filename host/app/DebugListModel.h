// The debug list as a Qt model: column 0 "Time", column 1 "Message" (decoded from Windows-1252), the newest
// line in row 0.
#pragma once

#include <QAbstractTableModel>

#include "host/core/DebugLog.h"

class CDebugListModel : public QAbstractTableModel {
public:
    static constexpr int kTimeColumn = 0;
    static constexpr int kMessageColumn = 1;

    explicit CDebugListModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void AddLine(const std::tm& now, const std::string& text);
    const CDebugLog& Log() const { return m_log; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    CDebugLog m_log;
};
