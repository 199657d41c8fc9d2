#include "kit/report/report_memory_rows.h"

#include "kit/report/report_screen.h"

namespace kavon::kit {

report_memory_rows::report_memory_rows(const std::vector<report_column>& columns, QObject* parent)
    : QAbstractTableModel(parent)
{
    for (const report_column& c : columns) {
        captions_ << c.caption;
        names_ << c.name;
    }
}

int report_memory_rows::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int report_memory_rows::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(names_.size());
}

QVariant report_memory_rows::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole) || index.row() >= int(rows_.size()))
        return {};
    return rows_[size_t(index.row())].value(index.column());
}

QVariant report_memory_rows::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= int(names_.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return captions_.at(section);
    if (role == Qt::UserRole)
        return names_.at(section);
    return {};
}

void report_memory_rows::set_rows(std::vector<QVariantList> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

} // namespace kavon::kit
