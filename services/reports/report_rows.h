#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class QAbstractItemModel;

namespace kavon {

// The header role under which a model names its columns for print forms
// (a field binds to a column by this name). Models without it are matched
// by their display header.
constexpr int column_name_role = Qt::UserRole + 0x4b0;

// The rows a report prints: a copy of the screen's rows taken when the
// report starts, in the order and with the filter the screen shows, so a
// later change on the screen does not change a report already produced.
class report_rows {
public:
    report_rows() = default;
    // Copies every row of `model` (fetching what a lazy model holds back).
    // `role` is the data role copied.
    static report_rows snapshot(QAbstractItemModel& model, int role = Qt::DisplayRole);
    // Rows built in code (tests, generated reports).
    report_rows(QStringList columns, std::vector<QVariant> values_row_major);

    int row_count() const { return rows_; }
    int column_count() const { return static_cast<int>(names_.size()); }
    const QStringList& column_names() const { return names_; }
    // Column number of a name (exact, else without regard to case); -1 when none.
    int column(const QString& name) const;
    const QVariant& value(int row, int column) const;

private:
    QStringList names_;
    QHash<QString, int> index_;   // lower-case name -> column
    std::vector<QVariant> values_;
    int rows_ = 0;
    void build_index();
};

} // namespace kavon
