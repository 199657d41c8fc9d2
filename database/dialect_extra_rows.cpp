#include "database/dialect_extra_rows.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "database/connection.h"

namespace kavon {

// The rows travel as a JSON array of arrays of texts, which both engines
// read as a table.
QString bound_rows_sql(const connection& conn, int columns)
{
    QStringList picked;
    for (int c = 0; c < columns; ++c)
        picked << (conn.engine() == engine_kind::postgres ? QStringLiteral("r ->> %1 AS c%2")
                                                          : QStringLiteral("json_extract(value, '$[%1]') AS c%2"))
                      .arg(c)
                      .arg(c + 1);
    if (conn.engine() == engine_kind::postgres)
        return QStringLiteral("(SELECT %1 FROM json_array_elements(CAST(? AS json)) AS bound(r))").arg(picked.join(u','));
    return QStringLiteral("(SELECT %1 FROM json_each(?))").arg(picked.join(u','));
}

QVariant bound_rows_value(const std::vector<QStringList>& rows)
{
    QJsonArray all;
    for (const QStringList& r : rows)
        all.append(QJsonArray::fromStringList(r));
    return QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Compact));
}

} // namespace kavon
