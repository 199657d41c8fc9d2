#include "database/store/query_model.h"

#include <QDateTime>
#include <QSqlQuery>

#include "database/connection.h"
#include "database/schema.h"

namespace kavon::store {

// One column's values: numbers in a number array, text in one pool of
// characters with each cell's end, anything else (dates, bytes) as
// variants; a bit per cell marks NULL.
struct query_model::column_store {
    enum class kind { integer, real, text, other };
    kind what = kind::text;
    std::vector<qint64> integers;
    std::vector<double> reals;
    std::vector<char16_t> pool;
    std::vector<qsizetype> ends;
    std::vector<QVariant> others;
    std::vector<bool> nulls;
    bool trim = false;

    void add(const QVariant& v)
    {
        const bool null = !v.isValid() || v.isNull();
        nulls.push_back(null);
        switch (what) {
        case kind::integer: integers.push_back(null ? 0 : v.toLongLong()); break;
        case kind::real: reals.push_back(null ? 0.0 : v.toDouble()); break;
        case kind::text: {
            if (!null) {
                const QString s = trim ? v.toString().trimmed() : v.toString();
                pool.insert(pool.end(), s.utf16(), s.utf16() + s.size());
            }
            ends.push_back(qsizetype(pool.size()));
            break;
        }
        case kind::other: others.push_back(v); break;
        }
    }

    QVariant at(int row) const
    {
        if (nulls[size_t(row)])
            return {};
        switch (what) {
        case kind::integer: return QVariant(integers[size_t(row)]);
        case kind::real: return QVariant(reals[size_t(row)]);
        case kind::text: {
            const qsizetype begin = row == 0 ? 0 : ends[size_t(row) - 1];
            const qsizetype end = ends[size_t(row)];
            return QVariant(QString(reinterpret_cast<const QChar*>(pool.data() + begin), end - begin));
        }
        case kind::other: return others[size_t(row)];
        }
        return {};
    }

    void shrink()
    {
        integers.shrink_to_fit();
        reals.shrink_to_fit();
        pool.shrink_to_fit();
        ends.shrink_to_fit();
        others.shrink_to_fit();
        nulls.shrink_to_fit();
    }
};

query_model::query_model(const declared_query& query, QObject* parent)
    : QAbstractTableModel(parent), query_(query)
{
    beginResetModel();
    reset_storage();
    read_page();
    endResetModel();
}

query_model::~query_model() = default;

void query_model::reset_storage()
{
    names_ = query_.columns();
    store_.clear();
    for (const QString& name : names_) {
        auto c = std::make_unique<column_store>();
        c->trim = trimmed_;
        const column_type& t = query_.column(name).type;
        using b = column_type::base;
        if (t.is_integer())
            c->what = column_store::kind::integer;
        else if (t.kind == b::real || t.kind == b::float_)
            c->what = column_store::kind::real;
        // Exact numbers and money stay text: never through double.
        else if (t.is_text() || t.kind == b::numeric || t.kind == b::money)
            c->what = column_store::kind::text;
        else
            c->what = column_store::kind::other;
        store_.push_back(std::move(c));
    }
    rows_ = 0;
    at_end_ = false;
    total_ = -1;
}

int query_model::read_page()
{
    if (at_end_)
        return 0;
    declared_query page = query_;
    page.limit(page_size_, rows_);
    QSqlQuery q = page.conn().exec(page.sql(), page.params());
    const int columns = int(store_.size());
    int added = 0;
    while (q.next()) {
        for (int c = 0; c < columns; ++c)
            store_[size_t(c)]->add(q.value(c));
        ++added;
    }
    if (added < page_size_) {
        at_end_ = true;
        for (auto& c : store_)
            c->shrink();
    }
    rows_ += added;
    return added;
}

void query_model::set_headers(const QStringList& captions)
{
    captions_ = captions;
    if (!names_.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(names_.size()) - 1);
}

void query_model::set_trimmed(bool on)
{
    trimmed_ = on;
    reload();
}

void query_model::set_page_size(int rows)
{
    page_size_ = rows < 1 ? 1 : rows;
}

void query_model::set_query(const declared_query& query)
{
    query_ = query;
    reload();
}

int query_model::column_of(const QString& name) const
{
    for (int i = 0; i < names_.size(); ++i)
        if (names_.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void query_model::reload()
{
    beginResetModel();
    reset_storage();
    read_page();
    endResetModel();
}

QVariantList query_model::row_values(int row) const
{
    QVariantList out;
    if (row < 0 || row >= rows_)
        return out;
    out.reserve(int(store_.size()));
    for (const auto& c : store_)
        out << c->at(row);
    return out;
}

QVariant query_model::value(int row, int column) const
{
    if (row < 0 || row >= rows_ || column < 0 || column >= int(store_.size()))
        return {};
    return store_[size_t(column)]->at(row);
}

qint64 query_model::total_rows() const
{
    if (at_end_)
        return rows_;
    if (total_ < 0)
        total_ = query_.count();
    return total_;
}

void query_model::fetch_all()
{
    while (canFetchMore())
        fetchMore();
}

int query_model::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int query_model::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(store_.size());
}

QVariant query_model::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return value(index.row(), index.column());
}

QVariant query_model::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The column's declared name, as data grids name their columns.
    if (role == Qt::UserRole && orientation == Qt::Horizontal && section >= 0 && section < names_.size())
        return names_[section];
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= names_.size())
        return {};
    if (section < captions_.size() && !captions_.at(section).isEmpty())
        return captions_.at(section);
    return names_.at(section);
}

bool query_model::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !at_end_;
}

void query_model::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || at_end_)
        return;
    // The rows are read first and announced after: a view never sees a
    // row that is not there yet.
    const int before = rows_;
    declared_query page = query_;
    page.limit(page_size_, rows_);
    QSqlQuery q = page.conn().exec(page.sql(), page.params());
    std::vector<QVariantList> fetched;
    const int columns = int(store_.size());
    while (q.next()) {
        QVariantList r;
        r.reserve(columns);
        for (int c = 0; c < columns; ++c)
            r << q.value(c);
        fetched.push_back(std::move(r));
    }
    if (fetched.empty()) {
        at_end_ = true;
        return;
    }
    beginInsertRows({}, before, before + int(fetched.size()) - 1);
    for (const QVariantList& r : fetched)
        for (int c = 0; c < columns; ++c)
            store_[size_t(c)]->add(r.at(c));
    rows_ += int(fetched.size());
    if (int(fetched.size()) < page_size_) {
        at_end_ = true;
        for (auto& c : store_)
            c->shrink();
    }
    endInsertRows();
}

} // namespace kavon::store
