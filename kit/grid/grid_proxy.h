#pragma once
#include <QSortFilterProxyModel>
#include <QString>
#include <functional>
#include <vector>

namespace kavon::kit {

// The rows a data grid shows: its source model's rows through one row
// predicate and at most one sort column. Everything that reads "the screen's
// rows" (sum, contact lists, export, print) reads them here, in the user's
// order and filter.
class grid_proxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    // Decides from the source model's row whether it is shown.
    using row_predicate = std::function<bool(const QAbstractItemModel& source, int source_row)>;

    explicit grid_proxy(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* source) override;

    // Replaces the filter; an empty predicate shows every row again.
    void set_row_filter(row_predicate predicate);
    void clear_row_filter();
    bool has_row_filter() const { return static_cast<bool>(predicate_); }

    // Orders the rows by one column's underlying values: empty values first,
    // then numbers as numbers, then texts in the Persian alphabet's order;
    // a new sort replaces the previous one and keeps the filter.
    void sort_by(int column, Qt::SortOrder order);
    // Back to the source model's order.
    void clear_sort();
    int sorted_column() const { return sortColumn(); }

    // Brings in every row of a source that fetches its rows as they are
    // shown, so that readers and the sort see all of them.
    void fetch_all() const;
    // Source rows in the order the grid shows them, all of them fetched.
    std::vector<int> visible_rows() const;
    // The underlying value (Qt::EditRole) of a shown row's cell; rows not
    // fetched yet are not there: readers call fetch_all() first.
    QVariant value(int view_row, int column) const;

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    void rank_rows(int column);
    void drop_keys();

    row_predicate predicate_;
    // Every source row's place in the sort order, computed once per sort so
    // that the comparisons are between two whole numbers.
    std::vector<int> ranks_;
    int key_column_ = -1;
};

// A text's key for ordering displayed names: the Persian letters in the
// order of the alphabet (Arabic kaf and yeh as their Persian forms), other
// characters after them in code order; compared as plain text.
QString persian_order_key(const QString& text);

} // namespace kavon::kit
