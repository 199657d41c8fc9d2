#include "database/store/keyed_line_sums.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <limits>

#include "database/connection.h"
#include "database/dialect.h"
#include "database/dialect_extra_rows.h"
#include "database/schema.h"

namespace kavon::store {

namespace {

// The query narrowed to `columns` (each once), in no order, as a table of
// the statement; its values join `params`.
QString derived(const declared_query& q, const QStringList& columns, QVariantList& params)
{
    QStringList read;
    for (const QString& c : columns)
        if (!read.contains(c))
            read << c;
    declared_query narrowed = q;
    narrowed.select(read).unordered();
    params << narrowed.params();
    return u'(' + narrowed.sql() + u')';
}

// The sum over the lines joined to their documents (none: the key is the
// lines' own) and to the key table `keys` (columns c1, c2), its values
// after the others'.
QVariant summed_over(const declared_query& rows, const declared_query* documents,
                     const std::vector<std::pair<QString, QString>>& link, const QString& summed, const line_key& key,
                     const QString& keys, const QVariantList& key_params)
{
    QStringList line_columns{summed, key.line_column}, document_columns{key.document_column};
    QStringList on;
    for (const auto& [line, document] : link) {
        line_columns << line;
        document_columns << document;
        on << QStringLiteral("l.%1 = d.%2").arg(rows.column(line).name, documents->column(document).name);
    }
    if (!documents)
        line_columns << key.document_column;
    QVariantList params;
    QString from = derived(rows, line_columns, params) + QStringLiteral(" l");
    QString second;
    if (documents) {
        from += QStringLiteral(" JOIN %1 d ON %2").arg(derived(*documents, document_columns, params), on.join(QStringLiteral(" AND ")));
        second = QStringLiteral("d.") + documents->column(key.document_column).name;
    } else {
        second = QStringLiteral("l.") + rows.column(key.document_column).name;
    }
    params << key_params;
    const column_def& sum_column = rows.column(summed);
    const QString sql = QStringLiteral("SELECT SUM(l.%1) FROM %2 JOIN %3 k ON l.%4 = k.c1 AND TRIM(%5) = k.c2")
                            .arg(sum_column.name, from, keys, rows.column(key.line_column).name, second);
    const std::vector<QVariantList> found = rows.conn().rows(sql, params);
    const QVariant sum = found.empty() ? QVariant() : found.front().value(0);
    if (!sum_column.type.is_integer())
        return sum.isNull() ? 0.0 : sum.toDouble();
    if (sum.isNull())
        return qint64(0);
    return sum.typeId() == QMetaType::Double ? qRound64(sum.toDouble()) : sum.toLongLong();
}

// The key table of the rows `keys` selects (its two first columns, trimmed,
// each pair once).
QString query_keys(const declared_query& keys, QVariantList& params)
{
    const QStringList columns = keys.columns();
    declared_query unordered = keys;
    unordered.unordered();
    params << unordered.params();
    return QStringLiteral("(SELECT DISTINCT TRIM(x.%1) AS c1, TRIM(x.%2) AS c2 FROM (%3) x)")
        .arg(keys.column(columns.value(0)).name, keys.column(columns.value(1)).name, unordered.sql());
}

// The pairs, each trimmed.
bound_rows trimmed_pairs(const std::vector<std::pair<QString, QString>>& keys)
{
    bound_rows rows;
    for (const auto& [first, second] : keys)
        rows.add({first.trimmed(), second.trimmed()});
    return rows;
}

// The key table of rows bound, each pair once or as often as listed.
QString bound_keys(const connection& conn, const bound_rows& keys, key_counting counting, QVariantList& params)
{
    params << keys.values(conn, 2);
    return QStringLiteral("(SELECT %1c1, c2 FROM %2 b)")
        .arg(counting == key_counting::once ? QStringLiteral("DISTINCT ") : QString(), bound_rows_sql(conn, 2));
}

// The key as one text.
QString joined_key(const QString& first, const QString& second)
{
    QString key;
    key.reserve(first.size() + second.size() + 1);
    key += first;
    key += QChar(0x1f);
    key += second;
    return key;
}

// The rows of a part with their keys and the summed column, each row's
// value added as often as its key is listed.
QVariant swept_over(const declared_query& rows, const declared_query* documents,
                    const std::vector<std::pair<QString, QString>>& link, const QString& summed, const line_key& key,
                    const listed_keys& keys)
{
    const column_def& sum_column = rows.column(summed);
    const bool whole = sum_column.type.is_integer();
    if (keys.listed() == 0)
        return whole ? QVariant(qint64(0)) : QVariant(0.0);
    QStringList line_columns{summed, key.line_column}, document_columns{key.document_column};
    QStringList on;
    for (const auto& [line, document] : link) {
        line_columns << line;
        document_columns << document;
        on << QStringLiteral("l.%1 = d.%2").arg(rows.column(line).name, documents->column(document).name);
    }
    if (!documents)
        line_columns << key.document_column;
    QVariantList params;
    QString from = derived(rows, line_columns, params) + QStringLiteral(" l");
    QString second;
    if (documents) {
        from += QStringLiteral(" JOIN %1 d ON %2").arg(derived(*documents, document_columns, params), on.join(QStringLiteral(" AND ")));
        second = QStringLiteral("TRIM(d.%1)").arg(documents->column(key.document_column).name);
    } else {
        second = QStringLiteral("TRIM(l.%1)").arg(rows.column(key.document_column).name);
    }
    const QString first = QStringLiteral("l.") + rows.column(key.line_column).name;
    const QString sql = QStringLiteral("SELECT %1, %2, l.%3 FROM %4").arg(first, second, sum_column.name, from);
    qint64 whole_sum = 0;
    double sum = 0;
    QSqlQuery query = rows.conn().exec(sql, params);
    while (query.next()) {
        const int n = keys.count(query.value(0).toString(), query.value(1).toString());
        if (n == 0)
            continue;
        const QVariant v = query.value(2);
        if (whole)
            whole_sum += (v.typeId() == QMetaType::Double ? qRound64(v.toDouble()) : v.toLongLong()) * n;
        else
            sum += v.toDouble() * n;
    }
    return whole ? QVariant(whole_sum) : QVariant(sum);
}

// A server joins a part of the lines with the documents by reading every
// document of the year for each part: the part's lines are read here, then
// the documents they belong to, along the documents' key (from the first
// to the last the part names when they lie close, as the lines of one
// document are stored together; else those it names, listed), and the two
// are joined here.
QVariant swept_with_documents(const declared_query& lines, const document_lines& from, const QString& summed,
                              const line_key& key, const listed_keys& keys)
{
    const column_def& sum_column = lines.column(summed);
    const bool whole = sum_column.type.is_integer();
    if (keys.listed() == 0)
        return whole ? QVariant(qint64(0)) : QVariant(0.0);
    QStringList line_columns, document_columns;
    for (const auto& [line, document] : from.link) {
        line_columns << line;
        document_columns << document;
    }
    const int linked = int(from.link.size());
    line_columns << key.line_column << summed;
    document_columns << key.document_column;
    declared_query read_lines = lines;
    read_lines.select(line_columns).unordered();
    const routines::record_set found = read_lines.rows();
    if (found.empty())
        return whole ? QVariant(qint64(0)) : QVariant(0.0);
    // A whole number compares as one, whichever type each table stores.
    const auto link_key = [linked](const QVariantList& row) {
        QString k;
        for (int c = 0; c < linked; ++c) {
            if (c > 0)
                k += QChar(0x1f);
            const QVariant& v = row.at(c);
            bool whole_number = false;
            const double d = v.toDouble(&whole_number);
            if (whole_number && d == std::floor(d) && std::abs(d) < 9e15)
                k += QString::number(qint64(d));
            else
                k += v.toString();
        }
        return k;
    };
    QSet<qint64> named;
    qint64 lowest = std::numeric_limits<qint64>::max(), highest = std::numeric_limits<qint64>::min();
    for (const QVariantList& r : found.rows()) {
        const qint64 d = r.value(0).toLongLong();
        named.insert(d);
        lowest = std::min(lowest, d);
        highest = std::max(highest, d);
    }
    declared_query documents = from.documents;
    documents.select(document_columns).unordered();
    const QString along = from.link.front().second;
    if (highest - lowest < qint64(named.size()) * 4) {
        documents.range(along, lowest, highest);
    } else {
        QVariantList values;
        values.reserve(named.size());
        for (const qint64 d : named)
            values << d;
        documents.in_list(along, values);
    }
    QHash<QString, QString> party;
    const routines::record_set counted = documents.rows();
    party.reserve(qsizetype(counted.rows().size()));
    for (const QVariantList& r : counted.rows())
        party.insert(link_key(r), r.value(linked).toString().trimmed());
    qint64 whole_sum = 0;
    double sum = 0;
    for (const QVariantList& r : found.rows()) {
        const auto p = party.constFind(link_key(r));
        if (p == party.constEnd())
            continue;
        const int n = keys.count(r.value(linked).toString(), *p);
        if (n == 0)
            continue;
        const QVariant v = r.value(linked + 1);
        if (whole)
            whole_sum += (v.typeId() == QMetaType::Double ? qRound64(v.toDouble()) : v.toLongLong()) * n;
        else
            sum += v.toDouble() * n;
    }
    return whole ? QVariant(whole_sum) : QVariant(sum);
}

QVariant none_summed(const declared_query& rows, const QString& summed)
{
    return rows.column(summed).type.is_integer() ? QVariant(qint64(0)) : QVariant(0.0);
}

} // namespace

QVariant keyed_line_sum(const document_lines& from, const QString& summed, const line_key& key,
                        const declared_query& keys)
{
    QVariantList params;
    const QString table = query_keys(keys, params);
    return summed_over(from.lines, &from.documents, from.link, summed, key, table, params);
}

QVariant keyed_line_sum(const document_lines& from, const QString& summed, const line_key& key,
                        const std::vector<std::pair<QString, QString>>& keys)
{
    return keyed_line_sum(from, summed, key, trimmed_pairs(keys));
}

QVariant keyed_line_sum(const document_lines& from, const QString& summed, const line_key& key, const bound_rows& keys,
                        key_counting counting)
{
    if (keys.empty())
        return none_summed(from.lines, summed);
    QVariantList params;
    const QString table = bound_keys(from.lines.conn(), keys, counting, params);
    return summed_over(from.lines, &from.documents, from.link, summed, key, table, params);
}

QVariant keyed_sum(const declared_query& rows, const QString& summed, const line_key& key, const declared_query& keys)
{
    QVariantList params;
    const QString table = query_keys(keys, params);
    return summed_over(rows, nullptr, {}, summed, key, table, params);
}

QVariant keyed_sum(const declared_query& rows, const QString& summed, const line_key& key,
                   const std::vector<std::pair<QString, QString>>& keys)
{
    return keyed_sum(rows, summed, key, trimmed_pairs(keys));
}

QVariant keyed_sum(const declared_query& rows, const QString& summed, const line_key& key, const bound_rows& keys,
                   key_counting counting)
{
    if (keys.empty())
        return none_summed(rows, summed);
    QVariantList params;
    const QString table = bound_keys(rows.conn(), keys, counting, params);
    return summed_over(rows, nullptr, {}, summed, key, table, params);
}

namespace {

size_t part_of(const QString& key)
{
    return qHash(key, 0x9e3779b9U) % listed_keys::parts;
}

} // namespace

listed_keys::listed_keys() : counts_(parts) {}

void listed_keys::add(const QString& first, const QString& second)
{
    QString key = joined_key(first, second);
    ++counts_[part_of(key)][std::move(key)];
    ++listed_;
}

void listed_keys::add_part(const listed_keys& other, int part)
{
    QHash<QString, int>& into = counts_[size_t(part)];
    const QHash<QString, int>& from = other.counts_[size_t(part)];
    for (auto it = from.cbegin(); it != from.cend(); ++it) {
        into[it.key()] += it.value();
        listed_of_parts_[size_t(part)] += it.value();
    }
}

void listed_keys::settle()
{
    for (qsizetype n : listed_of_parts_)
        listed_ += n;
    listed_of_parts_.fill(0);
}

int listed_keys::count(const QString& first, const QString& second) const
{
    const QString key = joined_key(first, second);
    return counts_[part_of(key)].value(key, 0);
}

qsizetype listed_keys::distinct() const
{
    qsizetype n = 0;
    for (const QHash<QString, int>& part : counts_)
        n += part.size();
    return n;
}

void listed_keys::each(const std::function<void(const QString& first, const QString& second, int listed)>& visit) const
{
    for (const QHash<QString, int>& part : counts_)
        for (auto it = part.cbegin(); it != part.cend(); ++it) {
            const qsizetype cut = it.key().indexOf(QChar(0x1f));
            visit(it.key().left(cut), it.key().mid(cut + 1), it.value());
        }
}

QVariant swept_sum(const declared_query& rows, const QString& summed, const line_key& key, const listed_keys& keys,
                   const stored_slice& part)
{
    declared_query in_part = rows;
    in_part.stored_part(part);
    return swept_over(in_part, nullptr, {}, summed, key, keys);
}

QVariant swept_line_sum(const document_lines& from, const QString& summed, const line_key& key,
                        const listed_keys& keys, const stored_slice& part)
{
    declared_query in_part = from.lines;
    in_part.stored_part(part);
    if (!from.lines.conn().sql().statements_travel() || from.link.empty()
        || !from.lines.column(from.link.front().first).type.is_integer())
        return swept_over(in_part, &from.documents, from.link, summed, key, keys);
    return swept_with_documents(in_part, from, summed, key, keys);
}

} // namespace kavon::store
