#include "database/renumber.h"

#include <algorithm>
#include <limits>

#include "database/connection.h"
#include "database/schema.h"

namespace kavon {

namespace {

[[noreturn]] void refuse(const QString& why)
{
    throw db_error(-41, QStringLiteral("renumber"), why);
}

// A set resolved against the declarations: names as declared, the filter
// as SQL text with its bound values.
struct resolved_set {
    QString table;
    QString column;
    QString where;          // " AND a = ? AND b = ?" (possibly empty)
    QVariantList params;
    bool signed_number = true;
};

resolved_set resolve(const numbered_rows& set)
{
    const table_def* declared = schema::year().find(set.table);
    if (!declared)
        refuse(QStringLiteral("no declared table %1").arg(set.table));
    const column_def* numbered = declared->column(set.column);
    if (!numbered)
        refuse(QStringLiteral("no declared column %1.%2").arg(declared->name, set.column));
    resolved_set r;
    r.table = declared->name;
    r.column = numbered->name;
    r.signed_number = numbered->type.kind != column_type::base::tinyint && numbered->type.kind != column_type::base::bit;
    for (const auto& [name, value] : set.filter) {
        const column_def* c = declared->column(name);
        if (!c)
            refuse(QStringLiteral("no declared column %1.%2").arg(declared->name, name));
        r.where += QStringLiteral(" AND ") + c->name + QStringLiteral(" = ?");
        r.params << value;
    }
    return r;
}

std::vector<resolved_set> resolve_all(connection& conn, const std::vector<numbered_rows>& sets)
{
    if (conn.transaction_depth() == 0)
        refuse(QStringLiteral("a renumbering runs inside the transaction of its delete or move"));
    std::vector<resolved_set> out;
    out.reserve(sets.size());
    for (const auto& s : sets)
        out.push_back(resolve(s));
    return out;
}

QVariantList with(QVariantList head, const QVariantList& tail)
{
    head += tail;
    return head;
}

// A negative number in the set would be taken for a parked or shifted row.
void refuse_negatives(connection& conn, const resolved_set& s)
{
    const QVariant parked = conn.scalar(
        QStringLiteral("SELECT %1 FROM %2 WHERE %1 < 0").arg(s.column, s.table) + s.where + QStringLiteral(" LIMIT 1"),
        s.params);
    if (parked.isValid())
        refuse(QStringLiteral("%1.%2 holds a negative number").arg(s.table, s.column));
}

// Rows of the set whose number lies in [low, high] get number + delta, in
// two phases: negated first, then set from their negative, so a unique
// index never sees two rows with one number. The second phase reads only
// the negated range: a row parked at another negative number stays.
void shift_range(connection& conn, const resolved_set& s, qint64 low, qint64 high, qint64 delta)
{
    if (low > high || delta == 0)
        return;
    const QString range = QStringLiteral(" WHERE %1 >= ? AND %1 <= ?").arg(s.column) + s.where;
    if (!s.signed_number) {
        // A one-byte code holds no negative; these tables carry no unique
        // index on it, so a direct shift cannot collide.
        conn.exec(QStringLiteral("UPDATE %1 SET %2 = %2 + ?").arg(s.table, s.column) + range,
                  with(QVariantList{delta, low, high}, s.params));
        return;
    }
    conn.exec(QStringLiteral("UPDATE %1 SET %2 = -%2").arg(s.table, s.column) + range, with({low, high}, s.params));
    conn.exec(QStringLiteral("UPDATE %1 SET %2 = ? - %2").arg(s.table, s.column) + range,
              with({delta, -high, -low}, s.params));
}

// Rows of the set whose number lies in [low, high] get number + delta;
// `high` may be open (the largest number of the type).
void shift(connection& conn, const resolved_set& s, qint64 low, qint64 high, qint64 delta)
{
    if (low > high || delta == 0)
        return;
    // "Every number from low on" is bounded by the set's largest number:
    // a bound past the column's type would not bind on every engine, and an
    // open range is estimated from the whole column (other kinds' larger
    // numbers make it look like most of the table, and the engine plans a
    // scan of it).
    if (high == std::numeric_limits<qint64>::max()) {
        const QVariant largest = conn.scalar(
            QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %1 >= ?").arg(s.column, s.table) + s.where, with({low}, s.params));
        if (!largest.isValid() || largest.isNull())
            return;
        high = largest.toLongLong();
    }
    if (s.signed_number)
        refuse_negatives(conn, s);
    shift_range(conn, s, low, high, delta);
}

void set_number(connection& conn, const resolved_set& s, qint64 from, qint64 to)
{
    conn.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(s.table, s.column) + s.where,
              with({to, from}, s.params));
}

void remove_number(connection& conn, const resolved_set& s, qint64 number)
{
    conn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(s.table, s.column) + s.where, with({number}, s.params));
}

} // namespace

void delete_and_close_gap(connection& conn, const std::vector<numbered_rows>& sets, qint64 number)
{
    const auto resolved = resolve_all(conn, sets);
    for (const auto& s : resolved) {
        remove_number(conn, s, number);
        shift(conn, s, number + 1, std::numeric_limits<qint64>::max(), -1);
    }
}

void move_number(connection& conn, const std::vector<numbered_rows>& sets, qint64 from, qint64 to)
{
    if (from <= 0 || to <= 0)
        refuse(QStringLiteral("a move takes positive numbers"));
    const auto resolved = resolve_all(conn, sets);
    if (from == to)
        return;
    const qint64 low = std::min(from, to), high = std::max(from, to);
    const qint64 delta = from < to ? -1 : +1;
    // The rows of `from` wait at -from while the others shift; a set whose
    // column holds no negative moves in one statement (no unique index
    // there to collide on).
    for (const auto& s : resolved)
        if (s.signed_number)
            refuse_negatives(conn, s);
    for (const auto& s : resolved)
        if (s.signed_number)
            set_number(conn, s, from, -from);
    for (const auto& s : resolved) {
        if (s.signed_number) {
            shift_range(conn, s, from < to ? from + 1 : to, from < to ? to : from - 1, delta);
            continue;
        }
        conn.exec(QStringLiteral("UPDATE %1 SET %2 = CASE WHEN %2 = ? THEN ? ELSE %2 + ? END WHERE %2 >= ? AND %2 <= ?")
                          .arg(s.table, s.column)
                      + s.where,
                  with({from, to, delta, low, high}, s.params));
    }
    for (const auto& s : resolved)
        if (s.signed_number)
            set_number(conn, s, -from, to);
}

bool row_as_loaded(connection& conn, const QString& table, const number_scope& key,
                   const std::vector<std::pair<QString, QVariant>>& loaded)
{
    if (conn.transaction_depth() == 0)
        refuse(QStringLiteral("the stale-row check runs inside the saving transaction"));
    const table_def* declared = schema::year().find(table);
    if (!declared)
        refuse(QStringLiteral("no declared table %1").arg(table));
    QStringList columns;
    for (const auto& [name, value] : loaded) {
        const column_def* c = declared->column(name);
        if (!c)
            refuse(QStringLiteral("no declared column %1.%2").arg(declared->name, name));
        columns << c->name;
    }
    if (columns.isEmpty())
        columns << QStringLiteral("1");
    QString where;
    QVariantList params;
    for (const auto& [name, value] : key) {
        const column_def* c = declared->column(name);
        if (!c)
            refuse(QStringLiteral("no declared column %1.%2").arg(declared->name, name));
        where += (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + c->name + QStringLiteral(" = ?");
        params << value;
    }
    const auto rows = conn.rows(QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), declared->name)
                                    + where + QStringLiteral(" LIMIT 2"),
                                params);
    if (rows.size() != 1)
        return false;
    for (size_t i = 0; i < loaded.size(); ++i) {
        const QVariant& stored = rows.front().at(int(i));
        const QString a = stored.isNull() ? QString() : stored.toString().trimmed();
        const QString b = loaded[i].second.isNull() ? QString() : loaded[i].second.toString().trimmed();
        if (a != b)
            return false;
    }
    return true;
}

} // namespace kavon
