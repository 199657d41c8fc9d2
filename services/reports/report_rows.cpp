#include "services/reports/report_rows.h"

#include <QAbstractItemModel>

namespace kavon {

namespace {
const QVariant null_value;
}

report_rows::report_rows(QStringList columns, std::vector<QVariant> values)
    : names_(std::move(columns)), values_(std::move(values))
{
    rows_ = names_.isEmpty() ? 0 : static_cast<int>(values_.size() / names_.size());
    values_.resize(static_cast<std::size_t>(rows_) * names_.size());
    build_index();
}

report_rows report_rows::snapshot(QAbstractItemModel& model, int role)
{
    while (model.canFetchMore(QModelIndex()))
        model.fetchMore(QModelIndex());
    report_rows out;
    const int cols = model.columnCount();
    for (int c = 0; c < cols; ++c) {
        QString name = model.headerData(c, Qt::Horizontal, column_name_role).toString();
        if (name.isEmpty())
            name = model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        out.names_ << name;
    }
    const int rows = model.rowCount();
    out.values_.reserve(static_cast<std::size_t>(rows) * cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            out.values_.push_back(model.data(model.index(r, c), role));
    out.rows_ = rows;
    out.build_index();
    return out;
}

void report_rows::build_index()
{
    index_.clear();
    // The first of equal names wins, as a lookup by name would find it.
    for (int c = names_.size() - 1; c >= 0; --c)
        index_.insert(names_[c].toLower(), c);
}

int report_rows::column(const QString& name) const
{
    const int exact = names_.indexOf(name);
    if (exact >= 0)
        return exact;
    return index_.value(name.toLower(), -1);
}

const QVariant& report_rows::value(int row, int column) const
{
    if (row < 0 || row >= rows_ || column < 0 || column >= names_.size())
        return null_value;
    return values_[static_cast<std::size_t>(row) * names_.size() + column];
}

} // namespace kavon
