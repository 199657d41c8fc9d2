#include "services/reports/report_rows.h"

#include <QAbstractItemModel>

namespace kavon {

namespace {

// A copy past the in-memory bound keeps its cells in a temporary file.
void spill_if_large(std::vector<store::column_cells>& columns, int rows)
{
    if (std::size_t(rows) <= store::column_cells::spill_after)
        return;
    const auto file = store::column_cells::new_spill_file();
    for (store::column_cells& c : columns)
        c.spill_into(file);
}

} // namespace

report_rows::report_rows(QStringList columns, std::vector<QVariant> values)
    : names_(std::move(columns))
{
    rows_ = names_.isEmpty() ? 0 : static_cast<int>(values.size() / names_.size());
    columns_.resize(names_.size());
    spill_if_large(columns_, rows_);
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < names_.size(); ++c)
            columns_[c].append(values[std::size_t(r) * names_.size() + c]);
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
        // A grid over a declared table names its columns as the table does.
        if (name.isEmpty())
            name = model.headerData(c, Qt::Horizontal, Qt::UserRole).toString();
        if (name.isEmpty())
            name = model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        out.names_ << name;
    }
    const int rows = model.rowCount();
    out.columns_.resize(cols);
    spill_if_large(out.columns_, rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            out.columns_[c].append(model.data(model.index(r, c), role));
    out.rows_ = rows;
    out.build_index();
    return out;
}

report_rows report_rows::gathered(QStringList columns,
                                  const std::function<void(const std::function<void(const QVariantList&)>& add)>& feed)
{
    report_rows out;
    out.names_ = std::move(columns);
    out.columns_.resize(out.names_.size());
    // How many rows come is not known before: every column may spill, and
    // one that stays small keeps its cells in memory all the same.
    const auto file = store::column_cells::new_spill_file();
    for (store::column_cells& c : out.columns_)
        c.spill_into(file);
    const int width = int(out.names_.size());
    feed([&out, width](const QVariantList& row) {
        for (int c = 0; c < width; ++c)
            out.columns_[std::size_t(c)].append(row.value(c));
        ++out.rows_;
    });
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

QVariant report_rows::value(int row, int column) const
{
    if (row < 0 || row >= rows_ || column < 0 || column >= names_.size())
        return {};
    return columns_[std::size_t(column)].at(std::size_t(row));
}

std::size_t report_rows::cell_bytes() const
{
    std::size_t n = 0;
    for (const store::column_cells& c : columns_)
        n += c.bytes();
    return n;
}

} // namespace kavon
