#pragma once
#include <QAbstractProxyModel>
#include <QString>
#include <functional>
#include <vector>

namespace kavon::kit {

// The rows a data grid shows: its source model's rows through one row
// predicate and at most one sort column. Everything that reads "the screen's
// rows" (sum, contact lists, export, print) reads them here, in the user's
// order and filter.
//
// The proxy holds only row numbers: the order is a permutation of the
// source's rows computed once per sort from keys taken once per row, and
// the filter keeps the rows of that order its predicate accepts, so a new
// filter keeps the sort and a new sort keeps the filter.
class grid_proxy : public QAbstractProxyModel {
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
    // then numbers as numbers, then texts in the Persian order of the
    // database's `persian` collation; rows with equal values keep their
    // source order. A new sort replaces the previous one and keeps the
    // filter. Rows are not moved again when their values change.
    void sort_by(int column, Qt::SortOrder order);
    // Back to the source model's order.
    void clear_sort();
    int sorted_column() const { return sort_column_; }
    int sortColumn() const { return sort_column_; }
    Qt::SortOrder sortOrder() const { return sort_order_; }

    // Brings in every row of a source that fetches its rows as they are
    // shown, so that readers and the sort see all of them.
    void fetch_all() const;
    // Source rows in the order the grid shows them, all of them fetched.
    std::vector<int> visible_rows() const;
    // The underlying value (Qt::EditRole) of a shown row's cell; rows not
    // fetched yet are not there: readers call fetch_all() first.
    QVariant value(int view_row, int column) const;

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex& idx) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxy_index) const override;
    QModelIndex mapFromSource(const QModelIndex& source_index) const override;
    QVariant data(const QModelIndex& proxy_index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // Source rows in the sort's order (all of them), or empty for the
    // source's own order.
    void order_rows();
    // rows_ from the order and the predicate; index_ from rows_.
    void select_rows();
    void rebuild();
    void index_rows();
    bool accepts(int source_row) const;

    // A change of order or filter that keeps the selected cells on their
    // source rows.
    void begin_layout();
    void end_layout();

    void source_reset_begins();
    void source_reset_ends();
    void source_layout_begins();
    void source_layout_ends();
    void source_rows_inserted(const QModelIndex& parent, int first, int last);
    void source_rows_removing(const QModelIndex& parent, int first, int last);
    void source_rows_removed(const QModelIndex& parent, int first, int last);
    void source_data_changed(const QModelIndex& top_left, const QModelIndex& bottom_right, const QList<int>& roles);
    void source_header_changed(Qt::Orientation orientation, int first, int last);

    row_predicate predicate_;
    int sort_column_ = -1;
    Qt::SortOrder sort_order_ = Qt::AscendingOrder;
    std::vector<int> order_;   // every source row in sort order (when sorted)
    std::vector<int> rows_;    // shown rows: view row -> source row
    std::vector<int> index_;   // source row -> view row, -1 when hidden
    std::vector<QPersistentModelIndex> layout_sources_;
    QModelIndexList layout_proxies_;
};

} // namespace kavon::kit
