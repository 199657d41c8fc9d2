#include "kit/grid/grid_proxy.h"

#include "kit/grid/grid_values.h"

namespace kavon::kit {

grid_proxy::grid_proxy(QObject* parent)
    : QSortFilterProxyModel(parent), collator_(QLocale(QLocale::Persian, QLocale::Iran))
{
    // Rows are ordered only when the user asks; edits do not move them.
    setDynamicSortFilter(false);
    setSortRole(Qt::EditRole);
}

void grid_proxy::setSourceModel(QAbstractItemModel* source)
{
    if (QAbstractItemModel* old = sourceModel())
        disconnect(old, nullptr, this, nullptr);
    drop_keys();
    if (source) {
        // Connected before the base class so that the cached sort keys are
        // gone before it reorders anything for the change.
        connect(source, &QAbstractItemModel::dataChanged, this, &grid_proxy::drop_keys);
        connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this, &grid_proxy::drop_keys);
        connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this, &grid_proxy::drop_keys);
        connect(source, &QAbstractItemModel::rowsAboutToBeMoved, this, &grid_proxy::drop_keys);
        connect(source, &QAbstractItemModel::modelAboutToBeReset, this, &grid_proxy::drop_keys);
        connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, &grid_proxy::drop_keys);
    }
    QSortFilterProxyModel::setSourceModel(source);
}

void grid_proxy::set_row_filter(row_predicate predicate)
{
    predicate_ = std::move(predicate);
    invalidateFilter();
}

void grid_proxy::clear_row_filter()
{
    set_row_filter({});
}

void grid_proxy::sort_by(int column, Qt::SortOrder order)
{
    sort(column, order);
}

void grid_proxy::clear_sort()
{
    sort(-1, Qt::AscendingOrder);
}

void grid_proxy::sort(int column, Qt::SortOrder order)
{
    if (column != key_column_)
        drop_keys();
    key_column_ = column;
    if (column >= 0)
        fetch_all();
    QSortFilterProxyModel::sort(column, order);
}

void grid_proxy::fetch_all() const
{
    QAbstractItemModel* source = sourceModel();
    if (!source)
        return;
    while (source->canFetchMore(QModelIndex()))
        source->fetchMore(QModelIndex());
}

std::vector<int> grid_proxy::visible_rows() const
{
    fetch_all();
    std::vector<int> rows;
    const int count = rowCount();
    rows.reserve(static_cast<size_t>(count));
    for (int r = 0; r < count; ++r)
        rows.push_back(mapToSource(index(r, 0)).row());
    return rows;
}

QVariant grid_proxy::value(int view_row, int column) const
{
    return data(index(view_row, column), Qt::EditRole);
}

bool grid_proxy::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const
{
    if (!predicate_ || source_parent.isValid() || !sourceModel())
        return true;
    return predicate_(*sourceModel(), source_row);
}

void grid_proxy::drop_keys()
{
    keys_.clear();
}

const grid_proxy::sort_key& grid_proxy::key_of(int source_row) const
{
    if (keys_.size() != static_cast<size_t>(sourceModel()->rowCount()))
        keys_.assign(static_cast<size_t>(sourceModel()->rowCount()), sort_key{});
    sort_key& key = keys_[static_cast<size_t>(source_row)];
    if (!key.filled) {
        const QVariant v = sourceModel()->data(sourceModel()->index(source_row, key_column_), Qt::EditRole);
        key.filled = true;
        key.null = v.isNull();
        key.number = is_number(v);
        if (key.number)
            key.num = v.toDouble();
        else if (!key.null)
            key.text = collator_.sortKey(v.toString());
    }
    return key;
}

bool grid_proxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    if (left.column() != key_column_ || right.column() != key_column_)
        return QSortFilterProxyModel::lessThan(left, right);
    const sort_key& a = key_of(left.row());
    const sort_key& b = key_of(right.row());
    // Empty values first, then numbers, then texts.
    if (a.null != b.null)
        return a.null;
    if (a.null)
        return false;
    if (a.number != b.number)
        return a.number;
    if (a.number)
        return a.num < b.num;
    return a.text->compare(*b.text) < 0;
}

} // namespace kavon::kit
