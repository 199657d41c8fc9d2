#include "tests/support/fixture_rows.h"

#include <QDateTime>
#include <QStringList>

#include "database/connection.h"
#include "database/schema.h"

namespace kavon::test {

namespace {

// The empty value of a column's kind: a blank text (the empty date for a
// date column), an empty picture, a fixed time, or 0.
QVariant empty_value(const column_def& c)
{
    if (c.type.is_text())
        return c.type.width == 10 && c.type.kind == column_type::base::char_ ? QStringLiteral("    /  /  ")
                                                                              : QString(QStringLiteral(""));
    if (c.type.kind == column_type::base::image)
        return QByteArray("");
    if (c.type.kind == column_type::base::datetime)
        return QDateTime(QDate(2024, 1, 1), QTime(0, 0));
    return 0;
}

} // namespace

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
        params << empty_value(c);
    }
    conn.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(def->name, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
              params);
}

} // namespace kavon::test

namespace kavon::test {

void insert_row(connection& conn, const QString& table, const QVariantMap& values)
{
    std::vector<std::pair<QString, QVariant>> pairs;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        pairs.emplace_back(it.key(), it.value());
    put_row(conn, table, pairs);
}

} // namespace kavon::test
