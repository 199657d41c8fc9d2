/*
 * Holds the values of a grid in one of two shapes, a list of value rows or a set of text columns,
 * and answers the Qt model calls from the shape handed over last. by_column_ tells which: set_rows
 * and set_columns each switch it, empty the other shape and reset the model around the change, so
 * the readers never mix the two. A text column is one long string with the running end of each
 * text beside it, and a cell is cut out of it as a view.
 */
#include "kit/report/report_memory_rows.h"

#include "kit/report/report_screen.h"

namespace kavon::kit {

void text_column::reserve(qsizetype rows, qsizetype chars)
{
    ends_.reserve(size_t(rows));
    chars_.reserve(chars);
}

void text_column::append(QStringView text)
{
    chars_.append(text);
    // The end of one text is the start of the next: "ab", "" and "cde" give the ends 2, 2 and 5,
    // so row 1 is empty and row 2 is the three characters from 2 on.
    ends_.push_back(chars_.size());
}

QStringView text_column::at(qsizetype row) const
{
    if (row < 0 || row >= size())
        return {};
    const qsizetype from = row == 0 ? 0 : qsizetype(ends_[size_t(row) - 1]);
    return QStringView(chars_).sliced(from, qsizetype(ends_[size_t(row)]) - from);
}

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
    if (parent.isValid())
        return 0;
    if (by_column_)
        return columns_.empty() ? 0 : int(columns_.front().size());
    return int(rows_.size());
}

int report_memory_rows::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(names_.size());
}

QVariant report_memory_rows::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole) || index.row() >= rowCount())
        return {};
    if (by_column_) {
        // The row count comes from the first column alone, so a later column may be shorter; its
        // absent cells give an invalid value.
        if (size_t(index.column()) >= columns_.size() || index.row() >= columns_[size_t(index.column())].size())
            return {};
        return text(index.row(), index.column()).toString();
    }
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
    columns_.clear();
    by_column_ = false;
    endResetModel();
}

void report_memory_rows::set_columns(std::vector<text_column> columns)
{
    beginResetModel();
    columns_ = std::move(columns);
    // Swapped with an empty vector rather than cleared, since clear() would keep the old rows'
    // capacity allocated.
    std::vector<QVariantList>().swap(rows_);
    by_column_ = true;
    endResetModel();
}

QStringView report_memory_rows::text(int row, int column) const
{
    if (!by_column_ || column < 0 || size_t(column) >= columns_.size())
        return {};
    return columns_[size_t(column)].at(row);
}

} // namespace kavon::kit
