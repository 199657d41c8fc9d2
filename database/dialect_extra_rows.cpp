#include "database/dialect_extra_rows.h"

#include "database/connection.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <mutex>
#include <unordered_map>

namespace kavon {

namespace {

// A text as a JSON string, or as an element of a server array.
void append_quoted(QByteArray& out, QByteArrayView text, bool json)
{
    out += '"';
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (json && u < 0x20) {
            out += "\\u00";
            out += "0123456789abcdef"[u >> 4];
            out += "0123456789abcdef"[u & 0xf];
        } else {
            out += c;
        }
    }
    out += '"';
}

// Calls `each` with every text of a column, in order.
template <typename Each>
void each_text(const QByteArray& column, Each each)
{
    qsizetype from = 0;
    while (from < column.size()) {
        const qsizetype end = column.indexOf('\0', from);
        each(QByteArrayView(column.constData() + from, end - from));
        from = end + 1;
    }
}

} // namespace

// The embedded engine reads the rows from a JSON array of arrays of texts;
// the server from one text array a column, whose length its planner sees,
// so that a million rows are hashed rather than looked up one by one.
QString bound_rows_sql(const connection& conn, int columns)
{
    QStringList picked;
    for (int c = 0; c < columns; ++c)
        picked << (conn.engine() == engine_kind::postgres ? QStringLiteral("CAST(? AS text[])")
                                                          : QStringLiteral("json_extract(value, '$[%1]') AS c%2").arg(c).arg(c + 1));
    if (conn.engine() == engine_kind::postgres) {
        QStringList names;
        for (int c = 0; c < columns; ++c)
            names << QStringLiteral("c%1").arg(c + 1);
        return QStringLiteral("(SELECT %1 FROM unnest(%2) AS bound(%1))").arg(names.join(u','), picked.join(u','));
    }
    return QStringLiteral("(SELECT %1 FROM json_each(?))").arg(picked.join(u','));
}

void bound_rows::add(const QStringList& row)
{
    if (columns_.size() < size_t(row.size()))
        columns_.resize(size_t(row.size()));
    for (qsizetype c = 0; c < row.size(); ++c) {
        columns_[size_t(c)] += row.at(c).toUtf8();
        columns_[size_t(c)] += '\0';
    }
    ++rows_;
}

QVariantList bound_rows::values(const connection& conn, int columns) const
{
    if (conn.engine() == engine_kind::postgres) {
        QVariantList out;
        for (int c = 0; c < columns; ++c) {
            const QByteArray column = size_t(c) < columns_.size() ? columns_[size_t(c)] : QByteArray();
            QByteArray array = "{";
            bool first = true;
            each_text(column, [&](QByteArrayView text) {
                if (!first)
                    array += ',';
                first = false;
                append_quoted(array, text, false);
            });
            array += '}';
            out << QString::fromUtf8(array);
        }
        return out;
    }
    if (rows_ == 0)
        return {QStringLiteral("[]")};
    // Row by row: each column read forward at once.
    std::vector<qsizetype> at(columns_.size(), 0);
    QByteArray json = "[";
    for (qsizetype r = 0; r < rows_; ++r) {
        json += r == 0 ? "[" : ",[";
        for (size_t c = 0; c < size_t(columns); ++c) {
            if (c > 0)
                json += ',';
            if (c >= columns_.size()) {
                json += "\"\"";
                continue;
            }
            const QByteArray& column = columns_[c];
            const qsizetype end = column.indexOf('\0', at[c]);
            append_quoted(json, QByteArrayView(column.constData() + at[c], end - at[c]), true);
            at[c] = end + 1;
        }
        json += ']';
    }
    json += ']';
    return {QString::fromUtf8(json)};
}

QString other_than_condition(const connection& conn, const QString& column, bool nullable)
{
    // Both engines read an OR of ranges of one index as the union of its
    // stretches (a bitmap of index scans, a multi-index OR). The server
    // weighs each range by the column's statistics; the embedded engine,
    // whose sampled statistics may take the company's entries for a few,
    // would rather walk them all unless told each range keeps few rows
    // (a hint only: the ranges keep the rows they keep).
    const bool hinted = conn.engine() == engine_kind::sqlite;
    const auto term = [&](const QString& test) {
        return hinted ? QStringLiteral("unlikely(%1)").arg(test) : test;
    };
    QStringList terms{term(column + QStringLiteral(" < ?")), term(column + QStringLiteral(" > ?"))};
    if (nullable)
        terms << term(column + QStringLiteral(" IS NULL"));
    return u'(' + terms.join(QStringLiteral(" OR ")) + u')';
}

QString bound_list_condition(const connection& conn, const QString& column, bool numbers)
{
    if (conn.engine() == engine_kind::postgres)
        return QStringLiteral("%1 = ANY(ARRAY(SELECT %2 FROM json_array_elements_text(CAST(? AS json)) AS bound(v)))")
            .arg(column, numbers ? QStringLiteral("CAST(v AS bigint)") : QStringLiteral("v"));
    return QStringLiteral("%1 IN (SELECT value FROM json_each(?))").arg(column);
}

QString tested_only(const connection& conn, const QString& column)
{
    return conn.engine() == engine_kind::sqlite ? u'+' + column : column;
}

QVariant bound_list_value(const QVariantList& values, bool numbers)
{
    QByteArray out = "[";
    for (const QVariant& v : values) {
        if (out.size() > 1)
            out += ',';
        if (v.isNull() || !v.isValid())
            out += "null";
        else if (numbers)
            out += QByteArray::number(v.toLongLong());
        else
            append_quoted(out, v.toString().toUtf8(), true);
    }
    out += ']';
    return QString::fromUtf8(out);
}

namespace {

// The first and last row numbers, each found at an end of the table (both
// in one aggregate would read every row).
QString rowid_ends_sql(const QString& table)
{
    return QStringLiteral("SELECT (SELECT MIN(rowid) FROM %1), (SELECT MAX(rowid) FROM %1)").arg(table);
}

} // namespace

// The embedded engine cuts along its row numbers, the server along its
// pages (read as a range of row addresses, without an index).
std::vector<stored_slice> stored_slices(connection& conn, const QString& table, int count)
{
    qint64 first = 0, end = 0;
    if (conn.engine() == engine_kind::postgres) {
        end = conn.scalar(QStringLiteral("SELECT pg_relation_size(CAST(? AS regclass)) / current_setting('block_size')::bigint"),
                          {table})
                  .toLongLong();
    } else {
        const std::vector<QVariantList> bounds =
            conn.rows(rowid_ends_sql(table));
        if (bounds.empty() || bounds.front().value(0).isNull())
            return {};
        first = bounds.front().value(0).toLongLong();
        end = bounds.front().value(1).toLongLong() + 1;
    }
    if (end <= first)
        return {};
    const qint64 parts = std::clamp<qint64>(count, 1, end - first);
    const qint64 width = (end - first + parts - 1) / parts;
    std::vector<stored_slice> out;
    for (qint64 at = first; at < end; at += width)
        out.push_back({at, at + width});
    out.back().to = std::numeric_limits<qint64>::max();
    return out;
}

QString stored_slice_condition(const connection& conn, const QString& table)
{
    if (conn.engine() == engine_kind::postgres)
        return QStringLiteral("%1.ctid >= CAST(? AS tid) AND %1.ctid < CAST(? AS tid)").arg(table);
    return QStringLiteral("%1.rowid >= ? AND %1.rowid < ?").arg(table);
}

QVariantList stored_slice_values(const connection& conn, const stored_slice& part)
{
    if (conn.engine() == engine_kind::postgres) {
        // Page numbers of a tid end at 2^32 - 1.
        const qint64 last_page = 4294967295LL;
        const auto page = [&](qint64 p) {
            return p > last_page ? QStringLiteral("(%1,65535)").arg(last_page) : QStringLiteral("(%1,0)").arg(p);
        };
        return {page(part.from), page(part.to)};
    }
    return {part.from, part.to};
}

qint64 stored_rows_estimate(connection& conn, const QString& table)
{
    if (conn.engine() == engine_kind::postgres) {
        const qint64 known =
            conn.scalar(QStringLiteral("SELECT reltuples FROM pg_class WHERE oid = CAST(? AS regclass)"), {table}).toLongLong();
        if (known >= 0)
            return known;
        return conn.scalar(QStringLiteral("SELECT pg_relation_size(CAST(? AS regclass)) / 100"), {table}).toLongLong();
    }
    const std::vector<QVariantList> bounds = conn.rows(rowid_ends_sql(table));
    if (bounds.empty() || bounds.front().value(0).isNull())
        return 0;
    return bounds.front().value(1).toLongLong() - bounds.front().value(0).toLongLong() + 1;
}

QHash<QString, std::vector<qint64>> index_reach(connection& conn, const QString& table)
{
    QHash<QString, std::vector<qint64>> out;
    if (conn.engine() != engine_kind::sqlite
        || !conn.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'sqlite_stat1'")).isValid())
        return out;
    for (const QVariantList& row :
         conn.rows(QStringLiteral("SELECT idx, stat FROM sqlite_stat1 WHERE lower(tbl) = lower(?) AND idx IS NOT NULL"), {table})) {
        std::vector<qint64> reach;
        // "rows per-prefix..." and then words such as "unordered".
        for (const QString& word : row.value(1).toString().split(u' ', Qt::SkipEmptyParts)) {
            bool ok = false;
            const qint64 v = word.toLongLong(&ok);
            if (!ok)
                break;
            reach.push_back(v);
        }
        if (!reach.empty())
            out.insert(row.value(0).toString().toLower(), std::move(reach));
    }
    return out;
}

void keep_few_pages(connection& conn)
{
    if (conn.engine() == engine_kind::sqlite)
        conn.exec(QStringLiteral("PRAGMA cache_size = -512"));
}

namespace {

struct leases {
    std::mutex mutex;
    std::unordered_map<qint64, const held_keys*> lent;
    qint64 next = 1;
};

leases& all_leases()
{
    static leases l;
    return l;
}

} // namespace

bool nulls_sort_first(const connection& conn)
{
    return conn.engine() == engine_kind::sqlite;
}

bool statements_ask_held_keys(const connection& conn)
{
    return conn.engine() == engine_kind::sqlite;
}

held_keys_lease::held_keys_lease(const held_keys& keys)
{
    leases& l = all_leases();
    const std::lock_guard<std::mutex> hold(l.mutex);
    id_ = l.next++;
    l.lent.emplace(id_, &keys);
}

held_keys_lease::~held_keys_lease()
{
    leases& l = all_leases();
    const std::lock_guard<std::mutex> hold(l.mutex);
    l.lent.erase(id_);
}

QString held_keys_count_sql(const QString& first, const QString& second)
{
    return QStringLiteral("kavon_listed(?, %1, %2)").arg(first, second);
}

const held_keys* leased_keys(qint64 id)
{
    leases& l = all_leases();
    const std::lock_guard<std::mutex> hold(l.mutex);
    const auto it = l.lent.find(id);
    return it == l.lent.end() ? nullptr : it->second;
}

} // namespace kavon
