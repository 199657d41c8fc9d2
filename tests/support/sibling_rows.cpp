/*
 * Builds one parameterised INSERT from a table's year-database declaration. It walks the declared
 * columns, not the caller's map, so names and values stay in step and a key matching no column is
 * ignored.
 */
#include "tests/support/sibling_rows.h"

#include <QDateTime>

#include "database/connection.h"
#include "database/schema.h"

namespace kavon::test {

void insert_row(connection& conn, const QString& table, const QVariantMap& values)
{
    const table_def& t = schema::year().table(table);
    QStringList columns;
    QVariantList params;
    for (const column_def& c : t.columns) {
        QVariant v;
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            if (it.key().compare(c.name, Qt::CaseInsensitive) == 0)
                v = it.value();
        // An invalid QVariant counts as not given, while a typed null is valid and is passed on.
        if (!v.isValid()) {
            // Left out of the statement, so the engine supplies the NULL or the default.
            if (!c.not_null || c.has_default)
                continue;
            if (c.type.is_text())
                v = c.type.width == 10 && c.type.kind == column_type::base::char_ ? QStringLiteral("    /  /  ")
                                                                                  : QString(QStringLiteral(""));
            else if (c.type.kind == column_type::base::image)
                v = QByteArray("");
            else if (c.type.kind == column_type::base::datetime)
                v = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
            else
                v = 0;
        }
        columns << c.name;
        params << v;
    }
    // One placeholder per kept column: three columns give "?, ?, ?".
    conn.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(t.name, columns.join(QStringLiteral(", ")),
                       QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
              params);
}

} // namespace kavon::test
