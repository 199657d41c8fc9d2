#include "database/next_number.h"

#include <QStringList>
#include <algorithm>
#include <limits>

#include "database/connection.h"
#include "database/dialect.h"
#include "database/schema.h"

namespace kavon {

namespace {

[[noreturn]] void refuse(const QString& why)
{
    throw db_error(-40, QStringLiteral("next_number"), why);
}

// The largest value a declared whole-number column takes on every engine
// (PostgreSQL has no one-byte integer, so a tinyint is checked here).
qint64 largest_value(const column_type& type)
{
    using b = column_type::base;
    switch (type.kind) {
    case b::bit: return 1;
    case b::tinyint: return 255;
    case b::smallint: return std::numeric_limits<qint16>::max();
    case b::int_: return std::numeric_limits<qint32>::max();
    case b::bigint: return std::numeric_limits<qint64>::max();
    case b::numeric: {
        if (type.scale != 0)
            return 0;
        qint64 limit = 1;
        for (int i = 0; i < type.width && i < 18; ++i)
            limit *= 10;
        return limit - 1;
    }
    default: return 0;
    }
}

} // namespace

namespace {

struct numbered {
    const table_def* table;
    const column_def* column;
    qint64 largest;
    QStringList where;
    QVariantList params;
    QString lock_key;
};

numbered numbered_scope(connection& conn, const QString& table, const QString& column, const number_scope& scope,
                        qint64 largest)
{
    if (conn.transaction_depth() == 0)
        refuse(QStringLiteral("a number is taken inside the transaction that saves it"));
    const table_def* declared = schema::year().find(table);
    if (!declared)
        refuse(QStringLiteral("no declared table %1").arg(table));
    const column_def* numbered_column = declared->column(column);
    if (!numbered_column)
        refuse(QStringLiteral("no declared column %1.%2").arg(declared->name, column));
    const qint64 type_largest = largest_value(numbered_column->type);
    if (type_largest == 0)
        refuse(QStringLiteral("%1.%2 is not a whole-number column").arg(declared->name, numbered_column->name));
    if (largest <= 0 || largest > type_largest)
        largest = type_largest;

    numbered n{declared, numbered_column, largest, {}, {}, {}};
    number_scope named;
    for (const auto& [name, value] : scope) {
        const column_def* c = declared->column(name);
        if (!c)
            refuse(QStringLiteral("no declared column %1.%2").arg(declared->name, name));
        n.where << c->name + QStringLiteral(" = ?");
        n.params << value;
        named.push_back({c->name, value});
    }
    n.lock_key = number_lock_key(declared->name, numbered_column->name, named);
    conn.sql().lock_scope(conn, n.lock_key);
    return n;
}

qint64 largest_stored(connection& conn, const numbered& n)
{
    QString statement = QStringLiteral("SELECT MAX(%1) FROM %2").arg(n.column->name, n.table->name);
    if (!n.where.isEmpty())
        statement += QStringLiteral(" WHERE ") + n.where.join(QStringLiteral(" AND "));
    const QVariant current = conn.scalar(statement, n.params);
    return current.isNull() ? 0 : current.toLongLong();
}

const QString issued_table = QStringLiteral("issued_number");

// The company a scope is bounded by (0: none).
int company_of(const number_scope& scope)
{
    for (const auto& [name, value] : scope)
        if (name.compare(QLatin1String("company"), Qt::CaseInsensitive) == 0)
            return value.toInt();
    return 0;
}

} // namespace

QString number_lock_key(const QString& table, const QString& column, const number_scope& scope)
{
    QString key = QStringLiteral("next:%1.%2").arg(table.toLower(), column.toLower());
    for (const auto& [name, value] : scope)
        key += u'|' + name.toLower() + u'=' + value.toString();
    return key;
}

qint64 next_number(connection& conn, const QString& table, const QString& column, const number_scope& scope,
                   qint64 largest)
{
    const numbered n = numbered_scope(conn, table, column, scope, largest);
    const qint64 next = largest_stored(conn, n) + 1;
    if (next > n.largest)
        refuse(QStringLiteral("the numbers of %1.%2 are used up (largest %3)")
                   .arg(n.table->name, n.column->name).arg(n.largest));
    return next;
}

void lock_number_scope(connection& conn, const QString& table, const QString& column, const number_scope& scope)
{
    numbered_scope(conn, table, column, scope, 0);
}

qint64 next_issued_number(connection& conn, const QString& table, const QString& column, const number_scope& scope)
{
    const numbered n = numbered_scope(conn, table, column, scope, 0);
    const QVariant given =
        conn.scalar(QStringLiteral("SELECT largest FROM %1 WHERE scope = ?").arg(issued_table), {n.lock_key});
    const qint64 next = std::max(largest_stored(conn, n), given.isNull() ? 0 : given.toLongLong()) + 1;
    if (next > n.largest)
        refuse(QStringLiteral("the numbers of %1.%2 are used up (largest %3)")
                   .arg(n.table->name, n.column->name).arg(n.largest));
    if (given.isValid())
        conn.exec(QStringLiteral("UPDATE %1 SET largest = ? WHERE scope = ?").arg(issued_table), {next, n.lock_key});
    else
        conn.exec(QStringLiteral("INSERT INTO %1 (company, scope, largest) VALUES (?, ?, ?)").arg(issued_table),
                  {company_of(scope), n.lock_key, next});
    return next;
}


} // namespace kavon
