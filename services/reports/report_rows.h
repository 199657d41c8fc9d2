#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

#include "database/store/column_cells.h"

class QAbstractItemModel;

namespace kavon {

// The header role under which a model names its columns for print forms
// (a field binds to a column by this name). Models without it are matched
// by their display header.
constexpr int column_name_role = Qt::UserRole + 0x4b0;

// The rows a report prints: a copy of the screen's rows taken when the
// report starts, in the order and with the filter the screen shows, so a
// later change on the screen does not change a report already produced.
//
// The copy is held per column and compactly (store::column_cells): a cell
// costs a few bytes, not a variant with its own allocation, and a large
// copy keeps its cells in a temporary file, so a report of a million rows
// draws in the memory of a small one.
class report_rows {
public:
    report_rows() = default;
    // Copies every row of `model` (fetching what a lazy model holds back).
    // `role` is the data role copied.
    static report_rows snapshot(QAbstractItemModel& model, int role = Qt::DisplayRole);
    // Rows handed over one at a time by `feed`, which calls the function it
    // is given once for each row (its values in column order): a long list
    // read page by page, copied without being held anywhere else first.
    static report_rows gathered(QStringList columns,
                                const std::function<void(const std::function<void(const QVariantList&)>& add)>& feed);
    // Rows built in code (tests, generated reports).
    report_rows(QStringList columns, std::vector<QVariant> values_row_major);

    int row_count() const { return rows_; }
    int column_count() const { return static_cast<int>(names_.size()); }
    const QStringList& column_names() const { return names_; }
    // Column number of a name (exact, else without regard to case); -1 when none.
    int column(const QString& name) const;
    // The value of a cell; an invalid QVariant outside the rows.
    QVariant value(int row, int column) const;

    // Bytes held by the cells (without the column names), for the
    // benchmark of report memory.
    std::size_t cell_bytes() const;

private:
    void build_index();
    QStringList names_;
    QHash<QString, int> index_;   // lower-case name -> column
    std::vector<store::column_cells> columns_;
    int rows_ = 0;
};

} // namespace kavon
