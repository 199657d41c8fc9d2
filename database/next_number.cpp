#include "database/next_number.h"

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

qint64 next_number(connection& conn, const QString& table, const QString& column, const number_scope& scope,
                   qint64 largest)
{
    if (conn.transaction_depth() == 0)
        refuse(QStringLiteral("a number is taken inside the transaction that saves it"));
    const table_def* declared = schema::year().find(table);
    if (!declared)
        refuse(QStringLiteral("no declared table %1").arg(table));
    const column_def* numbered = declared->column(column);
    if (!numbered)
        refuse(QStringLiteral("no declared column %1.%2").arg(declared->name, column));
    const qint64 type_largest = largest_value(numbered->type);
    if (type_largest == 0)
        refuse(QStringLiteral("%1.%2 is not a whole-number column").arg(declared->name, numbered->name));
    if (largest <= 0 || largest > type_largest)
        largest = type_largest;

    QStringList where;
    QVariantList params;
    QString lock_key = QStringLiteral("next:%1.%2").arg(declared->name.toLower(), numbered->name.toLower());
    for (const auto& [name, value] : scope) {
        const column_def* c = declared->column(name);
        if (!c)
            refuse(QStringLiteral("no declared column %1.%2").arg(declared->name, name));
        where << c->name + QStringLiteral(" = ?");
        params << value;
        lock_key += u'|' + c->name.toLower() + u'=' + value.toString();
    }
    conn.sql().lock_scope(conn, lock_key);

    QString statement = QStringLiteral("SELECT MAX(%1) FROM %2").arg(numbered->name, declared->name);
    if (!where.isEmpty())
        statement += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    const QVariant current = conn.scalar(statement, params);
    const qint64 next = current.isNull() ? 1 : current.toLongLong() + 1;
    if (next > largest)
        refuse(QStringLiteral("the numbers of %1.%2 are used up (largest %3)")
                   .arg(declared->name, numbered->name).arg(largest));
    return next;
}

} // namespace kavon
