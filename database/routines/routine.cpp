#include "database/routines/routine.h"

#include "database/connection.h"
#include "database/schema.h"

namespace kavon::routines {

int record_set::column(const QString& name) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant record_set::value(int row, const QString& name) const
{
    const int c = column(name);
    if (c < 0 || row < 0 || row >= size())
        return {};
    return rows_[size_t(row)].value(c);
}

namespace {

[[noreturn]] void refuse(const QString& why)
{
    throw db_error(-41, QStringLiteral("routine"), why);
}

const column_def& declared_column(const table_def& table, const QString& name)
{
    const column_def* c = table.column(name);
    if (!c)
        refuse(QStringLiteral("no declared column %1.%2").arg(table.name, name));
    return *c;
}

} // namespace

record_set select_rows(connection& conn, const QString& table_name, const std::vector<condition>& filter,
                       const QString& key, const navigation& nav, const QStringList& order)
{
    const table_def* table = schema::year().find(table_name);
    if (!table)
        refuse(QStringLiteral("no declared table %1").arg(table_name));

    QStringList columns;
    for (const column_def& c : table->columns)
        columns << c.name;

    QStringList where;
    QVariantList params;
    for (const condition& c : filter) {
        where << declared_column(*table, c.column).name + QStringLiteral(" = ?");
        params << c.value;
    }
    const QString filter_sql = where.isEmpty() ? QStringLiteral("1 = 1") : where.join(QStringLiteral(" AND "));

    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(columns.join(QStringLiteral(", ")), table->name, filter_sql);
    QVariantList all_params = params;
    if (nav.where != navigation::step::none) {
        const QString k = declared_column(*table, key).name;
        // The one key to return, chosen among the rows the filter selects.
        QString pick;
        QVariantList pick_params = params;
        switch (nav.where) {
        case navigation::step::first:
            pick = QStringLiteral("SELECT MIN(%1) FROM %2 WHERE %3").arg(k, table->name, filter_sql);
            break;
        case navigation::step::last:
            pick = QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3").arg(k, table->name, filter_sql);
            break;
        case navigation::step::next:
            pick = QStringLiteral("SELECT MIN(%1) FROM %2 WHERE %3 AND %1 > ?").arg(k, table->name, filter_sql);
            pick_params << nav.key;
            break;
        case navigation::step::previous:
            pick = QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 AND %1 < ?").arg(k, table->name, filter_sql);
            pick_params << nav.key;
            break;
        case navigation::step::none:
            break;
        }
        sql += QStringLiteral(" AND %1 = (%2)").arg(k, pick);
        all_params << pick_params;
    }
    QStringList order_sql;
    for (const QString& o : order)
        order_sql << declared_column(*table, o).name;
    if (!order_sql.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order_sql.join(QStringLiteral(", "));
    return record_set(columns, conn.rows(sql, all_params));
}

} // namespace kavon::routines
