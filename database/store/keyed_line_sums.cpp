#include "database/store/keyed_line_sums.h"

#include <QSet>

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

// The sum over the lines joined to their documents and to the key table
// `keys` (columns c1, c2), its values already in `params` after the
// others'.
QVariant summed_over(const document_lines& from, const QString& summed, const line_key& key, const QString& keys,
                     QVariantList key_params)
{
    QStringList line_columns{summed, key.line_column}, document_columns{key.document_column};
    QStringList on;
    for (const auto& [line, document] : from.link) {
        line_columns << line;
        document_columns << document;
        on << QStringLiteral("l.%1 = d.%2").arg(from.lines.column(line).name, from.documents.column(document).name);
    }
    QVariantList params;
    const QString lines = derived(from.lines, line_columns, params);
    const QString documents = derived(from.documents, document_columns, params);
    params << key_params;
    const column_def& sum_column = from.lines.column(summed);
    const QString sql =
        QStringLiteral("SELECT SUM(l.%1) FROM %2 l JOIN %3 d ON %4 JOIN %5 k ON l.%6 = k.c1 AND TRIM(d.%7) = k.c2")
            .arg(sum_column.name, lines, documents, on.join(QStringLiteral(" AND ")), keys,
                 from.lines.column(key.line_column).name, from.documents.column(key.document_column).name);
    const std::vector<QVariantList> rows = from.lines.conn().rows(sql, params);
    const QVariant sum = rows.empty() ? QVariant() : rows.front().value(0);
    if (!sum_column.type.is_integer())
        return sum.isNull() ? 0.0 : sum.toDouble();
    if (sum.isNull())
        return qint64(0);
    return sum.typeId() == QMetaType::Double ? qRound64(sum.toDouble()) : sum.toLongLong();
}

} // namespace

QVariant keyed_line_sum(const document_lines& from, const QString& summed, const line_key& key,
                        const declared_query& keys)
{
    const QStringList columns = keys.columns();
    QVariantList params;
    declared_query unordered = keys;
    unordered.unordered();
    params << unordered.params();
    const QString table = QStringLiteral("(SELECT DISTINCT TRIM(x.%1) AS c1, TRIM(x.%2) AS c2 FROM (%3) x)")
                              .arg(keys.column(columns.value(0)).name, keys.column(columns.value(1)).name, unordered.sql());
    return summed_over(from, summed, key, table, params);
}

QVariant keyed_line_sum(const document_lines& from, const QString& summed, const line_key& key,
                        const std::vector<std::pair<QString, QString>>& keys)
{
    std::vector<QStringList> rows;
    rows.reserve(keys.size());
    QSet<QString> seen;
    for (const auto& [first, second] : keys) {
        const QStringList row{first.trimmed(), second.trimmed()};
        const QString joined = row.join(QChar(0x1f));
        if (seen.contains(joined))
            continue;
        seen.insert(joined);
        rows.push_back(row);
    }
    if (rows.empty())
        return from.lines.column(summed).type.is_integer() ? QVariant(qint64(0)) : QVariant(0.0);
    const QString table = QStringLiteral("(SELECT c1, c2 FROM %1 b)").arg(bound_rows_sql(from.lines.conn(), 2));
    return summed_over(from, summed, key, table, {bound_rows_value(rows)});
}

} // namespace kavon::store
