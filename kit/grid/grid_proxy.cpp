/*
 * Presents a flat source model to a grid in the user's filter and sort, without copying its cells.
 * rows_ maps each view row to its source row, index_ is the inverse (-1 for a row not shown), and
 * order_ holds the source rows in sorted order, filtered-out ones included, while a sort is on.
 * Filter and sort calls rebuild these between begin_layout and end_layout, which carry persistent
 * indexes across; the source's signals patch or rebuild them. Whatever changes rows_ must bring
 * index_ into step, because mapFromSource and the removal and data-change handlers look rows up
 * there.
 */
#include "kit/grid/grid_proxy.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <thread>

#include "kit/grid/grid_values.h"
#include "services/data/persian_order.h"

namespace kavon::kit {

namespace {

// Eight bytes of a sort key from `at` as one number that orders as the
// bytes do; the key's zero byte and what follows it count as zeros.
quint64 key_part(const char* key, int at)
{
    quint64 part = 0;
    int i = 0;
    // Bytes after the end of the key are never read.
    for (int k = 0; k < at; ++k)
        if (!key[k])
            return 0;
    // The cast to quint8 keeps bytes above 0x7F from being sign-extended, which would spoil the
    // order.
    for (; i < 8 && key[at + i]; ++i)
        part = (part << 8) | quint8(key[at + i]);
    // A short part is moved up to the high bytes so that a prefix sorts first: "AB" gives
    // 0x4142000000000000. With no byte read the shift would be by 64 bits, which is undefined,
    // hence the separate zero.
    return i == 0 ? 0 : part << (8 * (8 - i));
}

// Rows by a number column, ties in source order: a column of whole
// numbers by their exact values (amounts of eighteen digits that one double
// holds alike still sort apart), any other as doubles.
struct number_item {
    double value;
    int row;
};
struct whole_item {
    qint64 value;
    int row;
};

// A whole number's exact value; false for a double or one past qint64.
bool whole_value(const QVariant& v, qint64& out)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return false;
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        // A larger unsigned number would turn negative as a qint64 and sort below zero, so it is
        // refused and the column falls back to doubles.
        if (v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return false;
        break;
    default:
        break;
    }
    out = v.toLongLong();
    return true;
}

// Rows by a text column: the key's first bytes compared as two numbers, the
// rest only when those are equal.
struct text_item {
    // first holds key bytes 0 to 7 and second bytes 8 to 15, so most comparisons need not follow
    // the pointer. key is not owned: the persian_keys object it came from has to outlive the sort.
    quint64 first;
    quint64 second;
    const char* key;
    int row;
};

int compare_text(const text_item& a, const text_item& b)
{
    if (a.first != b.first)
        return a.first < b.first ? -1 : 1;
    if (a.second != b.second)
        return a.second < b.second ? -1 : 1;
    // Equal first bytes that hold the end of the key are equal keys.
    if ((a.second & 0xFF) == 0)
        return 0;
    // Here both keys have 16 equal non-zero bytes, so offset 16 is at worst the terminating zero
    // and the read stays inside the key.
    return std::strcmp(a.key + 16, b.key + 16);
}

// Sorts long lists in parts on a few threads and merges the parts; `less`
// must be a total order so the result does not depend on the parts.
template <typename T, typename Less>
void sort_in_parts(std::vector<T>& items, Less less)
{
    // hardware_concurrency may return 0 when the count is unknown; the clamp makes that one part,
    // so the division below is never by zero.
    const size_t parts = items.size() < 100000 ? 1 : std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<size_t> bounds;
    // Part p covers bounds[p] up to bounds[p + 1]. 100001 items in 4 parts give 0, 25000, 50000,
    // 75000, 100001: the rounding loses no item.
    for (size_t p = 0; p <= parts; ++p)
        bounds.push_back(items.size() * p / parts);
    std::vector<std::thread> running;
    // The threads share items but work on ranges that do not overlap, and bounds is not changed
    // while they run, so no lock is needed. Part 0 is left to the calling thread.
    for (size_t p = 1; p < parts; ++p)
        running.emplace_back([&items, &bounds, less, p] {
            std::sort(items.begin() + qsizetype(bounds[p]), items.begin() + qsizetype(bounds[p + 1]), less);
        });
    std::sort(items.begin(), items.begin() + qsizetype(bounds[1]), less);
    // All parts have to be finished before merging, since a merge reads across their borders.
    for (std::thread& t : running)
        t.join();
    // Neighbouring runs are merged and the run length doubles each round. With 3 parts, the first
    // round joins 0 and 1 and leaves 2 alone; the second joins that pair with 2, where std::min
    // keeps the end within bounds.
    for (size_t width = 1; width < parts; width *= 2)
        for (size_t p = 0; p + width < parts; p += 2 * width)
            std::inplace_merge(items.begin() + qsizetype(bounds[p]), items.begin() + qsizetype(bounds[p + width]),
                               items.begin() + qsizetype(bounds[std::min(p + 2 * width, parts)]), less);
}

} // namespace

grid_proxy::grid_proxy(QObject* parent) : QAbstractProxyModel(parent) {}

// Swaps the source inside one model reset. The old source's connections are dropped first, so its
// later signals cannot touch row maps that now describe another model. The sort is forgotten, but
// predicate_ stays and is applied to the new source's rows.
void grid_proxy::setSourceModel(QAbstractItemModel* source)
{
    beginResetModel();
    if (QAbstractItemModel* old = sourceModel())
        disconnect(old, nullptr, this, nullptr);
    QAbstractProxyModel::setSourceModel(source);
    sort_column_ = -1;
    order_.clear();
    if (source) {
        connect(source, &QAbstractItemModel::modelAboutToBeReset, this, &grid_proxy::source_reset_begins);
        connect(source, &QAbstractItemModel::modelReset, this, &grid_proxy::source_reset_ends);
        connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, &grid_proxy::source_layout_begins);
        connect(source, &QAbstractItemModel::layoutChanged, this, &grid_proxy::source_layout_ends);
        connect(source, &QAbstractItemModel::rowsInserted, this, &grid_proxy::source_rows_inserted);
        connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this, &grid_proxy::source_rows_removing);
        connect(source, &QAbstractItemModel::rowsRemoved, this, &grid_proxy::source_rows_removed);
        connect(source, &QAbstractItemModel::dataChanged, this, &grid_proxy::source_data_changed);
        connect(source, &QAbstractItemModel::headerDataChanged, this, &grid_proxy::source_header_changed);
        // Moved rows and changed columns are rare: the rows are taken again.
        connect(source, &QAbstractItemModel::rowsAboutToBeMoved, this, &grid_proxy::source_reset_begins);
        connect(source, &QAbstractItemModel::rowsMoved, this, &grid_proxy::source_reset_ends);
        connect(source, &QAbstractItemModel::columnsAboutToBeInserted, this, &grid_proxy::source_reset_begins);
        connect(source, &QAbstractItemModel::columnsInserted, this, &grid_proxy::source_reset_ends);
        connect(source, &QAbstractItemModel::columnsAboutToBeRemoved, this, &grid_proxy::source_reset_begins);
        connect(source, &QAbstractItemModel::columnsRemoved, this, &grid_proxy::source_reset_ends);
        connect(source, &QAbstractItemModel::columnsAboutToBeMoved, this, &grid_proxy::source_reset_begins);
        connect(source, &QAbstractItemModel::columnsMoved, this, &grid_proxy::source_reset_ends);
        // The row maps are emptied with the source, so that no view row is left pointing into a
        // model that is gone.
        connect(source, &QObject::destroyed, this, [this] {
            beginResetModel();
            sort_column_ = -1;
            order_.clear();
            rows_.clear();
            index_.clear();
            endResetModel();
        });
    }
    select_rows();
    endResetModel();
}

// --- filter and sort ---------------------------------------------------------

void grid_proxy::set_row_filter(row_predicate predicate)
{
    // begin_layout has to run before rows_ changes, because it maps the persistent indexes through
    // the old rows. order_ is left as it is: it includes the rows the old filter hid, so a new
    // filter needs no new sort.
    begin_layout();
    predicate_ = std::move(predicate);
    select_rows();
    end_layout();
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
    // Fetching comes before begin_layout because a source that adds rows on fetching triggers
    // source_rows_inserted, and those insert signals must not fall inside a layout change.
    if (sourceModel() && column >= 0)
        fetch_all();
    begin_layout();
    // A negative or out-of-range column means no sort, which brings back the source's order.
    sort_column_ = sourceModel() && column >= 0 && column < sourceModel()->columnCount() ? column : -1;
    sort_order_ = order;
    order_rows();
    select_rows();
    end_layout();
}

// Reads the source without a check, so callers make sure there is one. An empty predicate accepts
// every row.
bool grid_proxy::accepts(int source_row) const
{
    return !predicate_ || predicate_(*sourceModel(), source_row);
}

// Fills order_ with every source row, whatever the filter says. The rows are split into empty,
// numeric and text groups, each group is sorted by its own rule, and the groups are then joined.
// Without a sort column order_ stays empty.
void grid_proxy::order_rows()
{
    order_.clear();
    QAbstractItemModel* source = sourceModel();
    if (!source || sort_column_ < 0)
        return;
    const int count = source->rowCount();
    std::vector<int> empty;
    std::vector<number_item> numbers;
    std::vector<whole_item> wholes;
    std::vector<int> text_rows;
    std::vector<QString> texts;
    text_rows.reserve(size_t(count));
    texts.reserve(size_t(count));
    for (int r = 0; r < count; ++r) {
        const QVariant v = source->data(source->index(r, sort_column_), Qt::EditRole);
        if (v.isNull() || !v.isValid())
            empty.push_back(r);
        else if (is_number(v)) {
            qint64 whole = 0;
            // Whole numbers are collected exactly until the first value that is not whole. For 1,
            // 2, 2.5, 3 the first two are moved over to numbers at 2.5, and 3 then goes there
            // directly because numbers is no longer empty. So at most one of the two lists holds
            // rows at the end.
            if (numbers.empty() && whole_value(v, whole)) {
                wholes.push_back({whole, r});
                continue;
            }
            // A column that is not whole throughout sorts as doubles.
            if (!wholes.empty()) {
                for (const whole_item& w : wholes)
                    numbers.push_back({double(w.value), w.row});
                std::vector<whole_item>().swap(wholes);
            }
            numbers.push_back({v.toDouble(), r});
        } else {
            text_rows.push_back(r);
            texts.push_back(v.toString());
        }
    }
    const bool up = sort_order_ == Qt::AscendingOrder;
    // Rows with equal values stay in source order either way.
    const auto by_value = [up](const auto& a, const auto& b) {
        if (a.value != b.value)
            return up ? a.value < b.value : a.value > b.value;
        // The row breaks ties in both directions, so equal values compare the same way whichever
        // part of the sort they fall in.
        return a.row < b.row;
    };
    sort_in_parts(numbers, by_value);
    sort_in_parts(wholes, by_value);
    const persian_keys keys(texts.size(), [&texts](size_t i) -> const QString& { return texts[i]; });
    std::vector<text_item> items(texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        items[i] = {key_part(keys.key(i), 0), key_part(keys.key(i), 8), keys.key(i), text_rows[i]};
    // The comparison reads only the keys, so the texts' memory can be given back before the sort
    // starts.
    std::vector<QString>().swap(texts);
    sort_in_parts(items, [up](const text_item& a, const text_item& b) {
        const int c = compare_text(a, b);
        if (c != 0)
            return up ? c < 0 : c > 0;
        return a.row < b.row;
    });

    order_.reserve(size_t(count));
    const auto add_numbers = [this, &numbers, &wholes] {
        for (const whole_item& n : wholes)
            order_.push_back(n.row);
        for (const number_item& n : numbers)
            order_.push_back(n.row);
    };
    const auto add_texts = [this, &items] {
        for (const text_item& t : items)
            order_.push_back(t.row);
    };
    // Descending turns the order of the groups round as well. For the values "b", empty, 7, 3 in
    // rows 0 to 3, ascending gives 1, 3, 2, 0 and descending 0, 2, 3, 1. Several empty rows keep
    // their source order in both.
    if (up) {
        order_.insert(order_.end(), empty.begin(), empty.end());
        add_numbers();
        add_texts();
    } else {
        add_texts();
        add_numbers();
        order_.insert(order_.end(), empty.begin(), empty.end());
    }
}

// Rebuilds rows_ by running the filter over the source's order or over order_, which must be up to
// date when a sort is on. It sends no signal itself; the caller wraps it in a reset or a layout
// change.
void grid_proxy::select_rows()
{
    rows_.clear();
    const QAbstractItemModel* source = sourceModel();
    if (!source) {
        index_.clear();
        return;
    }
    const int count = source->rowCount();
    if (sort_column_ < 0) {
        rows_.reserve(predicate_ ? 0 : size_t(count));
        for (int r = 0; r < count; ++r)
            if (accepts(r))
                rows_.push_back(r);
    } else {
        for (const int r : order_)
            if (accepts(r))
                rows_.push_back(r);
    }
    index_rows();
}

// Builds the inverse of rows_. With five source rows and rows_ = {4, 1}, index_ becomes {-1, 1,
// -1, -1, 0}. Its size is the source's row count, which source_rows_inserted relies on to
// recognise appended rows.
void grid_proxy::index_rows()
{
    const QAbstractItemModel* source = sourceModel();
    index_.assign(source ? size_t(source->rowCount()) : 0, -1);
    for (size_t v = 0; v < rows_.size(); ++v)
        index_[size_t(rows_[v])] = int(v);
}

void grid_proxy::rebuild()
{
    order_rows();
    select_rows();
}

// --- reading -----------------------------------------------------------------

void grid_proxy::fetch_all() const
{
    // Although const, this can make rows_ grow: a source that announces fetched rows reaches
    // source_rows_inserted through its signal. Row counts or positions read before the call may be
    // out of date after it.
    QAbstractItemModel* source = sourceModel();
    if (!source)
        return;
    while (source->canFetchMore(QModelIndex()))
        source->fetchMore(QModelIndex());
}

// Returns source row numbers in view order, as a copy taken after fetching.
std::vector<int> grid_proxy::visible_rows() const
{
    fetch_all();
    return rows_;
}

QVariant grid_proxy::value(int view_row, int column) const
{
    const QAbstractItemModel* source = sourceModel();
    if (!source || view_row < 0 || size_t(view_row) >= rows_.size())
        return {};
    return source->data(source->index(rows_[size_t(view_row)], column), Qt::EditRole);
}

QModelIndex grid_proxy::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || size_t(row) >= rows_.size() || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex grid_proxy::parent(const QModelIndex&) const
{
    return {};
}

QModelIndex grid_proxy::sibling(int row, int column, const QModelIndex&) const
{
    return index(row, column);
}

int grid_proxy::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int grid_proxy::columnCount(const QModelIndex& parent) const
{
    const QAbstractItemModel* source = sourceModel();
    return parent.isValid() || !source ? 0 : source->columnCount();
}

bool grid_proxy::hasChildren(const QModelIndex& parent) const
{
    return !parent.isValid() && !rows_.empty() && columnCount() > 0;
}

// The row check turns away an index kept from before rows_ shrank, which would otherwise read past
// its end.
QModelIndex grid_proxy::mapToSource(const QModelIndex& proxy_index) const
{
    const QAbstractItemModel* source = sourceModel();
    if (!source || !proxy_index.isValid() || proxy_index.model() != this || size_t(proxy_index.row()) >= rows_.size())
        return {};
    return source->index(rows_[size_t(proxy_index.row())], proxy_index.column());
}

QModelIndex grid_proxy::mapFromSource(const QModelIndex& source_index) const
{
    if (!source_index.isValid() || source_index.model() != sourceModel() || source_index.parent().isValid())
        return {};
    const size_t r = size_t(source_index.row());
    // A row beyond index_ is one the proxy has not taken in yet, and -1 marks a row the filter
    // hides; neither has a place in the view.
    if (r >= index_.size() || index_[r] < 0)
        return {};
    return index(index_[r], source_index.column());
}

QVariant grid_proxy::data(const QModelIndex& proxy_index, int role) const
{
    const QModelIndex source_index = mapToSource(proxy_index);
    return source_index.isValid() ? sourceModel()->data(source_index, role) : QVariant();
}

QVariant grid_proxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    const QAbstractItemModel* source = sourceModel();
    if (!source)
        return {};
    // Vertical headers belong to rows, so the view row is translated and a row keeps its source
    // header wherever the sort puts it. Columns have the same numbers on both sides.
    if (orientation == Qt::Vertical) {
        if (section < 0 || size_t(section) >= rows_.size())
            return {};
        section = rows_[size_t(section)];
    }
    return source->headerData(section, orientation, role);
}

// --- changes of the source ---------------------------------------------------

void grid_proxy::source_reset_begins()
{
    beginResetModel();
}

// Closes the reset opened by source_reset_begins, also for moved rows and changed columns. The
// filter stays in force and is run over the new rows.
void grid_proxy::source_reset_ends()
{
    // New rows: shown in the source's order until the next sort.
    sort_column_ = -1;
    rebuild();
    endResetModel();
}

void grid_proxy::source_layout_begins()
{
    begin_layout();
}

void grid_proxy::source_layout_ends()
{
    // The source's rows moved: its order is shown until the next sort.
    sort_column_ = -1;
    rebuild();
    end_layout();
}

// Remembers each persistent index of the proxy, such as a view's current cell, along with its
// source cell. The source side is held in persistent indexes too, so it follows the rows when the
// source itself is rearranging. Must be paired with end_layout and not nested, as both lists are
// members.
void grid_proxy::begin_layout()
{
    emit layoutAboutToBeChanged();
    layout_proxies_ = persistentIndexList();
    layout_sources_.clear();
    layout_sources_.reserve(size_t(layout_proxies_.size()));
    for (const QModelIndex& p : layout_proxies_)
        layout_sources_.emplace_back(mapToSource(p));
}

void grid_proxy::end_layout()
{
    QModelIndexList to;
    to.reserve(qsizetype(layout_sources_.size()));
    for (const QPersistentModelIndex& s : layout_sources_)
        to << mapFromSource(s);
    // The two lists match item by item. A row that the filter now hides maps to an invalid index,
    // so whatever was held on it is dropped.
    changePersistentIndexList(layout_proxies_, to);
    layout_proxies_.clear();
    layout_sources_.clear();
    emit layoutChanged();
}

// Runs after the source has the new rows, so accepts can read them. index_ still has the old size,
// which tells whether the rows came at the end; if not, later source numbers are shifted:
// inserting rows 2 to 3 turns source row 2 into 4.
void grid_proxy::source_rows_inserted(const QModelIndex& parent, int first, int last)
{
    if (parent.isValid())
        return;
    const int count = last - first + 1;
    const bool appended = size_t(first) == index_.size();
    if (!appended) {
        for (int& r : rows_)
            if (r >= first)
                r += count;
        for (int& r : order_)
            if (r >= first)
                r += count;
    }
    std::vector<int> added;
    for (int r = first; r <= last; ++r)
        if (accepts(r))
            added.push_back(r);
    if (sort_column_ >= 0) {
        // Rows that come after a sort follow the sorted ones.
        for (int r = first; r <= last; ++r)
            order_.push_back(r);
    }
    if (appended)
        index_.resize(index_.size() + size_t(count), -1);
    // No shown row was added, so the views get no signal. After an insert further up, index_ must
    // still be rebuilt for the shifted rows; after an append the -1 entries added above are
    // enough.
    if (added.empty()) {
        if (!appended)
            index_rows();
        return;
    }
    // In the source's order new rows go to their place, after a sort to the
    // end.
    const size_t at = sort_column_ < 0 ? size_t(std::lower_bound(rows_.begin(), rows_.end(), first) - rows_.begin())
                                     : rows_.size();
    beginInsertRows(QModelIndex(), int(at), int(at + added.size()) - 1);
    rows_.insert(rows_.begin() + qsizetype(at), added.begin(), added.end());
    // When rows are appended and shown last, no earlier entry changes, so just the new ones are
    // written. This keeps fetching a long list batch by batch from walking all rows each time.
    if (appended && at == rows_.size() - added.size()) {
        for (size_t v = at; v < rows_.size(); ++v)
            index_[size_t(rows_[v])] = int(v);
    } else {
        index_rows();
    }
    endInsertRows();
}

// Runs while the source still has the rows, so views are told before the data goes. The view rows
// are collected up front, since index_ is not updated as rows_ shrinks. Source numbers stay
// unchanged until source_rows_removed.
void grid_proxy::source_rows_removing(const QModelIndex& parent, int first, int last)
{
    if (parent.isValid())
        return;
    std::vector<int> gone;
    for (int r = first; r <= last && size_t(r) < index_.size(); ++r)
        if (index_[size_t(r)] >= 0)
            gone.push_back(index_[size_t(r)]);
    std::sort(gone.begin(), gone.end());
    // From the last run of adjacent view rows to the first, so that the
    // earlier runs keep their places.
    size_t end = gone.size();
    // beginRemoveRows takes one unbroken range, and a sort can scatter the rows. View rows 2, 3
    // and 7 are removed as 7 first, then 2 to 3.
    while (end > 0) {
        size_t begin = end - 1;
        while (begin > 0 && gone[begin - 1] == gone[begin] - 1)
            --begin;
        beginRemoveRows(QModelIndex(), gone[begin], gone[end - 1]);
        rows_.erase(rows_.begin() + gone[begin], rows_.begin() + gone[end - 1] + 1);
        endRemoveRows();
        end = begin;
    }
}

// Renumbers once the source has dropped the rows: after removing 2 to 3, source row 5 becomes 3.
// rows_ lost its entries in source_rows_removing, but order_ still lists them, hidden ones
// included, so they are erased here before the shift.
void grid_proxy::source_rows_removed(const QModelIndex& parent, int first, int last)
{
    if (parent.isValid())
        return;
    const int count = last - first + 1;
    for (int& r : rows_)
        if (r > last)
            r -= count;
    if (sort_column_ >= 0) {
        std::erase_if(order_, [first, last](int r) { return r >= first && r <= last; });
        for (int& r : order_)
            if (r > last)
                r -= count;
    }
    index_rows();
}

// Passes the change on without sorting or filtering again, so an edited row keeps its place until
// the next sort or filter call. Changed rows may lie apart in the view, so one range spanning them
// is reported: view rows 9 and 2 give 2 to 9, including unchanged rows between.
void grid_proxy::source_data_changed(const QModelIndex& top_left, const QModelIndex& bottom_right, const QList<int>& roles)
{
    if (!top_left.isValid() || top_left.parent().isValid())
        return;
    int low = -1, high = -1;
    for (int r = top_left.row(); r <= bottom_right.row() && size_t(r) < index_.size(); ++r) {
        const int v = index_[size_t(r)];
        if (v < 0)
            continue;
        low = low < 0 ? v : std::min(low, v);
        high = std::max(high, v);
    }
    if (low >= 0)
        emit dataChanged(index(low, top_left.column()), index(high, bottom_right.column()), roles);
}

// A run of source rows need not be a run in the view, so a vertical change is reported for all
// view rows. With no rows there is no valid range to send.
void grid_proxy::source_header_changed(Qt::Orientation orientation, int first, int last)
{
    if (orientation == Qt::Horizontal)
        emit headerDataChanged(orientation, first, last);
    else if (!rows_.empty())
        emit headerDataChanged(orientation, 0, int(rows_.size()) - 1);
}

} // namespace kavon::kit
