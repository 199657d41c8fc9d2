#include "database/store/period_run.h"

#include "database/store/declared_store.h"
#include "database/store/kept_sums.h"

#include <QSqlQuery>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/dialect.h"
#include "database/dialect_extra_bulk.h"
#include "database/schema.h"
#include "database/system_log.h"

namespace kavon::store {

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
        if (run.owned_sums.empty()) {
            update();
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
        return changed_rows;
    }, run.log);
    // The next run over the period (a finalise undone, made final for
    // good) then rewrites its rows in place again; the user does not wait
    // for the clearing.
    if (rows > 0)
        clear_old_row_versions(who.db(), table.name);
    return rows;
}

} // namespace kavon::store
