#include "tests/support/fixture_rows.h"

#include <QStringList>

#include "database/connection.h"
#include "database/schema.h"

namespace kavon::test {

void put_row(connection& conn, const QString& table, const std::vector<std::pair<QString, QVariant>>& values)
{
    const table_def* def = schema::year().find(table);
    if (!def)
        throw db_error(-1, QStringLiteral("put_row"), QStringLiteral("no declared table ") + table);
    QStringList columns, marks;
    QVariantList params;
    for (const auto& [name, value] : values) {
        columns << name;
        marks << QStringLiteral("?");
        params << value;
    }
    for (const column_def& c : def->columns) {
        if (!c.not_null || c.has_default || columns.contains(c.name, Qt::CaseInsensitive))
            continue;
        columns << c.name;
        marks << QStringLiteral("?");
        params << (c.type.is_text() ? QVariant(QString()) : QVariant(0));
    }
    conn.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(def->name, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
              params);
}

} // namespace kavon::test
