#include "database/store/period_run.h"

#include "database/store/declared_store.h"
#include "database/store/kept_sums.h"
#include "database/store/stored_codes.h"

#include <QSqlQuery>
#include <functional>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/dialect.h"
#include "database/dialect_extra_bulk.h"
#include "database/dialect_extra_maintenance.h"
#include "database/next_number.h"
#include "database/schema.h"
#include "database/system_log.h"

namespace kavon::store {

namespace {

const QString spans_table = QStringLiteral("period_run_spans");

// The kind's equalities as the spans name them: each column in lower case
// with its value, in the order given.
QString kind_key(const number_scope& kind)
{
    QStringList parts;
    for (const auto& [column, value] : kind)
        parts << column.toLower() + QLatin1Char('=') + value.toString();
    return parts.join(QLatin1Char(';'));
}

std::optional<QString> text_of(const QVariant& v)
{
    return !v.isValid() || v.isNull() ? std::nullopt : std::optional<QString>(v.toString());
}

QVariant bound_text(const std::optional<QString>& v)
{
    return v ? QVariant(*v) : QVariant(QMetaType::fromType<QString>());
}

// Marks, after the run's update, the spans of the records holding each of
// `run.marked`'s flags, all read in one pass over the kind.
void mark_spans(connection& conn, const table_def& table, const period_run& run, const number_scope& scope,
                short company, const std::function<const QString&(const QString&)>& column)
{
    // A database without the table (a partial one a tool made) keeps no marks.
    const QString& spans = schema::year().table(spans_table).name;
    if (!conn.sql().table_exists(conn, spans))
        return;
    QStringList reads, where;
    QVariantList values;
    const QString& range = column(run.range_column);
    for (const period_run::marked_flag& m : run.marked) {
        const QString& flag = column(m.flag);
        reads << QStringLiteral("MIN(CASE WHEN %1 = ? THEN %2 END)").arg(flag, range)
              << QStringLiteral("MAX(CASE WHEN %1 = ? THEN %2 END)").arg(flag, range);
        values << m.holds << m.holds;
        if (!m.number.isEmpty()) {
            reads << QStringLiteral("MAX(CASE WHEN %1 = ? THEN %2 END)").arg(flag, column(m.number));
            values << m.holds;
        }
    }
    for (const auto& [name, value] : scope) {
        where << column(name) + QStringLiteral(" = ?");
        values << value;
    }
    const std::vector<QVariantList> found = conn.rows(
        QStringLiteral("SELECT %1 FROM %2%3")
            .arg(reads.join(QStringLiteral(", ")), table.name,
                 where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "))),
        values);
    const QVariantList row = found.empty() ? QVariantList() : found.front();
    const QString key = kind_key(run.kind);
    int at = 0;
    for (const period_run::marked_flag& m : run.marked) {
        const QVariant low = row.value(at++), high = row.value(at++);
        const QVariant last = m.number.isEmpty() ? QVariant() : row.value(at++);
        const QString flag = column(m.flag).toLower();
        conn.exec(QStringLiteral("DELETE FROM %1 WHERE company = ? AND table_name = ? AND kind_key = ? AND flag = ?").arg(spans),
                  {int(company), table.name.toLower(), key, flag});
        conn.exec(QStringLiteral("INSERT INTO %1 (table_name, company, kind_key, flag, holds, range_column, number_column, "
                                 "low, high, last_number) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                      .arg(spans),
                  {table.name.toLower(), int(company), key, flag, m.holds.toString(), range.toLower(),
                   m.number.isEmpty() ? QString() : column(m.number).toLower(), bound_text(text_of(low)),
                   bound_text(text_of(high)), bound_text(text_of(last))});
    }
}

// Whether a kept end `value` of `of` stands, read in one statement of two
// look-ups through the index of `of`, each stopping at its first row: the
// value is found again on a record of the kind holding `holds` in `flag`,
// and the kind's nearest record beyond it does not hold it.
bool end_stands(connection& conn, const QString& table, const QString& scope_where, const QVariantList& scope_values,
                const QString& flag, const QVariant& holds, const QString& of, const QString& value, bool above)
{
    QVariantList p = scope_values;
    p << holds << value;
    p += scope_values;
    p << value;
    const std::vector<QVariantList> found = conn.rows(
        QStringLiteral("SELECT (SELECT 1 FROM %1 WHERE %2 AND %3 = ? AND %4 = ? LIMIT 1), "
                       "(SELECT %3 FROM %1 WHERE %2 AND %4 %5 ? ORDER BY %4 %6 LIMIT 1)")
            .arg(table, scope_where, flag, of, above ? QStringLiteral(">") : QStringLiteral("<"),
                 above ? QStringLiteral("ASC") : QStringLiteral("DESC")),
        p);
    return !found.empty() && found.front().at(0).toInt() == 1 && found.front().at(1).toString() != holds.toString();
}

} // namespace

std::optional<kept_span> kept_span_of(connection& conn, const QString& table_name, const number_scope& scope,
                                      const QString& flag, const QVariant& holds, const QString& range_column,
                                      const QString& number_column)
{
    const table_def& table = schema::year().table(table_name);
    const auto column = [&](const QString& name) -> QString {
        const column_def* c = table.column(name);
        if (!c)
            throw db_error(-43, QStringLiteral("period_run"),
                           QStringLiteral("no declared column %1.%2").arg(table.name, name));
        return c->name;
    };
    // The company is the scope's equality on a column of that name; the
    // kind is the rest, as the run named it.
    short company = 0;
    number_scope kind;
    for (const auto& [name, value] : scope) {
        if (name.compare(QLatin1String("company"), Qt::CaseInsensitive) == 0 && company == 0)
            company = short(value.toInt());
        else
            kind.emplace_back(name, value);
    }
    const QString& spans = schema::year().table(spans_table).name;
    if (!conn.sql().table_exists(conn, spans))
        return std::nullopt;
    const std::vector<QVariantList> marks = conn.rows(
        QStringLiteral("SELECT holds, range_column, number_column, low, high, last_number FROM %1 "
                       "WHERE company = ? AND table_name = ? AND kind_key = ? AND flag = ?")
            .arg(spans),
        {int(company), table.name.toLower(), kind_key(kind), column(flag).toLower()});
    if (marks.empty())
        return std::nullopt;
    const QVariantList& m = marks.front();
    if (m.at(0).toString() != holds.toString() || m.at(1).toString() != column(range_column).toLower()
        || (!number_column.isEmpty() && m.at(2).toString() != column(number_column).toLower()))
        return std::nullopt;
    kept_span span{text_of(m.at(3)), text_of(m.at(4)), number_column.isEmpty() ? std::nullopt : text_of(m.at(5))};
    // Each value named is found again on a record of the kind that holds
    // the flag, and the kind's nearest record beyond it does not hold it
    // (end_stands). A record gone since, or flags written past the runs
    // over the edge of the span, and the records are read instead.
    QStringList where;
    QVariantList values;
    for (const auto& [name, value] : scope) {
        where << column(name) + QStringLiteral(" = ?");
        values << value;
    }
    const QString scope_where = where.join(QStringLiteral(" AND "));
    const QString& flag_name = column(flag);
    const auto stands = [&](const QString& of, const std::optional<QString>& value, bool above) {
        return !value || end_stands(conn, table.name, scope_where, values, flag_name, holds, column(of), *value, above);
    };
    if (!stands(range_column, span.low, false) || !stands(range_column, span.high, true)
        || !stands(number_column, span.last_number, true))
        return std::nullopt;
    return span;
}

int run_period(const login& who, const period_run& run)
{
    const table_def& table = schema::year().table(run.table);
    const auto column = [&](const QString& name) -> const QString& {
        const column_def* c = table.column(name);
        if (!c)
            throw db_error(-43, QStringLiteral("period_run"),
                           QStringLiteral("no declared column %1.%2").arg(table.name, name));
        return c->name;
    };
    number_scope scope;
    if (!run.company_column.isEmpty())
        scope.emplace_back(run.company_column, who.company);
    scope.insert(scope.end(), run.kind.begin(), run.kind.end());

    QStringList sets, where;
    QVariantList values, where_values;
    for (const auto& [name, value] : run.set) {
        sets << column(name) + QStringLiteral(" = ?");
        values << value;
    }
    number_scope changed = scope;
    changed.insert(changed.end(), run.only.begin(), run.only.end());
    for (const auto& [name, value] : changed) {
        where << column(name) + QStringLiteral(" = ?");
        where_values << value;
    }
    const QString& range = column(run.range_column);
    where << range + QStringLiteral(" >= ?") << range + QStringLiteral(" <= ?");
    where_values << run.from << run.to;
    values += where_values;
    if (sets.isEmpty())
        throw db_error(-43, QStringLiteral("period_run"), QStringLiteral("a run over %1 changes nothing").arg(table.name));

    // A clearing of the table's old row versions still under way (after the
    // run before) ends first, so that this run finds the room it makes;
    // inside a caller's transaction the run goes on at once, since the
    // clearing might wait for a lock that transaction holds.
    if (who.db().transaction_depth() == 0)
        await_old_row_versions_cleared(who.db(), table.name);
    const QString lock = run.lock_number.isEmpty() ? table_lock(table.name) : QString();
    const int rows = logged_write<int>(who, lock, [&](connection& conn) {
        // The kind's saves read what the run changes under this lock.
        if (!run.lock_number.isEmpty())
            next_number(conn, table.name, run.lock_number, scope);
        // A code of another register the update writes still stands.
        QStringList set_columns;
        QVariantList set_values;
        for (const auto& [name, value] : run.set) {
            set_columns << name;
            set_values << value;
        }
        row_codes codes(table.name, set_columns);
        codes.add(set_values);
        if (const std::optional<written_code> gone = codes.missing(conn, who.company))
            refuse_code("period_run", *gone);
        const bulk_cache pages(conn);
        if (!run.history.table.isEmpty()) {
            // Only the records the update changes: those that meet the
            // range and the equalities and do not hold the new values yet.
            // The constants are cast so both engines know their types in the
            // select list; texts without a length, which would cut an
            // over-long word instead of refusing it.
            const table_def& history = schema::year().table(run.history.table);
            QStringList differs;
            QVariantList params;
            params << run.history.kind << (who.actor.name.isNull() ? QStringLiteral("") : who.actor.name)
                   << run.history.action.trimmed() << companies::server_stamp(conn).trimmed();
            params << (run.company_column.isEmpty() ? 0 : int(who.company));
            for (const auto& [name, value] : run.set)
                differs << QStringLiteral("(%1 IS NULL OR %1 <> ?)").arg(column(name));
            params += where_values;
            for (const auto& [name, value] : run.set)
                params << value;
            if (run.history.number) {
                // A text key: each changing record's number is worked out
                // here and its row streamed in.
                QVariantList select_params = where_values;
                for (const auto& [name, value] : run.set)
                    select_params << value;
                const std::vector<QVariantList> keys = conn.rows(
                    QStringLiteral("SELECT %1 FROM %2 WHERE %3 AND (%4) ORDER BY %1")
                        .arg(column(run.history.key), table.name, where.join(QStringLiteral(" AND ")),
                             differs.join(QStringLiteral(" OR "))),
                    select_params);
                bulk_inserter rows(conn, history.name,
                                   {QStringLiteral("sanad"), QStringLiteral("no_sanad"), QStringLiteral("carbar"),
                                    QStringLiteral("amal"), QStringLiteral("datetime"), QStringLiteral("company")});
                for (const QVariantList& key : keys)
                    rows.add({run.history.number(key.at(0).toString()), params.at(0), params.at(1), params.at(2),
                              params.at(3), params.at(4)});
                rows.finish();
            } else {
                conn.exec(QStringLiteral("INSERT INTO %1 (sanad, no_sanad, carbar, amal, datetime, company) "
                                         "SELECT %2, CAST(? AS INTEGER), CAST(? AS VARCHAR), CAST(? AS VARCHAR), "
                                         "CAST(? AS VARCHAR), CAST(? AS INTEGER) FROM %3 WHERE %4 AND (%5) ORDER BY %2")
                              .arg(history.name, column(run.history.key), table.name,
                                   where.join(QStringLiteral(" AND ")), differs.join(QStringLiteral(" OR "))),
                          params);
            }
        }
        int changed_rows = 0;
        const auto update = [&] {
            changed_rows = conn.exec(conn.sql().update_many_sql(table.name, sets.join(QStringLiteral(", ")),
                                                                where.join(QStringLiteral(" AND "))),
                                     values)
                               .numRowsAffected();
        };
        const auto marked = [&] {
            if (!run.marked.empty())
                mark_spans(conn, table, run, scope, run.company_column.isEmpty() ? short(0) : who.company, column);
        };
        if (run.owned_sums.empty()) {
            update();
            marked();
            return changed_rows;
        }
        // The records of the range, whichever the update changes: their
        // rows leave the sums before it and come back as they then count.
        QStringList owners;
        QVariantList owner_values;
        for (const auto& [name, value] : scope) {
            owners << QStringLiteral("o.%1 = ?").arg(column(name));
            owner_values << value;
        }
        owners << QStringLiteral("o.%1 >= ?").arg(range) << QStringLiteral("o.%1 <= ?").arg(range);
        owner_values << run.from << run.to;
        const QString owner_where = owners.join(QStringLiteral(" AND "));
        std::function<void()> step = update;
        for (const kept_sums* sums : run.owned_sums)
            step = [&conn, sums, &owner_where, &owner_values, inner = step] {
                owners_changed(conn, *sums, owner_where, owner_values, inner);
            };
        step();
        marked();
        return changed_rows;
    }, run.log);
    // The next run over the period (a finalise undone, made final for
    // good) then rewrites its rows in place again; the user does not wait
    // for the clearing.
    if (rows > 0) {
        clear_old_row_versions(who.db(), table.name);
        QStringList written{table.name};
        for (const kept_sums* sums : run.owned_sums)
            written << sums->table;
        refresh_stale_statistics(who.db(), written);
    }
    return rows;
}

bool keeps_spans(connection& conn)
{
    return conn.sql().table_exists(conn, schema::year().table(spans_table).name);
}

void mark_kept_spans(const login& who, const period_run& run)
{
    const table_def& table = schema::year().table(run.table);
    const auto column = [&](const QString& name) -> const QString& {
        if (const column_def* c = table.column(name))
            return c->name;
        throw db_error(-43, QStringLiteral("period_run"), QStringLiteral("no declared column %1.%2").arg(table.name, name));
    };
    number_scope scope;
    if (!run.company_column.isEmpty())
        scope.emplace_back(run.company_column, who.company);
    scope.insert(scope.end(), run.kind.begin(), run.kind.end());
    if (run.marked.empty())
        return;
    logged_write(who, run.lock_number.isEmpty() ? table_lock(table.name) : QString(), [&](connection& conn) {
        if (!run.lock_number.isEmpty())
            lock_number_scope(conn, table.name, run.lock_number, scope);
        mark_spans(conn, table, run, scope, run.company_column.isEmpty() ? short(0) : who.company, column);
    });
}

void forget_kept_spans(connection& conn, const QString& table, short company)
{
    if (!keeps_spans(conn))
        return;
    const QString& spans = schema::year().table(spans_table).name;
    const QString name = table.toLower();
    if (company == 0)
        conn.exec(QStringLiteral("DELETE FROM %1 WHERE table_name = ?").arg(spans), {name});
    else
        conn.exec(QStringLiteral("DELETE FROM %1 WHERE table_name = ? AND company = ?").arg(spans), {name, int(company)});
}

} // namespace kavon::store
