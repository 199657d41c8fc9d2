#include "database/store/code_rewrite.h"

#include "database/connection.h"
#include "database/dialect.h"
#include "database/dialect_extra_maintenance.h"
#include "database/schema.h"
#include "database/store/usage_registry.h"

namespace kavon::store {

namespace {

// What an UPDATE rewriting `columns` in many rows of `table` adds to its SET.
QString mass_terms(connection& conn, const QString& table, const QStringList& columns)
{
    const table_def* def = schema::year().find(table);
    return def ? conn.sql().mass_rewrite_terms(*def, columns) : QString();
}

// Whether `column` of `table` leads an index (after the company), so that
// a statement finds the rows holding a code there without reading them all.
bool found_by_index(const QString& table, const QString& column)
{
    const table_def* def = schema::year().find(table);
    if (!def)
        return false;
    for (const index_def& i : def->indexes) {
        if (i.contains || i.columns.isEmpty())
            continue;
        const bool after_company = i.columns.size() > 1 && i.columns.front().compare(QLatin1String("company"), Qt::CaseInsensitive) == 0;
        if (i.columns.front().compare(column, Qt::CaseInsensitive) == 0
            || (after_company && i.columns.at(1).compare(column, Qt::CaseInsensitive) == 0))
            return true;
    }
    return false;
}

} // namespace

void rewrite_uses(connection& conn, const usage_registry& domain, short company, const QString& from,
                  const QString& to, work_progress& progress)
{
    // Moving a code onto itself changes no row: writing every use again
    // would only cost a new version of each row and its index entries.
    if (to == from)
        return;
    const std::vector<rewrite_place>& places = domain.rewrites();
    progress.begin_step(rewrite_step, qint64(places.size()));
    // The places of one table next to each other in the list, under the
    // same conditions, are moved by one statement where a column of them
    // has no index of its own: each row is read once and written once
    // however many of its columns quote the code, where a statement a
    // column would read a large table once for every such column. Where
    // each column leads an index, each is moved by a statement of its own:
    // it finds its rows by its index and changes only what it rewrites (the
    // embedded engine rewrites the entries of every index over a column
    // the statement sets, though the value stays).
    for (size_t first = 0; first < places.size();) {
        progress.check_stop();
        const rewrite_place& head = places[first];
        progress.set_step_text(rewrite_step + head.table);
        size_t run_end = first;
        bool indexed = true;
        for (; run_end < places.size(); ++run_end) {
            const rewrite_place& p = places[run_end];
            if (run_end > first && (p.table.compare(head.table, Qt::CaseInsensitive) != 0 || p.conditions != head.conditions))
                break;
            indexed = indexed && found_by_index(p.table, p.column);
        }
        const size_t last = indexed ? first + 1 : run_end;
        QStringList columns, sets, held;
        QVariantList set_values, held_values;
        size_t next = first;
        for (; next < last; ++next) {
            const rewrite_place& p = places[next];
            const QVariant old_value = p.value_of ? p.value_of(from) : QVariant(from);
            const QVariant new_value = p.value_of ? p.value_of(to) : QVariant(to);
            if (old_value == new_value || columns.contains(p.column, Qt::CaseInsensitive))
                continue;
            columns << p.column;
            sets << QStringLiteral("%1 = CASE WHEN %1 = ? THEN ? ELSE %1 END").arg(p.column);
            set_values << old_value << new_value;
            held << QStringLiteral("%1 = ?").arg(p.column);
            held_values << old_value;
        }
        if (!columns.isEmpty()) {
            QVariantList values;
            QString set;
            if (columns.size() == 1) {
                set = QStringLiteral("%1 = ?").arg(columns.front());
                values << set_values.at(1);
            } else {
                set = sets.join(QStringLiteral(", "));
                values << set_values;
            }
            QString where = QStringLiteral("company = ? AND ");
            values << company;
            where += columns.size() == 1 ? held.front() : QLatin1Char('(') + held.join(QStringLiteral(" OR ")) + QLatin1Char(')');
            values << held_values;
            for (const auto& [column, value] : head.conditions) {
                where += QStringLiteral(" AND %1 = ?").arg(column);
                values << value;
            }
            conn.exec(QStringLiteral("UPDATE %1 SET %2%3 WHERE %4").arg(head.table, set, mass_terms(conn, head.table, columns), where),
                      values);
        }
        // Each place of the statement is a unit; a stop asked at any of
        // them is heard there.
        for (; first < next; ++first) {
            progress.advance();
            progress.check_stop();
        }
    }
    // The last point a stop is heard before the change is kept.
    progress.check_stop();
}

namespace {
// A refusal of the inside check: thrown through the write so that its
// transaction ends with nothing kept, stamps included.
struct refused_inside {
    QString text;
};
} // namespace

namespace {

// The tables a change of the domain's code rewrites, each once.
QStringList rewritten_tables(const usage_registry& domain)
{
    QStringList tables;
    for (const rewrite_place& p : domain.rewrites())
        if (!tables.contains(p.table, Qt::CaseInsensitive))
            tables << p.table;
    return tables;
}

} // namespace

std::optional<QString> rewrite_code(const login& who, const QString& domain, const QString& from, const QString& to,
                                    const std::optional<write_log>& log, const std::vector<int>& stamps,
                                    const std::function<std::optional<QString>(connection&)>& inside,
                                    work_progress& progress)
{
    const usage_registry& d = usage_registry::domain(domain);
    try {
        logged_write(
            who, d.rewrite_lock(),
            [&](connection& c) {
                if (inside)
                    if (std::optional<QString> refused = inside(c))
                        throw refused_inside{*refused};
                rewrite_uses(c, d, who.company, from, to, progress);
            },
            log, stamps);
    } catch (const refused_inside& r) {
        return r.text;
    }
    refresh_stale_statistics(who.db(), rewritten_tables(d));
    return std::nullopt;
}

} // namespace kavon::store
