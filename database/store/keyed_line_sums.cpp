#include "database/store/keyed_line_sums.h"

#include "database/connection.h"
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

} // namespace kavon::store
