#include "kit/grid/grid_proxy.h"

#include "kit/grid/grid_values.h"

#include <QHash>
#include <algorithm>

namespace kavon::kit {

grid_proxy::grid_proxy(QObject* parent) : QSortFilterProxyModel(parent)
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
    key_column_ = column;
    drop_keys();
    if (column >= 0 && sourceModel()) {
        fetch_all();
        rank_rows(column);
    }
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
    ranks_.clear();
}

namespace {

// The Persian alphabet; a letter's key is its place here.
const QString& alphabet()
{
    static const QString letters = QStringLiteral("آاأإءبپتثجچحخدذرزژسشصضطظعغفقکگلمنوؤهةیئ");
    return letters;
}

struct text_key {
    int kind = 0;   // 0 empty, 1 number, 2 text
    double number = 0;
    QString text;
};

} // namespace

QString persian_order_key(const QString& text)
{
    static const QHash<char16_t, char16_t> rank = [] {
        QHash<char16_t, char16_t> m;
        const QString& a = alphabet();
        for (int i = 0; i < a.size(); ++i)
            m.insert(a[i].unicode(), char16_t(0x0600 + i));
        m.insert(u'\u0643', m.value(u'\u06A9'));   // Arabic kaf as keheh
        m.insert(u'\u064A', m.value(u'\u06CC'));   // Arabic yeh as Farsi yeh
        m.insert(u'\u0649', m.value(u'\u06CC'));   // alef maksura
        return m;
    }();
    QString key(text.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(key.data());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x0600) {
            out[i] = c;
        } else {
            const auto it = rank.constFind(c);
            // Letters of the alphabet first within the block, then the rest.
            out[i] = it != rank.constEnd() ? *it : char16_t(c < 0xFF00 ? c + 0x40 : c);
        }
    }
    return key;
}

void grid_proxy::rank_rows(int column)
{
    QAbstractItemModel* source = sourceModel();
    const int rows = source->rowCount();
    std::vector<text_key> keys(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        const QVariant v = source->data(source->index(r, column), Qt::EditRole);
        text_key& k = keys[size_t(r)];
        if (v.isNull() || !v.isValid())
            continue;
        if (is_number(v)) {
            k.kind = 1;
            k.number = v.toDouble();
        } else {
            k.kind = 2;
            k.text = persian_order_key(v.toString());
        }
    }
    std::vector<int> order(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r)
        order[size_t(r)] = r;
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) {
        const text_key& x = keys[size_t(a)];
        const text_key& y = keys[size_t(b)];
        if (x.kind != y.kind)
            return x.kind < y.kind;
        if (x.kind == 1)
            return x.number < y.number;
        return x.kind == 2 && x.text < y.text;
    });
    ranks_.assign(static_cast<size_t>(rows), 0);
    for (int place = 0; place < rows; ++place)
        ranks_[size_t(order[size_t(place)])] = place;
}

bool grid_proxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const size_t a = size_t(left.row()), b = size_t(right.row());
    if (left.column() == key_column_ && a < ranks_.size() && b < ranks_.size())
        return ranks_[a] < ranks_[b];
    return QSortFilterProxyModel::lessThan(left, right);
}

} // namespace kavon::kit
